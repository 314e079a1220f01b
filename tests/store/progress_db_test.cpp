/*
 * Drives ProgressDb against SQLite files and checks what it gives back, what it reports and what
 * it leaves on disk. Records, play time and clearing are queued and written behind the caller, so
 * a test either flushes or lets the store go out of scope before it looks. It then reopens the
 * store, or reads the file over a separate SQLite connection. The clock and the reckoning of days
 * are fixed, so results depend on neither the date nor the time zone.
 */
#include "store/progress_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using store::ProgressDb;

constexpr std::int64_t kNow = 1'800'000'000;  // 2027-01-15
// Whole days since the epoch: 1,800,000,000 / 86,400 gives day 20,833, with kNow eight hours into
// it.
constexpr std::int64_t kToday = kNow / 86'400;

// A folder for one test, removed with all it holds at the end. It must be made inside a running
// test, whose name goes into the path; with the process id, that keeps tests run side by side
// apart. Declare it before the stores that use it, so that they close before it is removed.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("progress_db_test." + std::to_string(getpid()) + "." +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() {
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path file() const { return path / "progress.db"; }
};

// The order of the members matters: the store is destroyed before the reports, so a line it sends
// while closing still has a list to go to.
struct Opened {
  std::vector<std::string> reports;
  std::unique_ptr<ProgressDb> db;
};

