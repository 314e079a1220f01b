#include "store/progress_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace store {

namespace {

// Each step brings the store from the version before it to its own, in one transaction with the
// new version written beside it; a change of schema is a new step at the end of the list.
struct Migration {
  int version;
  const char* sql;
};
constexpr Migration kMigrations[] = {
    {1,
     "CREATE TABLE attempts(id INTEGER PRIMARY KEY AUTOINCREMENT, activity TEXT NOT NULL, item TEXT NOT NULL,"
     " first_try INTEGER NOT NULL, at INTEGER NOT NULL);"
     "CREATE TABLE tallies(activity TEXT NOT NULL, item TEXT NOT NULL, attempts INTEGER NOT NULL,"
     " first_tries INTEGER NOT NULL, first_at INTEGER NOT NULL, last_at INTEGER NOT NULL,"
     " PRIMARY KEY(activity, item)) WITHOUT ROWID;"
     "CREATE TABLE play_days(day INTEGER PRIMARY KEY, seconds INTEGER NOT NULL);"},
};
static_assert(std::size(kMigrations) > 0 && kMigrations[std::size(kMigrations) - 1].version == ProgressDb::kSchemaVersion);

// How long a write waits for another instance of the app that holds the store.
constexpr int kBusyWaitMs = 2000;
// The largest file whose every page is checked at start-up, in a few milliseconds (years of play
// come to about a megabyte); a bigger one is taken as sound, and a fault in it shows as it is
// read or written.
constexpr std::uintmax_t kMostChecked = 4 << 20;
constexpr int kMostAttempts = 1'000'000;
constexpr int kDaySeconds = 86'400;
constexpr std::int64_t kWeekDays = 7;

// What is wrong with a file that is no usable store.
enum class Fault { None, Broken, Newer, Unwritable };

struct Failure {
  Fault fault = Fault::None;
  std::string why;
  bool busy = false;  // another instance held the store
};

Fault faultOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Fault::Broken;
    default:
      return Fault::Unwritable;
  }
}

