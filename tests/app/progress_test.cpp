/*
 * Checks progress from two sides. The moment and store tests run whole scripts through the
 * headless driver, then parse the `progress` lines it printed into tallies or a summary; the level
 * and play-time tests call app::Progress directly, with a recording store and a clock the test
 * moves by hand. A driver run given no folder starts with nothing recorded, so the moments cannot
 * affect one another, while the store tests share one folder between two runs and so depend on the
 * order of those runs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/progress.h"
#include "host/headless/driver.h"
#include "host/options.h"
#include "lessons/voice_lines.h"

namespace {

using nlohmann::json;

// A name that opens no file yields an empty script, which then shows up as missing tallies rather
// than as a read error.
std::string e2eScript(const std::string& name) {
  std::ifstream in(std::string(SPROUT_E2E_DIR) + "/" + name + ".script");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct DriverRun {
  std::vector<std::string> lines;
  int status = 0;
};

// Fills host::Options directly instead of going through parseOptions, so the default seed of 1 is
// set here. The output is split into lines only after the driver has returned, so it includes
// whatever is printed while closing.
DriverRun drive(const std::string& script, uint64_t seed = 1, const std::string& dataDir = {}, bool acks = false) {
  std::istringstream in(script);
  std::ostringstream out;
  host::Options options;
  options.headless = true;
  options.seed = seed;
  options.dataDir = dataDir;
  options.progressAcks = acks;
  DriverRun run;
  run.status = host::runDriver(options, in, out);
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) run.lines.push_back(line);
  return run;
}

// activity item -> [attempts, first tries], from the `progress` lines.
using Tallies = std::map<std::string, std::pair<int, int>>;

// Item lines are told from the summary line by their first JSON key, so that key has to be printed
// first. The 9 characters cut off are "progress " with its space. If a script asks for progress
// more than once, the later line for an item replaces the earlier one.
Tallies talliesOf(const DriverRun& run) {
  Tallies out;
  for (const auto& line : run.lines) {
    if (line.rfind("progress {\"activity\"", 0) != 0) continue;
    json j = json::parse(line.substr(9));
    out[j["activity"].get<std::string>() + " " + j["item"].get<std::string>()] = {j["attempts"], j["firstTries"]};
  }
  return out;
}

// Without a summary line this gives a null JSON value, so a comparison of one of its fields with a
// number fails the test.
json summaryOf(const DriverRun& run) {
  for (const auto& line : run.lines) {
    if (line.rfind("progress {\"earned\"", 0) == 0) return json::parse(line.substr(9));
  }
  return nullptr;
}

// A few lines a screen of the number quiz: the right answer picked on each step, a wrong one first
// on step 1.
std::string numberQuiz() {
  std::string s = "jump 24 2\ntick 40\ntap //@actiosg_nocopy_2440:1/a\ntick 20\n";
  // Both taps of a step come with no tick between them. The second must not be recorded, or a step
  // would show two attempts where quizExpected has one.
  for (int k = 0; k < 10; ++k) s += "tick 40\ntap //@s_123_10_2523:1/a\ntap //@s_123_10_2523:1/a\ntick 120\n";
  return s;
}

struct Moment {
  const char* what;
  std::string script;
  uint64_t seed;
  Tallies expected;
};

// Both ends are included: numbered("memory", 1, 5) gives "memory 1" to "memory 5", each with one
// attempt and no first try.
Tallies numbered(const std::string& activity, int from, int to) {
  Tallies out;
  for (int k = from; k <= to; ++k) out[activity + " " + std::to_string(k)] = {1, 0};
  return out;
}

// For a key in both maps the entry of `a` stays, since insert does not overwrite.
Tallies joined(Tallies a, const Tallies& b) {
  a.insert(b.begin(), b.end());
  return a;
}

Tallies quizExpected() {
  // Step 1 has an attempt but no first try because its wrong answer came first; steps 2 to 10 have
  // both. With the quiz itself that makes 11 entries.
  Tallies out{{"quiz 3", {1, 0}}, {"quiz step 1", {1, 0}}};
  for (int k = 2; k <= 10; ++k) out["quiz step " + std::to_string(k)] = {1, 1};
  return out;
}

// Each moment a room reports, through the driver as the child would get there.
TEST(ProgressMoments, EachFinishedThingIsRecordedOnce) {
  const std::vector<Moment> moments = {
      {"a lesson screen watched to the end", "jump 4 4\ntick 400\n", 1, {{"lesson a", {1, 0}}}},
      {"a colour's lesson screen", "jump 8 4\ntick 400\n", 1, {{"lesson red", {1, 0}}}},
      {"a lesson screen left before its narration ends", "jump 4 4\ntick 20\njump 4 5\ntick 20\njump 4 3\n", 1, {}},
      {"a lesson watched twice", "jump 4 4\ntick 400\njump 4 3\njump 4 4\ntick 400\n", 1, {{"lesson a", {2, 0}}}},
      {"a write screen's hint is no lesson", "jump 6 4\ntick 400\n", 1, {}},
      {"a write screen revealed", e2eScript("scratch_reveal"), 1, {{"write a", {1, 0}}}},
      {"every memory level", e2eScript("memory_full_game"), 7, numbered("memory", 1, 5)},
      {"a colouring page, once a visit however much more is coloured", e2eScript("paint_fill_by_tap"), 1,
       {{"colouring 1", {1, 0}}}},
      {"every colouring page", e2eScript("paint_colour_every_page"), 1, numbered("colouring", 1, 8)},
      {"every puzzle and the tap-to-find game", e2eScript("puzzle_every_screen"), 1,
       joined(numbered("puzzle", 1, 23), {{"find 1", {1, 0}}})},
      {"every connect-the-dots picture", e2eScript("nav_dots_by_finger"), 1, numbered("dots", 1, 4)},
      {"a quiz won, its steps first try or not, a second tap no new step", numberQuiz(), 1, quizExpected()},
  };
  for (const Moment& m : moments) {
    DriverRun run = drive(m.script + "progress\n", m.seed);
    EXPECT_EQ(run.status, 0) << m.what;
    // Whole maps are compared, so an item recorded without being expected fails just as a missing
    // one does.
    EXPECT_EQ(talliesOf(run), m.expected) << m.what;
  }
}

TEST(Stickers, TheCatalogueCoversEveryScreenOnce) {
  std::map<app::StickerPage, int> perPage;
  std::set<std::pair<app::Activity, std::string>> seen;
  for (const app::Sticker& s : app::stickers()) {
    ++perPage[s.page];
    EXPECT_TRUE(seen.insert({s.activity, s.item}).second) << app::activityName(s.activity) << " " << s.item;
    EXPECT_NE(s.activity, app::Activity::QuizStep);
    // Compares addresses, so the lookup must return this very catalogue entry. Two stickers with
    // the same activity, scene and frame would fail here for at least one of them.
    EXPECT_EQ(app::stickerOn(s.activity, s.scene, s.frame), &s) << s.item;
    // A tap on it says a word the build makes a sound of.
    EXPECT_TRUE(lessons::isVoiceLine(s.word)) << s.word;
    EXPECT_FALSE(lessons::spokenWords(s.word).empty()) << s.word;
  }
  EXPECT_EQ(perPage[app::StickerPage::Letters], 2 * app::kLetterCount);
  EXPECT_EQ(perPage[app::StickerPage::Numbers], 2 * app::kNumberCount);
  EXPECT_EQ(perPage[app::StickerPage::ColoursAndShapes], 20);
  // 23 drag puzzles, the tap-to-find game, five memory levels, the colouring pages, the dots
  // pictures and five quizzes.
  EXPECT_EQ(perPage[app::StickerPage::Games], 23 + 1 + 5 + app::kPaintPages + app::kChooserItems + 5);
}

// What the model hands the store.
struct Kept : app::ProgressStore {
  // Set this before building the Progress that is to start from it.
  app::StoredProgress stored;
  std::vector<app::Attempt> records;
  std::vector<std::pair<std::int64_t, int>> played;
  int clears = 0;
  app::StoredProgress load() override { return stored; }
  void record(const app::Attempt& a) override { records.push_back(a); }
  void addPlayTime(std::int64_t day, int seconds) override { played.emplace_back(day, seconds); }
  void clearAll() override { ++clears; }
};

TEST(Progress, LevelsFromMetToMastered) {
  std::int64_t now = 1000 * 86'400;
  Kept kept;
  // The clock captures `now` by reference, so changing the variable moves the time. Days are whole
  // multiples of 86,400 seconds, which makes this day 1000.
  app::Progress p(&kept, [&] { return now; }, [](std::int64_t at) { return at / 86'400; });
  using Level = app::Progress::Level;
  EXPECT_EQ(p.level("a"), Level::None);
  EXPECT_TRUE(p.record(app::Activity::Lesson, "a"));
  EXPECT_EQ(p.level("a"), Level::Met);
  EXPECT_FALSE(p.record(app::Activity::Lesson, "a"));
  EXPECT_EQ(p.level("a"), Level::Practised);
  EXPECT_TRUE(p.record(app::Activity::Write, "a"));
  // The last argument says whether the first try was right. A step that was not leaves the level
  // at Practised; the one below, right at once, lifts it to Mastered.
  EXPECT_FALSE(p.record(app::Activity::QuizStep, "a", false));
  EXPECT_EQ(p.level("a"), Level::Practised);
  p.record(app::Activity::QuizStep, "a", true);
  EXPECT_EQ(p.level("a"), Level::Mastered);
  // A game's sticker of the same name is no lesson.
  p.record(app::Activity::Memory, "3");
  EXPECT_EQ(p.level("3"), Level::None);
  // The three are lesson a, write a and memory 3. Repeats and quiz steps earn no sticker, yet all
  // six calls reach the store.
  EXPECT_EQ(p.earnedCount(), 3);
  ASSERT_EQ(kept.records.size(), 6u);
  EXPECT_EQ(kept.records[4].activity, "quiz step");
  EXPECT_TRUE(kept.records[4].firstTry);
  EXPECT_EQ(kept.records[4].at, now);
  p.clearAll();
  EXPECT_EQ(p.earnedCount(), 0);
  EXPECT_EQ(p.level("a"), Level::None);
  EXPECT_EQ(kept.clears, 1);
}

TEST(Progress, PlayTimeTodayAndOverTheWeek) {
  std::int64_t now = 1000 * 86'400 + 3600;
  Kept kept;
  // On day 1000 the week runs from 994 to 1000, so the 500 seconds of day 993 are left out and 40
  // + 20 + 60 count. A day later 994 drops out too, leaving 20 + 60.
  kept.stored.days = {{993, 500}, {994, 40}, {999, 20}};
  kept.stored.tallies = {{"puzzle", "4", 2, 0, 1, 2}};
  app::Progress p(&kept, [&] { return now; }, [](std::int64_t at) { return at / 86'400; });
  EXPECT_EQ(p.tally(app::Activity::Puzzle, "4")->attempts, 2);
  p.addPlayTime(30);
  p.addPlayTime(30);
  EXPECT_EQ(p.secondsToday(), 60);
  EXPECT_EQ(p.secondsLastWeek(), 40 + 20 + 60);
  now += 86'400;
  EXPECT_EQ(p.secondsToday(), 0);
  EXPECT_EQ(p.secondsLastWeek(), 20 + 60);
  // The store gets each addition separately under its day, not a running total.
  EXPECT_EQ(kept.played, (std::vector<std::pair<std::int64_t, int>>{{1000, 30}, {1000, 30}}));
}

// The process id and test name keep tests running at once out of each other's folder. It must be
// built inside a running test, as current_test_info() is null elsewhere. Clearing in the
// constructor removes leftovers of a run that never reached the destructor.
struct DataDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("progress_test." + std::to_string(getpid()) + "." +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  DataDir() { std::filesystem::remove_all(path); }
  ~DataDir() { std::filesystem::remove_all(path); }
};

// Finished in one run, shown in the next; the time played counted by the runtime's clock, a
// minute at a time and the rest as the app closes.
TEST(ProgressStore, WhatIsFinishedLastsToTheNextRun) {
  DataDir dir;
  DriverRun first = drive(e2eScript("scratch_reveal") + "jump 4 4\ntick 400\nwait 61000\nprogress\nwait 4000\n", 1,
                    dir.path.string());
  // Over 61 seconds have passed, but only the full minute is counted so far. The remainder and the
  // 4 seconds after this line are written at closing, hence at least 64 in the next run.
  EXPECT_EQ(summaryOf(first)["secondsToday"], 60);
  DriverRun second = drive("progress\n", 1, dir.path.string());
  EXPECT_EQ(talliesOf(second), (Tallies{{"lesson a", {1, 0}}, {"write a", {1, 0}}}));
  json summary = summaryOf(second);
  EXPECT_EQ(summary["earned"], 2);
  EXPECT_EQ(summary["pages"]["letters"], json::array({2, 52}));
  EXPECT_GE(summary["secondsToday"].get<int>(), 60 + 4);
  // A headless run with no folder keeps nothing.
  EXPECT_TRUE(talliesOf(drive("progress\n")).empty());
}

// Acknowledgements come only when asked for, one a committed record.
TEST(ProgressStore, AcknowledgesCommitsWhenAsked) {
  DataDir dir;
  const std::string script = "jump 4 4\ntick 400\njump 8 4\ntick 400\n";
  DriverRun quiet = drive(script, 1, dir.path.string());
  for (const auto& line : quiet.lines) EXPECT_NE(line.rfind("progress committed", 0), 0u) << line;
  DriverRun acked = drive(script, 1, dir.path.string(), true);
  std::vector<std::string> acks;
  for (const auto& line : acked.lines) {
    if (line.rfind("progress committed", 0) == 0) acks.push_back(line);
  }
  // Numbering continues across runs: the quiet run committed records 1 and 2 to the same folder,
  // so these are 3 and 4.
  EXPECT_EQ(acks, (std::vector<std::string>{"progress committed 3 lesson a", "progress committed 4 lesson red"}));
}

}  // namespace
