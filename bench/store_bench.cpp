// What the progress store costs the app: a record on the main thread (the queue, not the disk),
// the whole of a record until the writer has it on the disk, opening a store as the app starts
// (made fresh, and one with a season of play in it), and opening and loading one with a million
// attempts and a million tallies.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/progress_db.h"

namespace {

using store::ProgressDb;

constexpr std::int64_t kNow = 1'800'000'000;

struct Folder {
  std::filesystem::path path;
  explicit Folder(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("store_bench." + std::to_string(getpid()) + "." + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path file() const { return path / "progress.db"; }
};

std::unique_ptr<ProgressDb> openStore(const std::filesystem::path& file) {
  return ProgressDb::open(
      file, [](const std::string&) {}, [] { return kNow; }, [](std::int64_t at) { return at / 86'400; });
}

void fill(const std::filesystem::path& file, int attempts, int tallies) {
  openStore(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const std::string sql =
      "BEGIN;"
      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " + std::to_string(attempts) +
      ") INSERT INTO attempts(activity, item, first_try, at) SELECT 'lesson', 'i' || (k % 200), k % 2, k FROM n;"
      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " + std::to_string(tallies) +
      ") INSERT INTO tallies SELECT 'memory', 'x' || k, 1, 0, 0, 0 FROM n;"
      "COMMIT;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The main thread's part of a record: it joins the queue.
void BM_StoreRecordOnMainThread(benchmark::State& state) {
  Folder folder("record");
  auto db = openStore(folder.file());
  const app::Attempt attempt{"lesson", "a", false, kNow};
  int since = 0;
  for (auto _ : state) {
    db->record(attempt);
    // Now and then the writer catches up, so that the queue stays as short as the app's.
    if (++since == 64) {
      state.PauseTiming();
      db->flush(ProgressDb::kQuitWait);
      since = 0;
      state.ResumeTiming();
    }
  }
}
// A fixed count: the writer's catching up is left out of the timing, not out of the run.
BENCHMARK(BM_StoreRecordOnMainThread)->Iterations(4096)->Unit(benchmark::kMicrosecond);

// A record until it is committed, log synced to the disk: what the writer thread spends on one.
void BM_StoreRecordCommitted(benchmark::State& state) {
  Folder folder("commit");
  auto db = openStore(folder.file());
  const app::Attempt attempt{"lesson", "a", false, kNow};
  for (auto _ : state) {
    db->record(attempt);
    db->flush(ProgressDb::kQuitWait);
  }
}
BENCHMARK(BM_StoreRecordCommitted)->Unit(benchmark::kMillisecond);

// Opening as the app starts: the file made, migrated and loaded, or an existing one checked and
// loaded; `attempts` rows of history and `tallies` rows of one activity in it.
void BM_StoreOpen(benchmark::State& state) {
  const int attempts = int(state.range(0)), tallies = int(state.range(1));
  Folder folder("open");
  if (attempts > 0) fill(folder.file(), attempts, tallies);
  for (auto _ : state) {
    if (attempts == 0) {
      state.PauseTiming();
      std::filesystem::remove_all(folder.path);
      state.ResumeTiming();
    }
    auto db = openStore(folder.file());
    benchmark::DoNotOptimize(db->load());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreOpen)->Args({0, 0})->Args({5000, 200})->Args({1'000'000, 1'000'000})->Unit(benchmark::kMillisecond);

}  // namespace