Failure failed(sqlite3* db, int rc) {
  return {faultOf(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), (rc & 0xff) == SQLITE_BUSY};
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int prepared() const { return rc_; }
  sqlite3_stmt* get() { return stmt_; }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
  // Runs it to the end, then readies it for its next use.
  int run() {
    int rc = step();
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
    reset();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // The integer in the column, or nothing when it holds another type.
  std::optional<std::int64_t> integer(int column) {
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(stmt_, column);
  }
  std::string text(int column) {
    const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return s ? std::string(s, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The schema version the store holds: 0 for an empty file; nothing when the file holds tables
// but no version this app reads (another program's database, a version that is not a number).
std::optional<std::int64_t> schemaVersion(sqlite3* db, int& rc) {
  Statement tables(db, "SELECT count(*), count(*) FILTER (WHERE name = 'schema_version') FROM sqlite_schema");
  rc = tables.step();
  if (rc != SQLITE_ROW) return std::nullopt;
  const std::int64_t all = tables.integer(0).value_or(0), versioned = tables.integer(1).value_or(0);
  rc = SQLITE_OK;
  if (all == 0) return 0;
  if (versioned == 0) return std::nullopt;
  Statement version(db, "SELECT version FROM schema_version");
  rc = version.step();
  if (rc != SQLITE_ROW) {
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return std::nullopt;
  }
  rc = SQLITE_OK;
  return version.integer(0);
}

// The start-up check of every page.
Failure quickCheck(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check(1)");
  const int rc = check.step();
  if (rc != SQLITE_ROW) return failed(db, rc);
  if (const std::string verdict = check.text(0); verdict != "ok") {
    // The check's words, on the one line of the diagnostic.
    std::string said = verdict;
    std::replace(said.begin(), said.end(), '\n', ' ');
    return {Fault::Broken, "its pages do not check out: " + said};
  }
  return {};
}

Failure newerThanThis(std::int64_t version) {
  return {Fault::Newer, "its schema version " + std::to_string(version) + " is newer than this app's " +
                            std::to_string(ProgressDb::kSchemaVersion)};
}

// Brings the store up to this build's schema; a newer store is left as it is.
Failure migrate(sqlite3* db) {
  if (int rc = exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return failed(db, rc);
  int rc = SQLITE_OK;
  auto rollBack = [&](Failure f) {
    exec(db, "ROLLBACK");
    return f;
  };
  // Read again inside the transaction: another instance may have just made the store.
  const std::optional<std::int64_t> version = schemaVersion(db, rc);
  if (rc != SQLITE_OK) return rollBack(failed(db, rc));
  if (!version) return rollBack({Fault::Broken, "it holds no schema version this app reads"});
  if (*version > ProgressDb::kSchemaVersion) return rollBack(newerThanThis(*version));
  if (*version == ProgressDb::kSchemaVersion) {
    exec(db, "COMMIT");
    return {};
  }
  if (*version == 0 && (rc = exec(db, "CREATE TABLE schema_version(version INTEGER NOT NULL);"
                                      "INSERT INTO schema_version VALUES (0)")) != SQLITE_OK)
    return rollBack(failed(db, rc));
  for (const Migration& step : kMigrations) {
    if (step.version <= *version) continue;
    if ((rc = exec(db, step.sql)) != SQLITE_OK) return rollBack(failed(db, rc));
  }
  Statement write(db, "UPDATE schema_version SET version = ?1");
  if ((rc = write.bind(1, ProgressDb::kSchemaVersion).run()) != SQLITE_OK) return rollBack(failed(db, rc));
  if ((rc = exec(db, "COMMIT")) != SQLITE_OK) return rollBack(failed(db, rc));
  return {};
}

// Opens the file as a store this build writes, or says what keeps it from being one.
Failure openOnce(const std::string& name, bool inMemory, sqlite3*& db) {
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return failed(db, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyWaitMs);
  if (sqlite3_db_readonly(db, "main") == 1) return {Fault::Unwritable, "it is read-only"};
  if (inMemory) return migrate(db);
  // Nothing is written before the file is known for a store of this app or an empty one: a
  // file that is neither is moved aside as it was.
  std::error_code ec;
  if (std::filesystem::file_size(name, ec) <= kMostChecked && !ec) {
    if (Failure check = quickCheck(db); check.fault != Fault::None) return check;
  }
  const std::optional<std::int64_t> version = schemaVersion(db, rc);
  if (rc != SQLITE_OK) return failed(db, rc);
  if (!version) return {Fault::Broken, "it holds no schema version this app reads"};
  if (*version > ProgressDb::kSchemaVersion) return newerThanThis(*version);
  {
    Statement wal(db, "PRAGMA journal_mode = WAL");
    rc = wal.step();
    if (rc != SQLITE_ROW) return failed(db, rc);
    if (wal.text(0) != "wal") return {Fault::Unwritable, "it cannot keep a write-ahead log"};
  }
  // A commit is on the disk, log and all, before it is acknowledged.
  if ((rc = exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK) return failed(db, rc);
  // A store of this version opens without waiting for the write lock another instance may hold.
  return *version == ProgressDb::kSchemaVersion ? Failure{} : migrate(db);
}

// Some steps of opening find another instance busy with the store without waiting for it (one
// that is making the store, or turning on its log): they are tried again for a while.
Failure openStore(const std::string& name, bool inMemory, sqlite3*& db) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
  for (;;) {
    Failure failure = openOnce(name, inMemory, db);
    if (!failure.busy || std::chrono::steady_clock::now() > until) return failure;
    sqlite3_close_v2(db);
    db = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string timeStamp(std::int64_t at) {
  std::time_t t = std::time_t(at);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char out[32];
  std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &utc);
  return out;
}

// Moves the file, and its write-ahead log, out of the way under a name that says why and when;
// its shared-memory index is only a cache and goes. Returns the new name, or "" when it could
// not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, Fault fault, std::int64_t now) {
  std::filesystem::path aside = file;
  aside += (fault == Fault::Newer ? ".newer-" : ".broken-") + timeStamp(now);
  for (int k = 2; std::filesystem::exists(aside); ++k) aside.replace_extension(aside.extension().string() + "-" + std::to_string(k));
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) return {};
  auto sidecar = [](std::filesystem::path p, const char* suffix) { return p += suffix; };
  std::filesystem::rename(sidecar(file, "-wal"), sidecar(aside, "-wal"), ec);
  std::filesystem::remove(sidecar(file, "-shm"), ec);
  return aside;
}

}  // namespace

struct ProgressDb::Writer {
  struct Job {
    enum class Kind { Record, Play, Clear } kind;
    app::Attempt attempt;
    std::int64_t day = 0;
    int seconds = 0;
  };

  Writer(sqlite3* db, std::string name, Report report, Clock now, Day today)
      : db(db), name(std::move(name)), report(std::move(report)), now(std::move(now)), today(std::move(today)) {}
  ~Writer() { sqlite3_close_v2(db); }

  // Writes the jobs as they come, until told to stop with none left.
  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (queue.empty()) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::optional<Committed> done = write(job);
      lock.lock();
      ++written;
      if (done) committed.push_back(std::move(*done));
      drained.notify_all();
    }
  }

  // One job in one transaction; after a first failure nothing more is written this run.
  std::optional<Committed> write(const Job& job) {
    std::lock_guard hold(dbMutex);
    if (broken) return std::nullopt;
    int rc = exec(db, "BEGIN IMMEDIATE");
    Committed out;
    if (rc == SQLITE_OK) {
      switch (job.kind) {
        case Job::Kind::Record:
          rc = insertAttempt.bind(1, job.attempt.activity)
                   .bind(2, job.attempt.item)
                   .bind(3, job.attempt.firstTry ? 1 : 0)
                   .bind(4, job.attempt.at)
                   .run();
          out = {sqlite3_last_insert_rowid(db), job.attempt.activity + " " + job.attempt.item};
          if (rc == SQLITE_OK)
            rc = countAttempt.bind(1, job.attempt.activity)
                     .bind(2, job.attempt.item)
                     .bind(3, job.attempt.firstTry ? 1 : 0)
                     .bind(4, job.attempt.at)
                     .run();
          break;
        case Job::Kind::Play:
          rc = addDay.bind(1, job.day).bind(2, job.seconds).run();
          out = {0, "play " + std::to_string(job.seconds)};
          break;
        case Job::Kind::Clear:
          rc = exec(db, "DELETE FROM attempts; DELETE FROM tallies; DELETE FROM play_days");
          out = {0, "clear"};
          break;
      }
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc == SQLITE_OK) return out;
    const std::string why = sqlite3_errmsg(db);
    exec(db, "ROLLBACK");
    broken = true;
    report("the progress store " + name + " stopped taking records (" + why +
           "): what the child does from here on is kept only until the app closes");
    return std::nullopt;
  }

  void push(Job job) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
      ++queued;
    }
    wake.notify_one();
  }

  bool waitWritten(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    const std::uint64_t target = queued;
    return drained.wait_for(lock, limit, [&] { return written >= target; });
  }

  sqlite3* db;
  std::string name;
  Report report;
  Clock now;
  Day today;
  std::mutex dbMutex;  // the connection: the writer's transactions and `load`
  bool broken = false;
  Statement insertAttempt{db, "INSERT INTO attempts(activity, item, first_try, at) VALUES (?1, ?2, ?3, ?4)"};
  Statement countAttempt{db,
                         "INSERT INTO tallies(activity, item, attempts, first_tries, first_at, last_at)"
                         " VALUES (?1, ?2, 1, ?3, ?4, ?4) ON CONFLICT(activity, item) DO UPDATE SET"
                         " attempts = attempts + 1, first_tries = first_tries + excluded.first_tries,"
                         " last_at = excluded.last_at"};
  Statement addDay{db,
                   "INSERT INTO play_days(day, seconds) VALUES (?1, ?2)"
                   " ON CONFLICT(day) DO UPDATE SET seconds = seconds + excluded.seconds"};

  std::mutex mutex;  // what follows
  std::condition_variable wake;
  std::condition_variable drained;
  std::deque<Job> queue;
  std::uint64_t queued = 0;
  std::uint64_t written = 0;
  bool stopping = false;
  std::vector<Committed> committed;
};

