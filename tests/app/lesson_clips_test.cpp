#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lessons/lesson_clips.h"
#include "lessons/lesson_content.h"
#include "tests/app/app_session.h"

namespace {

using app_test::drive;
using nlohmann::json;

std::vector<json> answers(const std::vector<std::string>& lines, const std::string& prefix = "get ") {
  std::vector<json> out;
  for (const auto& line : lines) {
    if (line.rfind(prefix, 0) == 0) out.push_back(json::parse(line.substr(prefix.size())));
  }
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The frame of the starting clip on which the started one went to its frame 2: a clip started
// during a tick is still advanced after its starter in that tick, so it is first seen on its
// frame 3.
int startFrame(const json& starter, const json& started) {
  return starter["frame"].get<int>() - (started["frame"].get<int>() - 3);
}

struct NamedNarration {
  const char* member;
  int scene;
  int frame;
};

class NamedNarrations : public testing::TestWithParam<NamedNarration> {};

// Each named member stands on its screen, and each of its cues starts its clip from frame 2 on
// the cue frame, as the driver's `get` answers show them frame by frame.
TEST_P(NamedNarrations, StartTheirClipsOnTheirCueFrames) {
  const NamedNarration& named = GetParam();
  const lessons::NarrationMember* member = nullptr;
  for (const auto& m : lessons::kNarrationMembers) {
    if (m.className == named.member) member = &m;
  }
  ASSERT_NE(member, nullptr);
  std::string script = "jump " + std::to_string(named.scene) + " " + std::to_string(named.frame) + "\n";
  for (int f = 0; f < member->frames; ++f) {
    script += "get ss\n";
    for (const auto& cue : member->cues()) script += "get " + std::string(cue.target) + "\n";
    script += "tick 1\n";
  }
  auto got = answers(drive(script));
  size_t per = 1 + member->cues().size();
  ASSERT_EQ(got.size(), per * member->frames);
  EXPECT_EQ(got[0]["class"], named.member);
  std::map<std::string, int> startedAt;
  for (size_t i = 0; i + per <= got.size(); i += per) {
    for (size_t c = 0; c < member->cues().size(); ++c) {
      std::string target(member->cues()[c].target);
      if (!startedAt.count(target) && got[i + 1 + c]["frame"] != 1) {
        startedAt[target] = startFrame(got[i], got[i + 1 + c]);
      }
    }
  }
  for (const auto& cue : member->cues()) EXPECT_EQ(startedAt[std::string(cue.target)], cue.frame) << cue.target;
}

INSTANTIATE_TEST_SUITE_P(Lessons, NamedNarrations,
                         testing::Values(NamedNarration{"a__253", 4, 4}, NamedNarration{"b__262", 4, 5},
                                         NamedNarration{"c__271", 4, 6}, NamedNarration{"d__283", 4, 7},
                                         NamedNarration{"e__292", 4, 8}, NamedNarration{"i__331", 4, 12},
                                         NamedNarration{"k__349", 4, 14}, NamedNarration{"_1a__525", 5, 4},
                                         NamedNarration{"c1a__961", 8, 4}, NamedNarration{"c10a__1071", 8, 13},
                                         NamedNarration{"s2a__1125", 9, 5}, NamedNarration{"wa__649", 6, 4}),
                         [](const auto& info) { return std::string(info.param.member); });

// Every word of a narration that has fixed cues starts on its cue, so the voice follows the
// pictures; a word still sounding when the next one starts would blur them.
TEST(NarrationLayout, WordsStartOnTheirCuesAndEndBeforeTheNext) {
  for (const auto& m : lessons::kNarrationMembers) {
    auto words = m.words();
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      EXPECT_LE(words[i].last, words[i + 1].first + 2) << m.className << " " << words[i].text;
    }
    for (const auto& cue : m.cues()) EXPECT_LE(cue.frame, m.frames) << m.className;
    bool spokenAtCue = m.key == "chooser";
    for (const auto& w : words) {
      for (const auto& cue : m.cues()) spokenAtCue = spokenAtCue || w.first == cue.frame;
    }
    EXPECT_TRUE(spokenAtCue) << m.className;
  }
}

// A tap on the last picture of the b screen while the narration runs silences it, and the
// narration's last cue never starts the letter card.
TEST(TapClips, ARewindingTapCutsTheNarrationBeforeItsLaterCues) {
  auto lines = drive(
      "jump 4 5\ntick 78\nget ss\ntap a3/@sprite137_OverDown__272/a\nstate\nget ss\ntick 40\nget ss\nget a\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0]["class"], "b__262");
  EXPECT_GT(got[0]["frame"].get<int>(), 74);
  EXPECT_LT(got[0]["frame"].get<int>(), 96);
  EXPECT_TRUE(has(lines, "stopsounds"));
  EXPECT_EQ(got[1]["frame"], 1);
  EXPECT_EQ(got[2]["frame"], 1);
  EXPECT_EQ(got[3]["frame"], 1) << "the letter card was started after the cut";
  EXPECT_TRUE(has(lines, "sound word_banana"));
}

// A tap on a picture that does not stop sounds leaves the narration playing: it goes on to its
// next word.
TEST(TapClips, APictureThatStopsNothingLeavesTheNarrationPlaying) {
  auto lines = drive("jump 4 5\ntick 30\ntap a1/@sprite100_OverDown__494/a\nget ss\ntick 30\nget ss\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["playing"], true);
  EXPECT_EQ(got[1]["playing"], true);
  auto tap = std::find(lines.begin(), lines.end(), "sound word_ball");
  ASSERT_NE(tap, lines.end());
  EXPECT_EQ(std::find(tap, lines.end(), "stopsounds"), lines.end());
  EXPECT_NE(std::find(tap, lines.end(), "sound word_bear"), lines.end());
}

// A second tap on that picture while its word sounds stops that word alone and says it again; the
// narration speaks on to its end, its later words waiting their turn.
TEST(TapClips, ASecondTapOfAPictureThatStopsNothingStopsItsOwnWordAlone) {
  auto lines = drive("jump 4 5\ntick 30\ntap a1/@sprite100_OverDown__494/a\ntick 15\nstate\n"
                     "tap a1/@sprite100_OverDown__494/a\nget ss\ntick 120\n");
  auto jumped = std::find(lines.begin(), lines.end(), "stopsounds");
  ASSERT_NE(jumped, lines.end());
  EXPECT_EQ(std::find(jumped + 1, lines.end(), "stopsounds"), lines.end()) << "a tap stopped every sound";
  auto state = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("state ", 0) == 0; });
  ASSERT_NE(state, lines.end());
  EXPECT_EQ(json::parse(state->substr(6))["sounds"], json::array({"word_ball"})) << "the first tap's word sounds";
  auto second = std::find(state, lines.end(), "stopsound word_ball");
  ASSERT_NE(second, lines.end()) << "the second tap stops its own word";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("stopsound ", 0) == 0; }), 1);
  EXPECT_EQ(*(second + 1), "sound word_ball");
  EXPECT_EQ(answers(lines)[0]["playing"], true);
  EXPECT_NE(std::find(second, lines.end(), "sound word_bear"), lines.end());
  EXPECT_NE(std::find(second, lines.end(), "sound word_banana"), lines.end());
}

