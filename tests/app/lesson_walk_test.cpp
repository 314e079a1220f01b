#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "tests/app/app_session.h"
#include "lessons/lesson_clips.h"

namespace {

using app_test::drive;
using nlohmann::json;

// Long enough for the longest narration, then the longest count, to play to their ends.
constexpr int kSettleTicks = 320;

// The clickable child of every clip on the screen that answers a tap, as paths `tap` accepts;
// the one that leaves the screen comes last.
std::vector<std::string> tappables(const std::vector<std::string>& lines, bool& leavesAtTheEnd) {
  std::set<std::string> taps, last;
  for (const auto& m : lessons::kTapMembers) taps.insert(std::string(m.className));
  std::vector<std::string> paths, leaving;
  for (const auto& line : lines) {
    if (line.rfind("tree ", 0) != 0) continue;
    json node = json::parse(line.substr(5));
    std::string cls = node["class"], path = node["path"];
    if (taps.count(cls) || cls == lessons::ChainClip::kClassName) paths.push_back(path + "/a");
    for (const auto& m : lessons::kCountingMembers) {
      if (cls == m.className) paths.push_back(path + "/" + std::string(m.clicked));
    }
    for (const auto& m : lessons::kOneShotMembers) {
      if (cls != m.className || m.clicked.empty()) continue;
      // The way to the start-up leaves the screen: it goes last.
      (m.click == lessons::OneShotClick::ToStartUp ? leaving : paths).push_back(path + "/" + std::string(m.clicked));
    }
  }
  leavesAtTheEnd = !leaving.empty();
  paths.insert(paths.end(), leaving.begin(), leaving.end());
  return paths;
}

// Every lesson screen and chooser, every clip played to its end, then every clip that answers a
// tap tapped, twice, once mid-way and once after it has played: no step fails anywhere.
TEST(LessonWalk, EveryScreenPlaysAndAnswersEveryTapWithoutAFailingStep) {
  int screens = 0, tapped = 0;
  for (const auto& facts : app::scenes()) {
    if (facts.pattern != app::EntryPattern::Lesson) continue;
    for (int frame = 3; frame <= facts.length; ++frame) {
      std::string go = "jump " + std::to_string(int(facts.id)) + " " + std::to_string(frame) + "\n";
      std::string where = std::string(facts.name) + " frame " + std::to_string(frame);
      auto lines = drive(go + "tick " + std::to_string(kSettleTicks) + "\ntree\n");
      bool leaves = false;
      auto paths = tappables(lines, leaves);
      std::string script = go + "tick " + std::to_string(kSettleTicks) + "\n";
      for (size_t i = 0; i < paths.size(); ++i) {
        script += "tap " + paths[i] + "\ntick 5\n";
        if (!(leaves && i + 1 == paths.size())) script += "tap " + paths[i] + "\ntick 120\n";
      }
      script += "state\n";
      for (const auto& line : drive(script + "tick 200\n")) {
        EXPECT_NE(line.rfind("fail ", 0), 0u) << where << ": " << line;
        EXPECT_NE(line.rfind("error ", 0), 0u) << where << ": " << line;
      }
      bool scratch = facts.id == app::SceneId::TraceLetters || facts.id == app::SceneId::TraceNumbers;
      if (frame >= 4 && !scratch) {
        EXPECT_FALSE(paths.empty()) << where << " has nothing to tap";
      }
      tapped += int(paths.size());
      ++screens;
    }
  }
  EXPECT_EQ(screens, 92 + 6);
  EXPECT_GT(tapped, 92 * 2);
}

}  // namespace