std::unique_ptr<ProgressDb> ProgressDb::open(const std::filesystem::path& file, Report report, Clock now, Day today) {
  const bool inMemory = file.empty();
  const std::string name = inMemory ? ":memory:" : file.string();
  sqlite3* db = nullptr;
  auto closed = [&] {
    sqlite3_close_v2(db);
    db = nullptr;
  };
  std::error_code ec;
  if (!inMemory && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  Failure failure = openStore(name, inMemory, db);
  if (failure.fault == Fault::Broken || failure.fault == Fault::Newer) {
    closed();
    const std::filesystem::path aside = moveAside(file, failure.fault, now());
    if (aside.empty()) {
      report("the progress store " + name + " is unreadable (" + failure.why +
             ") and cannot be moved aside: this run's progress is not kept");
      return nullptr;
    }
    report("the progress store " + name + " is unreadable (" + failure.why + "): moved aside to " + aside.string() +
           ", starting a fresh store");
    failure = openStore(name, inMemory, db);
  }
  if (failure.fault != Fault::None) {
    closed();
    report("the progress store " + name + " cannot be used (" + failure.why +
           "): left alone, this run's progress is not kept");
    return nullptr;
  }
  auto writer = std::make_shared<Writer>(db, name, std::move(report), std::move(now), std::move(today));
  for (Statement* s : {&writer->insertAttempt, &writer->countAttempt, &writer->addDay}) {
    if (s->prepared() != SQLITE_OK) {
      writer->report("the progress store " + name + " cannot be used (" + sqlite3_errmsg(db) +
                     "): left alone, this run's progress is not kept");
      return nullptr;
    }
  }
  return std::unique_ptr<ProgressDb>(new ProgressDb(std::move(writer)));
}

// The thread shares the writer, so that one left behind at quit still has it.
ProgressDb::ProgressDb(std::shared_ptr<Writer> writer)
    : writer_(std::move(writer)), thread_([w = writer_] { w->run(); }) {}

ProgressDb::~ProgressDb() {
  const bool written = writer_->waitWritten(kQuitWait);
  {
    std::lock_guard lock(writer_->mutex);
    writer_->stopping = true;
  }
  writer_->wake.notify_one();
  // A write stuck past the wait (a disk that hangs) is left to end with the process.
  if (written) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

app::StoredProgress ProgressDb::load() {
  app::StoredProgress out;
  Writer& w = *writer_;
  std::lock_guard hold(w.dbMutex);
  const std::int64_t now = w.now(), today = w.today(now);
  // Activity by activity, so that a flood of one cannot crowd out the others.
  Statement tallies(w.db,
                    "SELECT activity, item, attempts, first_tries, first_at, last_at FROM tallies"
                    " WHERE activity = ?1 AND typeof(item) = 'text' AND length(item) BETWEEN 1 AND 64 LIMIT ?2");
  for (const auto& [activity, name] : app::kActivities) {
    tallies.bind(1, std::string(name)).bind(2, kMostTalliesOfAnActivity);
    while (tallies.step() == SQLITE_ROW) {
      app::AttemptTally t;
      t.activity = tallies.text(0);
      t.item = tallies.text(1);
      // The row is there because an attempt was made: at least one, whatever the count says.
      t.attempts = int(std::clamp<std::int64_t>(tallies.integer(2).value_or(1), 1, kMostAttempts));
      t.firstTries = int(std::clamp<std::int64_t>(tallies.integer(3).value_or(0), 0, t.attempts));
      t.last = std::clamp<std::int64_t>(tallies.integer(5).value_or(now), 0, now);
      t.first = std::clamp<std::int64_t>(tallies.integer(4).value_or(t.last), 0, t.last);
      out.tallies.push_back(std::move(t));
    }
    tallies.reset();
  }
  Statement days(w.db,
                 "SELECT day, seconds FROM play_days WHERE typeof(day) = 'integer' AND day BETWEEN ?1 AND ?2"
                 " ORDER BY day");
  days.bind(1, today - kWeekDays + 1).bind(2, today);
  while (days.step() == SQLITE_ROW) {
    const int seconds = int(std::clamp<std::int64_t>(days.integer(1).value_or(0), 0, kDaySeconds));
    out.days.push_back({*days.integer(0), seconds});
  }
  return out;
}

void ProgressDb::record(const app::Attempt& attempt) { writer_->push({Writer::Job::Kind::Record, attempt}); }

void ProgressDb::addPlayTime(std::int64_t day, int seconds) {
  writer_->push({Writer::Job::Kind::Play, {}, day, seconds});
}

void ProgressDb::clearAll() { writer_->push({Writer::Job::Kind::Clear, {}}); }

std::vector<Committed> ProgressDb::takeCommitted() {
  std::lock_guard lock(writer_->mutex);
  return std::exchange(writer_->committed, {});
}

bool ProgressDb::flush(std::chrono::milliseconds limit) { return writer_->waitWritten(limit); }

std::filesystem::path defaultStoreFile() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::filesystem::path(data) / "sprout" / "progress.db";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "sprout" / "progress.db";
  return {};
}

}  // namespace store