// The sounds the last `state` line of the driver says are playing.
std::vector<std::string> lastSounds(const std::vector<std::string>& lines) {
  auto states = answers(lines, "state ");
  if (states.empty()) return {"no state line"};
  return states.back()["sounds"].get<std::vector<std::string>>();
}

// After the narration has ended, a tap that says a word cuts the word a tap clip still says
// (another picture's, the letter card's or its own) and keeps only its own: one voice at a time.
TEST(TapClips, ATapThatSaysAWordCutsTheTappedWordStillSounding) {
  struct Case {
    const char* taps;
    const char* says;
  };
  const Case cases[] = {
      {"tap a\ntick 3\ntap a1/@sprite100_OverDown__494/a", "word_ball"},
      {"tap a1/@sprite100_OverDown__494/a\ntick 3\ntap a1/@sprite100_OverDown__494/a", "word_ball"},
      {"tap a2/@Symbol1copy10_588/a\ntick 3\ntap a1/@sprite100_OverDown__494/a", "word_ball"},
      {"tap a1/@sprite100_OverDown__494/a\ntick 3\ntap a", "name_b"},
  };
  for (const Case& c : cases) {
    auto lines = drive(std::string("tick 100\njump 4 5\ntick 330\n") + c.taps + "\ntick 2\nstate\n");
    EXPECT_EQ(lastSounds(lines), std::vector<std::string>{c.says}) << c.taps;
  }
}

