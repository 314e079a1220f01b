#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/progress.h"
#include "app/progress_store.h"

// The progress store as an SQLite file (or an in-memory database): WAL mode, every record its
// own transaction, written by a thread of its own so that the app never waits for the disk.
namespace store {

// A record the disk holds for certain: the row of the attempt, or 0 for a day's play time or a
// clearing, with what it was.
struct Committed {
  std::int64_t row = 0;
  std::string what;  // "lesson a", "play 60", "clear"
};

class ProgressDb final : public app::ProgressStore {
 public:
  using Report = std::function<void(const std::string& line)>;
  using Clock = std::function<std::int64_t()>;
  using Day = std::function<std::int64_t(std::int64_t)>;

  // The schema version this build writes.
  static constexpr int kSchemaVersion = 1;

  // The store in the file, made with its folder when there is none; an in-memory one when
  // `file` is empty. A file that is not a store of this app (corrupt, cut short, or of a newer
  // version) is moved aside and a fresh one made in its place; one that cannot be written
  // (read-only, a full disk) is left alone and nullptr comes back. Each of these says so in one
  // line to `report`, which may be called from the writing thread later (a disk that fills).
  // `now` and `today` are as `app::Progress` takes them.
  static std::unique_ptr<ProgressDb> open(const std::filesystem::path& file, Report report, Clock now, Day today);
  // Writes what is queued, waiting at most `kQuitWait` for it.
  ~ProgressDb() override;

  // The tallies of the app's activities, at most `kMostTalliesOfAnActivity` items each, and the
  // days of the last week.
  app::StoredProgress load() override;
  void record(const app::Attempt& attempt) override;
  void addPlayTime(std::int64_t day, int seconds) override;
  void clearAll() override;

  // What has been committed since the last call, in order.
  std::vector<Committed> takeCommitted();
  // Waits until everything queued so far is written, or `limit` passes; true when it is.
  bool flush(std::chrono::milliseconds limit);

  static constexpr int kMostTalliesOfAnActivity = 1024;
  static constexpr std::chrono::milliseconds kQuitWait{2000};

  struct Writer;

 private:
  explicit ProgressDb(std::shared_ptr<Writer> writer);

  std::shared_ptr<Writer> writer_;
  std::thread thread_;
};

// Where the window keeps its store: $XDG_DATA_HOME/sprout/progress.db, or
// ~/.local/share/sprout/progress.db; empty when neither is set.
std::filesystem::path defaultStoreFile();

}  // namespace store