Opened open(const std::filesystem::path& file) {
  Opened o;
  // The store gets its reporter, a clock stopped at kNow, and a rule turning a time into a day,
  // the same division that gives kToday.
  o.db = ProgressDb::open(
      file, [&reports = o.reports](const std::string& line) { reports.push_back(line); }, [] { return kNow; },
      [](std::int64_t at) { return at / 86'400; });
  return o;
}

// The file as SQL sees it, for a fixture or a look at what the store wrote.
struct Raw {
  explicit Raw(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
  ~Raw() { sqlite3_close(db); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    // SQLite allocates a message only on failure, so it may be null here; freeing null does
    // nothing.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
  }
  // The first column of the first row as text, so counts are compared as strings such as "3". No
  // row and a NULL both give an empty string.
  std::string value(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // Finalizing frees the column's text, which is why it was copied out before.
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* db = nullptr;
};

// Points into the tallies of the progress passed in, so that must outlive the result; null when
// there is no such tally.
const app::AttemptTally* find(const app::StoredProgress& p, std::string_view activity, std::string_view item) {
  auto it = std::find_if(p.tallies.begin(), p.tallies.end(),
                         [&](const app::AttemptTally& t) { return t.activity == activity && t.item == item; });
  return it == p.tallies.end() ? nullptr : &*it;
}

TEST(ProgressDb, KeepsRecordsTalliesAndPlayTimeBetweenOpenings) {
  Folder folder;
  {
    Opened o = open(folder.file());
    ASSERT_TRUE(o.db);
    // The third value says whether the attempt was a first try. These two fold into one tally with
    // two attempts, one first try, and the earlier and later times as its first and last.
    o.db->record({"lesson", "a", false, kNow - 100});
    o.db->record({"lesson", "a", true, kNow - 50});
    o.db->record({"quiz step", "7", true, kNow - 10});
    o.db->addPlayTime(kToday, 60);
    o.db->addPlayTime(kToday, 45);
    o.db->addPlayTime(kToday - 1, 30);
    o.db->addPlayTime(kToday - 7, 600);  // before the week the page shows
    EXPECT_TRUE(o.reports.empty());
  }
  Opened o = open(folder.file());
  ASSERT_TRUE(o.db);
  app::StoredProgress p = o.db->load();
  ASSERT_EQ(p.tallies.size(), 2u);
  const app::AttemptTally* a = find(p, "lesson", "a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->attempts, 2);
  EXPECT_EQ(a->firstTries, 1);
  EXPECT_EQ(a->first, kNow - 100);
  EXPECT_EQ(a->last, kNow - 50);
  ASSERT_TRUE(find(p, "quiz step", "7"));
  EXPECT_EQ(find(p, "quiz step", "7")->firstTries, 1);
  // Days come oldest first, and those without play time are left out. Today's two entries add up:
  // 60 + 45 = 105.
  ASSERT_EQ(p.days.size(), 2u);
  EXPECT_EQ(p.days[0].day, kToday - 1);
  EXPECT_EQ(p.days[0].seconds, 30);
  EXPECT_EQ(p.days[1].day, kToday);
  EXPECT_EQ(p.days[1].seconds, 105);

  Raw raw(folder.file());
  EXPECT_EQ(raw.value("SELECT version FROM schema_version"), "1");
  // Opening the store a second time must not add another version row.
  EXPECT_EQ(raw.value("SELECT count(*) FROM schema_version"), "1");
  EXPECT_EQ(raw.value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.value("SELECT count(*) FROM attempts"), "3");
}

TEST(ProgressDb, ClearingForgetsEverything) {
  Folder folder;
  {
    Opened o = open(folder.file());
    o.db->record({"write", "b", false, kNow});
    o.db->addPlayTime(kToday, 60);
    // Queued behind the record and the play time, so it has both to remove.
    o.db->clearAll();
  }
  Opened o = open(folder.file());
  app::StoredProgress p = o.db->load();
  EXPECT_TRUE(p.tallies.empty());
  EXPECT_TRUE(p.days.empty());
  EXPECT_EQ(Raw(folder.file()).value("SELECT count(*) FROM attempts"), "0");
}

// Names with quotes and SQL in them are data, bound as parameters.
TEST(ProgressDb, KeepsAnyTextAsItStands) {
  Folder folder;
  // Pasted into a statement, the quote would end the string and the rest would drop the table.
  const std::string item = "a'); DROP TABLE tallies; --";
  {
    Opened o = open(folder.file());
    o.db->record({"lesson", item, false, kNow});
  }
  Opened o = open(folder.file());
  app::StoredProgress p = o.db->load();
  ASSERT_EQ(p.tallies.size(), 1u);
  EXPECT_EQ(p.tallies[0].item, item);
}

// Quitting writes what is still queued.
TEST(ProgressDb, QuittingWritesWhatIsQueued) {
  Folder folder;
  {
    Opened o = open(folder.file());
    // No flush here, so closing the store has to write the rest. The items run from 1 to 4, so 300
    // attempts fold into four tallies of 75, whose sum must still be 300.
    for (int k = 0; k < 300; ++k) o.db->record({"dots", std::to_string(k % 4 + 1), false, kNow});
  }
  Raw raw(folder.file());
  EXPECT_EQ(raw.value("SELECT count(*) FROM attempts"), "300");
  EXPECT_EQ(raw.value("SELECT sum(attempts) FROM tallies"), "300");
}

// Another instance holding the store past the wait: the record is given up with one line, the
// next ones are not tried, and quitting does not hang on them.
TEST(ProgressDb, AStoreHeldElsewhereGivesUpTheRecordAndQuits) {
  Folder folder;
  // Creates the file and its tables and closes again, so that the later opening finds the schema
  // in place while the lock is held.
  open(folder.file());
  Raw other(folder.file());
  // With a write-ahead log this keeps other writers out but still lets them read.
  other.exec("BEGIN EXCLUSIVE");
  std::vector<std::string> reports;
  {
    // A store of this version opens all the same.
    Opened o = open(folder.file());
    ASSERT_TRUE(o.db);
    o.db->record({"lesson", "a", false, kNow});
    o.db->record({"lesson", "b", false, kNow});
    // Too short a wait: the first record is still trying for the lock. The longer flush then
    // succeeds because nothing is pending any more, not because anything was written, as the empty
    // list of commits shows.
    EXPECT_FALSE(o.db->flush(std::chrono::milliseconds(100)));
    EXPECT_TRUE(o.db->flush(std::chrono::seconds(10)));
    EXPECT_TRUE(o.db->takeCommitted().empty());
    reports = o.reports;
  }
  // Two records were lost but only one line is reported, since the second was never tried.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("stopped taking records (database is locked)"), std::string::npos) << reports[0];
  other.exec("ROLLBACK");
  EXPECT_EQ(Raw(folder.file()).value("SELECT count(*) FROM attempts"), "0");
}

// Each commit is reported once it is made, in order, with the attempt's row.
TEST(ProgressDb, ReportsEachCommitInOrder) {
  Opened o = open({});
  ASSERT_TRUE(o.db);
  o.db->record({"lesson", "a", false, kNow});
  o.db->addPlayTime(kToday, 60);
  o.db->record({"puzzle", "3", false, kNow});
  o.db->clearAll();
  // Commits are made behind the calls, so the list is complete only after a flush.
  ASSERT_TRUE(o.db->flush(ProgressDb::kQuitWait));
  std::vector<store::Committed> done = o.db->takeCommitted();
  ASSERT_EQ(done.size(), 4u);
  // Attempts take the rows 1 and 2 of their table; play time is no attempt and reports row 0.
  EXPECT_EQ(done[0].row, 1);
  EXPECT_EQ(done[0].what, "lesson a");
  EXPECT_EQ(done[1].row, 0);
  EXPECT_EQ(done[1].what, "play 60");
  EXPECT_EQ(done[2].row, 2);
  EXPECT_EQ(done[2].what, "puzzle 3");
  EXPECT_EQ(done[3].what, "clear");
  // Taking the commits empties the list, so each is handed over once.
  EXPECT_TRUE(o.db->takeCommitted().empty());
}

// Two instances of the app on one store, both writing at once: every record of each is kept,
// with its tally, and the file stays sound.
TEST(ProgressDb, TwoInstancesWritingAtOnceKeepEveryRecord) {
  Folder folder;
  // Each thread opens a store of its own, so the two meet only at the file, as separate processes
  // would.
  auto instance = [&](std::string activity) {
    Opened o = open(folder.file());
    ASSERT_TRUE(o.db);
    // Even k are first tries, which makes 100 of each instance's 200. The activity tells the two
    // instances apart in the sums below.
    for (int k = 0; k < 200; ++k) o.db->record({activity, std::to_string(k % 10), k % 2 == 0, kNow});
    // A long wait, since each instance can be held up by the other's writes.
    EXPECT_TRUE(o.db->flush(std::chrono::seconds(20)));
    EXPECT_TRUE(o.reports.empty()) << o.reports.front();
  };
  std::thread first(instance, "lesson");
  std::thread second(instance, "write");
  first.join();
  second.join();
  Raw raw(folder.file());
  EXPECT_EQ(raw.value("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(raw.value("SELECT count(*) FROM attempts"), "400");
  EXPECT_EQ(raw.value("SELECT sum(attempts) FROM tallies WHERE activity = 'lesson'"), "200");
  EXPECT_EQ(raw.value("SELECT sum(first_tries) FROM tallies WHERE activity = 'write'"), "100");
}

// A hand-edited store: counts below zero, above any child's and as words; dates in the future and
// as words; items empty, endless or not text; rows of no activity the app has; a million attempts
// and a million tallies of one activity. It opens as it is, and what it gives is within bounds.
TEST(ProgressDb, AbsurdValuesLoadSane) {
  Folder folder;
  // Makes the tables that the statements below fill directly, past any check the store makes.
  open(folder.file());
  {
    Raw raw(folder.file());
    raw.exec("BEGIN");
    // The recursive query counts from 1 to 1,000,000 and gives a row for each number.
    raw.exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000000)"
        " INSERT INTO attempts(activity, item, first_try, at) SELECT 'memory', 'x' || k, 0, k FROM n");
    raw.exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000000)"
        " INSERT INTO tallies SELECT 'memory', 'x' || k, 1, 0, 0, 0 FROM n");
    const std::string future = std::to_string(kNow + 1'000'000'000);
    // After activity and item come the attempts and the first tries, then the two times. The first
    // four rows have usable names and absurd numbers; the last five have an item or an activity
    // that cannot be used.
    raw.exec("INSERT INTO tallies VALUES"
             " ('lesson', 'a', -5, -3, -100, -100),"
             " ('lesson', 'b', 'lots', 'many', 'yesterday', 'today'),"
             " ('write', 'c', 1000000000000, 5000000000000, " + future + ", " + future + "),"
             " ('quiz', '1', 3, 10, " + std::to_string(kNow) + ", " + std::to_string(kNow - 1000) + "),"
             " ('lesson', X'00FF', 1, 0, 0, 0),"
             " ('lesson', '', 1, 0, 0, 0),"
             " ('lesson', printf('%.*c', 10000, 'z'), 1, 0, 0, 0),"
             " ('not an activity', 'a', 1, 0, 0, 0),"
             " (7, 'a', 1, 0, 0, 0)");
    raw.exec("INSERT INTO play_days VALUES"
             " (" + std::to_string(kToday) + ", -100),"
             " (" + std::to_string(kToday - 1) + ", 'abc'),"
             " (" + std::to_string(kToday - 2) + ", 1000000000),"
             " (" + std::to_string(kToday + 5) + ", 100)");
    raw.exec("COMMIT");
  }
  Opened o = open(folder.file());
  ASSERT_TRUE(o.db);
  EXPECT_TRUE(o.reports.empty());
  app::StoredProgress p = o.db->load();

  int memory = 0;
  for (const auto& t : p.tallies) {
    EXPECT_GE(t.attempts, 1) << t.activity << " " << t.item;
    EXPECT_LE(t.attempts, 1'000'000) << t.activity << " " << t.item;
    EXPECT_GE(t.firstTries, 0) << t.activity << " " << t.item;
    EXPECT_LE(t.firstTries, t.attempts) << t.activity << " " << t.item;
    EXPECT_GE(t.first, 0) << t.activity << " " << t.item;
    EXPECT_LE(t.first, t.last) << t.activity << " " << t.item;
    EXPECT_LE(t.last, kNow) << t.activity << " " << t.item;
    EXPECT_TRUE(app::activityNamed(t.activity)) << t.activity;
    EXPECT_GE(t.item.size(), 1u);
    EXPECT_LE(t.item.size(), 64u);
    memory += t.activity == "memory";
  }
  // The limit holds for each activity by itself, so a million memory tallies do not crowd out the
  // others.
  EXPECT_EQ(memory, ProgressDb::kMostTalliesOfAnActivity);
  // The four are lesson a, lesson b, write c and quiz 1, whose numbers are brought within bounds.
  // The five rows with unusable names are dropped.
  EXPECT_EQ(p.tallies.size(), size_t(ProgressDb::kMostTalliesOfAnActivity) + 4);

  const app::AttemptTally* a = find(p, "lesson", "a");
  ASSERT_TRUE(a);
  // A tally stands for at least one attempt, so -5 comes back as 1, and so do the words in the
  // next one.
  EXPECT_EQ(a->attempts, 1);
  EXPECT_EQ(a->firstTries, 0);
  EXPECT_EQ(a->first, 0);
  const app::AttemptTally* b = find(p, "lesson", "b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->attempts, 1);
  EXPECT_EQ(b->last, kNow);
  const app::AttemptTally* c = find(p, "write", "c");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->attempts, 1'000'000);
  EXPECT_EQ(c->firstTries, 1'000'000);
  EXPECT_EQ(c->first, kNow);
  const app::AttemptTally* quiz = find(p, "quiz", "1");
  ASSERT_TRUE(quiz);
  // First tries cannot exceed attempts: 10 of 3 becomes 3. The first time comes back as the
  // earlier of the two stored.
  EXPECT_EQ(quiz->firstTries, 3);
  EXPECT_EQ(quiz->first, kNow - 1000);

  // The day in the future is dropped; the other three stay, with their seconds held between none
  // and a whole day.
  ASSERT_EQ(p.days.size(), 3u);
  for (const auto& d : p.days) {
    EXPECT_GE(d.seconds, 0);
    EXPECT_LE(d.seconds, 86'400);
    EXPECT_LE(d.day, kToday);
  }

  // Records go on being taken, their tallies counting on from the absurd ones.
  o.db->record({"write", "c", false, kNow});
  ASSERT_TRUE(o.db->flush(ProgressDb::kQuitWait));
  EXPECT_EQ(o.db->takeCommitted().size(), 1u);
  // Bounds apply to what is loaded, not to what is stored: the tally that loads as 1,000,000 still
  // counts on from 1,000,000,000,000 in the file.
  EXPECT_EQ(Raw(folder.file()).value("SELECT attempts FROM tallies WHERE item = 'c'"), "1000000000001");
}

TEST(ProgressDb, DefaultFileFollowsTheDataHome) {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Copied now, because setenv may invalidate the text getenv points to. Afterwards the pointer
  // only tells whether the variable was set.
  const std::string saved = data ? data : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(store::defaultStoreFile(), std::filesystem::path("/somewhere/data/sprout/progress.db"));
  // A relative data home is no data home.
  setenv("XDG_DATA_HOME", "data", 1);
  const char* home = std::getenv("HOME");
  // The fallback is built on HOME, so it is checked only where that is set and not empty.
  if (home && *home) {
    EXPECT_EQ(store::defaultStoreFile(), std::filesystem::path(home) / ".local/share/sprout/progress.db");
  }
  // A variable that was not set is removed again rather than left empty, so later tests see the
  // environment as it was.
  if (data) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