// On the 7 screen a tap on the counting clip's first object counts seven objects, each with its
// count, at the member's cue frames; a second tap part-way starts again from the first.
TEST(CountingClips, ATapCountsEveryObjectOnItsCueAndASecondTapStartsAgain) {
  const lessons::CountingMember& seven = *lessons::countingMemberFor(7);
  ASSERT_EQ(seven.className, "rrrr_578");
  std::string script = "jump 5 10\ntick 250\ntap a/a\n";
  int frames = seven.cues().back() + 4;
  for (int f = 0; f < frames; ++f) {
    script += "get a\n";
    for (int k = 0; k < 7; ++k) script += "get a/" + lessons::countedName(k) + "\n";
    script += "tick 1\n";
  }
  auto lines = drive(script);
  auto got = answers(lines);
  ASSERT_EQ(got.size(), size_t(8 * frames));
  std::vector<int> startedAt(7, 0);
  for (size_t i = 0; i < got.size(); i += 8) {
    for (int k = 0; k < 7; ++k) {
      if (!startedAt[k] && got[i + 1 + k]["frame"] != 1) startedAt[k] = startFrame(got[i], got[i + 1 + k]);
    }
  }
  for (int k = 0; k < 7; ++k) EXPECT_EQ(startedAt[k], seven.cues()[k]) << "object " << k;
  std::vector<std::string> counts;
  for (const auto& line : lines) {
    if (line.rfind("sound name_", 0) == 0) counts.push_back(line.substr(11));
  }
  std::vector<std::string> want = {"1", "2", "3", "4", "5", "6", "7"};
  ASSERT_GE(counts.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(counts.end() - 7, counts.end()), want);

  auto again = answers(drive("jump 5 10\ntick 250\ntap a/a\ntick 45\ntap a/a\nget a\nget a/c\ntick 5\nget a\nget a/a\n"));
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[0]["frame"], 2);
  EXPECT_EQ(again[1]["frame"], 1) << "a counted object waits again";
  EXPECT_EQ(startFrame(again[2], again[3]), seven.cues()[0]) << "the count starts again from the first object";
}

// The present on the letters chooser opens once; a second tap changes nothing.
TEST(OneShotClips, APresentOpensOnceAndASecondTapChangesNothing) {
  auto lines = drive("jump 4 3\ntick 30\ntap //@Symbol361_2026/a\nget //@Symbol361_2026\n"
                     "tap //@Symbol361_2026/a\nget //@Symbol361_2026\ntick 10\nget //@Symbol361_2026\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 3u);
  for (const auto& g : got) {
    EXPECT_EQ(g["frame"], 2);
    EXPECT_EQ(g["playing"], false);
  }
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("get ", 0) == 0; });
  auto second = std::find_if(first + 1, lines.end(), [](const std::string& l) { return l.rfind("get ", 0) == 0; });
  EXPECT_EQ(second - first, 1) << "the second tap made something happen";
}

}  // namespace
