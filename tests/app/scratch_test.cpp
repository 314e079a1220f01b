#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text_field.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_mask.h"
#include "games/scratch/scratch_members.h"
#include "games/scratch/scratch_reveal.h"
#include "host/headless/driver.h"
#include "host/session.h"
#include "navigation/jump_buttons.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"
#include "tests/app/stage_pixels.h"

namespace {

using app_test::drive;
using engine::Point;
using games::kScratchMembers;
using nlohmann::json;

// The answers of the `get` commands, in order; no line may say that something failed.
std::vector<json> answers(const std::vector<std::string>& lines) {
  std::vector<json> out;
  for (const auto& line : lines) {
    EXPECT_NE(line.rfind("fail ", 0), 0u) << line;
    EXPECT_NE(line.rfind("error ", 0), 0u) << line;
    if (line.rfind("get ", 0) == 0) out.push_back(json::parse(line.substr(4)));
  }
  return out;
}

std::vector<std::string> traces(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.rfind("trace Number", 0) == 0) out.push_back(line.substr(6));
  }
  return out;
}

std::string at(Point clip) {
  return std::to_string(clip.x + games::scratch_art::kClipAt.x) + " " +
         std::to_string(clip.y + games::scratch_art::kClipAt.y);
}

std::string jumpTo(size_t k) {
  auto [scene, frame] = games::screenOf(k);
  return "jump " + std::to_string(int(scene)) + " " + std::to_string(frame) + "\ntick 2\n";
}

// A finger along a polyline in the clip's units, a move every few units, pressed at its start
// and lifted at its end.
std::string rub(const std::vector<Point>& line) {
  std::string s = "press " + at(line.front()) + "\n";
  for (size_t i = 1; i < line.size(); ++i) {
    double d = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    int steps = std::max(1, int(d / 8));
    for (int n = 1; n <= steps; ++n) {
      double t = double(n) / steps;
      s += "move " +
           at({line[i - 1].x + (line[i].x - line[i - 1].x) * t,
               line[i - 1].y + (line[i].y - line[i - 1].y) * t}) +
           "\n";
    }
  }
  return s + "release " + at(line.back()) + "\n";
}

constexpr const char* kState = "get ms\nget ms/mask1\nget ms/w\nget ms/MYstage\nget ms/b\n";

// The fonts the strokes are measured in come with the first session.
void startOnce() {
  static bool started = (drive("tick 1\n"), true);
  (void)started;
}

// The strokes of the k-th member's letter, in the clip's units.
std::vector<std::vector<Point>> strokesOf(size_t k) { return games::scratch_art::guideStrokes(kScratchMembers[k].item); }

// The same stroke as a hurried hand gives it: a point every few units, each a little to one side.
std::vector<Point> untidy(const std::vector<Point>& stroke) {
  std::vector<Point> out;
  int n = 0;
  for (size_t i = 1; i < stroke.size(); ++i) {
    double d = std::hypot(stroke[i].x - stroke[i - 1].x, stroke[i].y - stroke[i - 1].y);
    int steps = std::max(1, int(d / 16));
    for (int s = i == 1 ? 0 : 1; s <= steps; ++s, ++n) {
      double t = double(s) / steps;
      out.push_back({stroke[i - 1].x + (stroke[i].x - stroke[i - 1].x) * t + 18 * std::sin(n * 1.3),
                     stroke[i - 1].y + (stroke[i].y - stroke[i - 1].y) * t + 18 * std::cos(n * 0.9)});
    }
  }
  return out;
}

// Whether a scribble runs along a stroke anywhere: over 60 units of it within 30 units of a
// stroke and heading within 50 degrees of that stroke's way.
bool followsAStroke(const std::vector<Point>& scribble, const std::vector<std::vector<Point>>& strokes) {
  double along = 0;
  for (size_t i = 1; i < scribble.size(); ++i) {
    Point a = scribble[i - 1], b = scribble[i];
    double length = std::hypot(b.x - a.x, b.y - a.y);
    for (double d = 0; d < length; d += 4) {
      Point p{a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length};
      for (const auto& stroke : strokes) {
        for (size_t j = 1; j < stroke.size(); ++j) {
          Point q = stroke[j - 1], r = stroke[j];
          double sx = r.x - q.x, sy = r.y - q.y, s2 = sx * sx + sy * sy;
          if (s2 == 0) continue;
          double t = std::clamp(((p.x - q.x) * sx + (p.y - q.y) * sy) / s2, 0.0, 1.0);
          if (std::hypot(p.x - q.x - t * sx, p.y - q.y - t * sy) > 30) continue;
          double cosine = std::abs(((b.x - a.x) * sx + (b.y - a.y) * sy) / (length * std::sqrt(s2)));
          if (cosine > std::cos(50 * 3.14159265 / 180)) along += 4;
        }
      }
    }
  }
  return along > 60;
}

// Back and forth across the whole card, the way a hand scribbles without looking at the letter:
// pressed on one of the letter's strokes, seven sweeps 8 units apart cross it there and run on
// across the card, crossing every stroke in their way and following none. The place and the way
// are the first, from the middle of the first stroke and across it on, where they follow none.
// Where every sweep across the whole card runs along some curve (the numerals' loops), the
// sweeps reach 130 units either side of the stroke, well past its band.
std::vector<Point> zigzagAcrossTheCard(const std::vector<std::vector<Point>>& strokes) {
  const auto& card = games::kCoverRect;
  for (double reachAtMost : {1e9, 130.0})
  for (const auto& first : strokes)
  for (double share : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9}) {
    double total = 0;
    for (size_t i = 1; i < first.size(); ++i) total += std::hypot(first[i].x - first[i - 1].x, first[i].y - first[i - 1].y);
    double want = share * total;
    size_t i = 1;
    double seg = 0;
    for (; i < first.size(); ++i) {
      seg = std::hypot(first[i].x - first[i - 1].x, first[i].y - first[i - 1].y);
      if (want <= seg || i + 1 == first.size()) break;
      want -= seg;
    }
    const Point a = first[i - 1], b = first[i];
    const Point along{(b.x - a.x) / seg, (b.y - a.y) / seg};
    const Point at{a.x + along.x * want, a.y + along.y * want};
    for (int turn = -1; turn < 8; ++turn) {
    const double angle = turn * 3.14159265 / 8;
    const Point across = turn < 0 ? Point{-along.y, along.x} : Point{std::cos(angle), std::sin(angle)};
    const Point way{across.y, -across.x};
    // Out from `from` along `dir` to the card's edge, 10 units inside it.
    auto edge = [&](Point from, Point dir) {
      double reach = reachAtMost;
      if (dir.x > 1e-9) reach = std::min(reach, (card.x + card.width - 10 - from.x) / dir.x);
      if (dir.x < -1e-9) reach = std::min(reach, (card.x + 10 - from.x) / dir.x);
      if (dir.y > 1e-9) reach = std::min(reach, (card.y + card.height - 10 - from.y) / dir.y);
      if (dir.y < -1e-9) reach = std::min(reach, (card.y + 10 - from.y) / dir.y);
      return Point{from.x + dir.x * reach, from.y + dir.y * reach};
    };
    std::vector<Point> out{at};
    for (int n = 0; n < 7; ++n) {
      Point through{at.x + way.x * 8 * (n - 3), at.y + way.y * 8 * (n - 3)};
      Point dir = n % 2 ? across : Point{-across.x, -across.y};
      out.push_back(edge(through, dir));
    }
    if (!followsAStroke(out, strokes)) return out;
    }
  }
  return {};
}

TEST(Scratch, TheLetterARevealsOnceItsStrokesAreTracedAndTheRewardFollows) {
  startOnce();
  const auto strokes = strokesOf(0);
  ASSERT_EQ(strokes.size(), 2u);
  const std::vector<Point> firstHalf(strokes[0].begin(), strokes[0].begin() + 3);
  const std::vector<Point> rest(strokes[0].begin() + 2, strokes[0].end());
  std::string script = jumpTo(0) + "press 960 520\nrelease 960 520\n" + rub(firstHalf) + kState + rub(rest) + kState + "tick 52\nget ms/b\ntick 1\nget ms/b\n";
  auto lines = drive(script);
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 12u);
  auto counted = traces(lines);
  ASSERT_GE(counted.size(), 2u);
  EXPECT_EQ(counted[0], "Number Of Squer= " + std::to_string(got[0]["Array_squer"].size()));

  const json& before = got[0];  // the top of the bowl is not the whole letter
  EXPECT_EQ(before["class"], "ms_a_638");
  EXPECT_LE(before["Array_squer"].size(), 17u);
  EXPECT_LE(before["Percentag"], 100);
  EXPECT_EQ(before["doDraw"], false);
  EXPECT_TRUE(got[1]["visible"] && got[2]["visible"] && got[3]["visible"]);
  EXPECT_EQ(got[4]["frame"], 1);

  const json& after = got[5];  // the rest of the bowl: a's few cells are crossed
  EXPECT_GT(after["Percentag"], 100);
  EXPECT_EQ(after["Array_squer"], json::array());
  EXPECT_FALSE(got[6]["visible"]);  // the cover
  EXPECT_FALSE(got[7]["visible"]);  // the hint
  EXPECT_FALSE(got[8]["visible"]);  // the input surface
  EXPECT_EQ(got[9]["frame"], 2);
  EXPECT_FALSE(got[9]["playing"]);
  EXPECT_EQ(got[10]["frame"], 2);
  EXPECT_EQ(got[11]["frame"], 3);
  EXPECT_TRUE(got[11]["playing"]);
}

// Scribbling across the card crosses the letter here and there, and only those crossings count:
// each sweep over a stroke counts the cells of the letter's path where it crosses, not every cell
// of the band it passes, so that on no letter or numeral, the narrow i, j, l and 1 among them,
// does the scribble uncover it, though it did count.
TEST(Scratch, AZigzagAcrossTheCardDoesNotReveal) {
  startOnce();
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto& member = kScratchMembers[k];
    SCOPED_TRACE(member.cells.member);
    const auto scribble = zigzagAcrossTheCard(strokesOf(k));
    if (scribble.empty()) {
      ADD_FAILURE() << "no place for a scribble that follows no stroke";
      continue;
    }
    // Lifted beside the letter, the scribble is judged by a tap back on it.
    const std::string tap = "press " + at(scribble.front()) + "\nrelease " + at(scribble.front()) + "\n";
    auto lines = drive(jumpTo(k) + rub(scribble) + tap + kState);
    auto got = answers(lines);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_FALSE(got[0]["Array_squer"].empty());
    EXPECT_LE(int(got[0]["Array_squer"].size()), member.cells.cellsToReveal);
    EXPECT_TRUE(got[1]["visible"]);
    ASSERT_FALSE(traces(lines).empty());
    EXPECT_EQ(traces(lines).back(), "Number Of Squer= " + std::to_string(got[0]["Array_squer"].size()));
  }
}

// A press beside the letter is no stroke, and a finger that leaves the letter mid-stroke counts
// nothing until it is back on it; back on it, it counts on without a new press.
TEST(Scratch, OnlyRubbingAlongTheLetterCounts) {
  startOnce();
  const auto strokes = strokesOf(0);
  const Point beside{130, 60};  // the card's corner, away from every stroke
  const std::vector<Point>& bowl = strokes[0];
  const Point start = bowl[0], next = bowl[1];
  auto lines = drive(jumpTo(0) + "press " + at(beside) + "\nmove " + at({beside.x + 20, beside.y}) + "\nget ms\n" +
                     "release " + at(beside) + "\npress " + at(start) + "\nmove " + at(next) + "\nget ms\n" +
                     "move " + at(beside) + "\nmove " + at({beside.x + 30, beside.y + 10}) + "\nget ms\n" +
                     "move " + at(bowl[2]) + "\nmove " + at(bowl[3]) + "\nget ms\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0]["doDraw"], false);
  EXPECT_EQ(got[0]["Array_squer"], json::array());
  EXPECT_EQ(got[1]["doDraw"], true);
  const auto onTheLetter = got[1]["Array_squer"];
  EXPECT_FALSE(onTheLetter.empty());
  EXPECT_EQ(got[2]["resumeDrawing"], true);
  EXPECT_EQ(got[2]["Array_squer"], onTheLetter);
  EXPECT_EQ(got[3]["resumeDrawing"], false);
  EXPECT_GT(got[3]["Array_squer"].size(), onTheLetter.size());
}

// The start badge of the stroke to write next pulses, the others rest: the first as the screen
// opens, the next after each stroke is lifted, and the first again once the letter is done.
TEST(Scratch, TheNextStrokesStartBadgePulses) {
  startOnce();
  const auto strokes = strokesOf(0);
  ASSERT_EQ(strokes.size(), 2u);
  const std::string badges = "tick 5\nget ms/mask1/stroke1\nget ms/mask1/stroke2\n";
  const std::vector<Point> start(strokes[0].begin(), strokes[0].begin() + 2);
  auto got = answers(drive(jumpTo(0) + badges + rub(start) + badges + rub({strokes[1][0], strokes[1][1]}) + badges));
  ASSERT_EQ(got.size(), 6u);
  for (size_t n = 0; n < got.size(); ++n) {
    SCOPED_TRACE(got[n]["name"]);
    const bool next = n % 2 == (n / 2) % 2;
    EXPECT_EQ(got[n]["playing"], next);
    EXPECT_EQ(got[n]["frame"] == 1, !next);
  }
}

// While a finger writes, the hint's hand and the start badges hold still; lifted, the hand plays
// on and the next stroke's badge pulses.
TEST(Scratch, TheGuidesHoldStillUnderAWritingFinger) {
  startOnce();
  const auto strokes = strokesOf(0);
  const std::string guides = "tick 4\nget ms/w\nget ms/mask1/stroke1\nget ms/mask1/stroke2\n";
  std::string writing = "press " + at(strokes[0][0]) + "\nmove " + at(strokes[0][1]) + "\n";
  auto got = answers(drive(jumpTo(0) + guides + writing + guides + "release " + at(strokes[0][1]) + "\n" + guides));
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0]["playing"], true);  // as the screen opens
  EXPECT_EQ(got[1]["playing"], true);
  EXPECT_EQ(got[3]["playing"], false);  // under the finger
  EXPECT_EQ(got[4]["playing"], false);
  EXPECT_EQ(got[5]["playing"], false);
  EXPECT_EQ(got[6]["playing"], true);  // lifted
  EXPECT_EQ(got[7]["playing"], false);
  EXPECT_EQ(got[8]["playing"], true);
}

// Wandering off the letter between its strokes, and in the middle of one, loses nothing: the
// whole letter still reveals.
TEST(Scratch, ATraceThatWandersOffAndComesBackKeepsCounting) {
  startOnce();
  for (size_t k : {size_t(0), size_t(6), size_t(27)}) {
    SCOPED_TRACE(kScratchMembers[k].cells.member);
    std::string script = jumpTo(k);
    for (const auto& stroke : strokesOf(k)) {
      std::vector<Point> wandering = untidy(stroke);
      wandering.insert(wandering.begin() + long(wandering.size() / 2), {Point{110, 10}, Point{690, 10}});
      script += rub(wandering);
    }
    auto got = answers(drive(script + kState));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_FALSE(got[1]["visible"]);
  }
}

TEST(Scratch, TheRewardAnswersATapOnlyOnceUnlockedAndPlaysAgainFromFrameThree) {
  startOnce();
  std::string traced;
  for (const auto& stroke : strokesOf(0)) traced += rub(stroke);
  std::string locked = jumpTo(0) + "get ms/b\n";
  // A reward still locked takes no tap: the input surface lies over it, and it stays on frame 1.
  auto lockedLines = drive(locked + "press 640 400\nrelease 640 400\nget ms/b\n");
  auto lockedGot = answers(lockedLines);
  ASSERT_EQ(lockedGot.size(), 2u);
  EXPECT_EQ(lockedGot[1]["frame"], 1);

  auto lines = drive(jumpTo(0) + traced + "tick 130\nget ms/b\ntap ms/b/a\nget ms/b\nstate\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["frame"], 2);  // played once by itself, back at rest
  EXPECT_EQ(got[1]["frame"], 3);
  EXPECT_TRUE(got[1]["playing"]);
  // The tap stopped every sound, then the reward's own voice started again.
  bool stopped = false;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == "stopsounds" && lines[i + 1] == "sound found_a") stopped = true;
  }
  EXPECT_TRUE(stopped);
}

// Every screen of the two lessons reveals when its letter or numeral is traced along its strokes,
// one stroke at a time and a little untidily, and the reward plays.
TEST(Scratch, EveryScreenRevealsWhenItsStrokesAreTraced) {
  startOnce();
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto& member = kScratchMembers[k];
    SCOPED_TRACE(member.cells.member);
    std::string script = jumpTo(k);
    for (const auto& stroke : strokesOf(k)) script += rub(untidy(stroke));
    script += kState + std::string("tick 60\nget ms/b\n");
    auto lines = drive(script);
    auto got = answers(lines);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0]["class"], member.cells.member);
    EXPECT_FALSE(got[1]["visible"]) << "the cover stays on after " << traces(lines).back() << ", "
                                    << member.cells.cellsToReveal + 1 << " needed";
    EXPECT_FALSE(got[3]["visible"]);
    EXPECT_EQ(got[4]["class"], member.reward.className);
    EXPECT_EQ(got[4]["totalFrames"], member.reward.lastFrame);
    EXPECT_GE(got[5]["frame"], 2);
  }
}

// On every screen but the last of its lesson, the arrow to the next letter or numeral takes a
// tap and leads there: as the screen opens, once the letter is revealed, and once its reward has
// played.
TEST(Scratch, TheNextArrowLeadsOnBeforeAndAfterTheReveal) {
  startOnce();
  int arrows = 0;
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    auto [scene, frame] = games::screenOf(k);
    if (frame == app::scene(scene).length) continue;
    SCOPED_TRACE(kScratchMembers[k].cells.member);
    std::string next = "tap //@" + navigation::buttonTo(scene, frame + 1).className + "\nstate\n";
    std::string reveal;
    for (const auto& stroke : games::scratch_art::guideStrokes(kScratchMembers[k].item))
      reveal += rub(stroke);
    for (const std::string& before :
         {std::string(), reveal + "get ms/mask1\n", reveal + "tick 200\nget ms/mask1\n"}) {
      auto lines = drive(jumpTo(k) + before + next);
      ASSERT_FALSE(lines.empty());
      ASSERT_EQ(lines.back().rfind("state ", 0), 0u) << lines.back();
      json state = json::parse(lines.back().substr(6));
      EXPECT_EQ(state["scene"], app::nameOf(scene));
      EXPECT_EQ(state["frame"], frame + 1);
      auto got = answers(lines);
      if (!got.empty()) {
        EXPECT_FALSE(got[0]["visible"]) << "the letter was not revealed";
      }
    }
    ++arrows;
  }
  EXPECT_EQ(arrows, 34);
}

// Bad input from the pointer: far off the stage, huge, a release with no press, a press with no
// move, thousands of moves in one tick. Nothing fails, and leaving mid-stroke starts afresh.
TEST(Scratch, PointerAbuseNeitherFailsNorBreaksTheMask) {
  startOnce();
  std::string script = jumpTo(0) + "release 640 360\npress 640 360\nrelease 640 360\n";
  script +=
      "press 640 360\nmove 99999999 -99999999\nmove -5 -5\nmove 999999999999 3\nmove 700 400\nrelease 700 "
      "400\n";
  script += "press " + at(strokesOf(0)[0][0]) + "\n";
  for (int i = 0; i < 3000; ++i)
    script += "move " + std::to_string(400 + i % 300) + " " + std::to_string(200 + (i * 7) % 300) + "\n";
  script += "get ms\njump 6 5\ntick 2\njump 6 4\ntick 2\nget ms\n";
  auto lines = drive(script);
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["doDraw"], true);
  EXPECT_FALSE(got[0]["Array_squer"].empty());
  EXPECT_EQ(got[1]["doDraw"], false);
  EXPECT_EQ(got[1]["Array_squer"], json::array());
  EXPECT_EQ(traces(lines).front(), "Number Of Squer= 0");
}

// A release away from the surface is not seen: the stroke waits, and moves back over the surface
// go on drawing and counting without a press.
TEST(Scratch, AReleaseOffTheSurfaceLeavesTheStrokeOn) {
  startOnce();
  const std::vector<Point> stem = strokesOf(0)[1];
  const Point top = stem[0], low = stem[1];
  const Point off{1000, top.y};  // past the card, on the stage
  auto lines = drive(jumpTo(0) + "press " + at(top) + "\nmove " + at({top.x, top.y + 30}) + "\nmove " + at(off) +
                     "\nrelease " + at(off) + "\nget ms\nmove " + at({off.x, low.y}) + "\nmove " + at(low) +
                     "\nmove " + at({low.x, low.y - 40}) + "\nget ms\nrelease " + at(low) + "\nget ms\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]["doDraw"], true);
  EXPECT_EQ(got[0]["resumeDrawing"], true);
  const auto before = got[0]["Array_squer"];
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(got[1]["resumeDrawing"], false);
  EXPECT_GT(got[1]["Array_squer"].size(), before.size());
  EXPECT_EQ(got[2]["doDraw"], false);
  EXPECT_EQ(traces(lines),
            std::vector<std::string>{"Number Of Squer= " + std::to_string(got[1]["Array_squer"].size())});
}

// Leaving the letter mid-stroke and coming back elsewhere on it draws nothing across the gap; the
// brush uncovers where it went, and 100 units across.
TEST(Scratch, ComingBackElsewhereDrawsNoLineAcrossTheGap) {
  startOnce();
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  session.root().gotoAndStop(4, "Scene 6");
  session.runtime().tick();
  session.runtime().tick();
  engine::Stage& stage = session.stage();
  const Point clip = games::scratch_art::kClipAt;
  auto onStage = [&](Point p) { return Point{p.x + clip.x, p.y + clip.y}; };
  const auto strokes = strokesOf(0);
  const Point a = strokes[0][0], b = strokes[0][1];
  const Point c = strokes[1][1], d = strokes[1][2];
  stage.pointerDown(onStage(a));
  stage.pointerMove(onStage(b));
  stage.pointerMove(onStage({b.x, -300}));  // off the letter and the card
  stage.pointerMove(onStage({c.x, -300}));
  stage.pointerMove(onStage(c));  // back, on another stroke
  stage.pointerMove(onStage(d));
  stage.pointerUp(onStage(d));
  auto& ms = session.root().child<games::ScratchRevealClip>("ms");
  const engine::BitmapData& mask = *ms.mask()->erasableBitmap();
  auto alphaAt = [&](Point p) { return mask.alphaAt(int(p.x), int(p.y)); };
  auto between = [](Point p, Point q, double t) { return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; };
  EXPECT_EQ(alphaAt(between(a, b, 0.5)), 0);  // along the first stroke
  EXPECT_EQ(alphaAt(between(c, d, 0.5)), 0);  // along the second
  EXPECT_EQ(alphaAt(between(b, c, 0.5)), 255);  // the gap stays covered
  for (const auto& line : log.lines) EXPECT_NE(line.rfind("fail ", 0), 0u) << line;
}

// The input surface and the cover lie along the letter's strokes, as wide as the band: the
// middle of every stroke takes the pointer, a point well beside the band does not. The cells
// counted are those the writing path passes through, and every letter's path passes through
// more distinct cells of its grid than its member needs.
TEST(ScratchMembers, TheCoverAndTheSurfaceAreTheStrokeBand) {
  startOnce();
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  const Point clip = games::scratch_art::kClipAt;
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto& cells = kScratchMembers[k].cells;
    SCOPED_TRACE(cells.member);
    auto [scene, frame] = games::screenOf(k);
    session.root().gotoAndStop(frame, app::nameOf(scene));
    session.runtime().tick();
    session.runtime().tick();
    auto& ms = session.root().child<games::ScratchRevealClip>("ms");
    const engine::DisplayObject& surface = ms.child("MYstage");
    const auto strokes = strokesOf(k);
    for (const auto& stroke : strokes) {
      for (Point p : stroke) EXPECT_TRUE(surface.hitTestPoint({p.x + clip.x, p.y + clip.y}));
    }
    int offTheBand = 0;
    const auto& cover = games::kCoverRect;
    for (double y = cover.y + 1; y < cover.y + cover.height; y += 4) {
      for (double x = cover.x + 1; x < cover.x + cover.width; x += 4) {
        bool hit = surface.hitTestPoint({x + clip.x, y + clip.y});
        double nearest = 1e9;
        for (const auto& stroke : strokes) {
          for (size_t i = 1; i < stroke.size(); ++i) {
            Point p = stroke[i - 1], q = stroke[i];
            double dx = q.x - p.x, dy = q.y - p.y, len = dx * dx + dy * dy;
            double t = len > 0 ? std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len, 0.0, 1.0) : 0;
            nearest = std::min(nearest, std::hypot(x - p.x - t * dx, y - p.y - t * dy));
          }
        }
        if (nearest > games::scratch_art::kStrokeBandWidth / 2 + 2) offTheBand += hit;
      }
    }
    EXPECT_EQ(offTheBand, 0);
    std::set<int> alongThePath;
    for (const auto& stroke : strokes) {
      for (size_t i = 1; i < stroke.size(); ++i) {
        Point p = stroke[i - 1], q = stroke[i];
        double length = std::hypot(q.x - p.x, q.y - p.y);
        for (double d = 0; d <= length; d += 1) {
          Point on{p.x + (q.x - p.x) * d / length, p.y + (q.y - p.y) * d / length};
          alongThePath.insert(int(on.y / cells.cellHeight) * 10 + int(on.x / cells.cellWidth));
        }
      }
    }
    EXPECT_GT(int(alongThePath.size()), cells.cellsToReveal);
  }
}

// Nothing of the letter or of its shadow on the card shows before it is uncovered: on every
// screen the stage looks the same with the card's letter taken away.
TEST(ScratchMembers, TheCoverHidesAllOfTheLetter) {
  startOnce();
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    SCOPED_TRACE(kScratchMembers[k].cells.member);
    auto [scene, frame] = games::screenOf(k);
    session.root().gotoAndStop(frame, app::nameOf(scene));
    session.runtime().tick();
    session.runtime().tick();
    auto& ms = session.root().child<games::ScratchRevealClip>("ms");
    auto* card = dynamic_cast<engine::Container*>(ms.children().front().get());
    ASSERT_NE(card, nullptr);
    std::vector<engine::DisplayObject*> letters;
    for (const auto& child : card->children()) {
      if (dynamic_cast<engine::TextField*>(child.get())) letters.push_back(child.get());
    }
    ASSERT_EQ(letters.size(), 2u);  // the letter and its shadow
    const auto shown = app_test::stagePixels(session);
    for (auto* letter : letters) letter->setVisible(false);
    const auto without = app_test::stagePixels(session);
    for (auto* letter : letters) letter->setVisible(true);
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != without[i];
    EXPECT_EQ(differing, 0u);
  }
}

// A recorded path of a few hundred moves with pauses off the surface: the mask each move stamps
// equals the mask rebuilt from the whole path.
TEST(ScratchMask, StampingEachMoveEqualsRebuildingFromThePath) {
  using games::ScratchMask;
  ScratchMask stamped(ScratchMask::Update::Incremental), rebuilt(ScratchMask::Update::FullRebuild);
  for (ScratchMask* m : {&stamped, &rebuilt}) m->initEraser(100, {400, 400});
  double x = 400, y = 400;
  for (int n = 0; n < 300; ++n) {
    if (n % 60 == 59) {  // the finger leaves the surface and comes back elsewhere
      x = std::fmod(x * 1.7 + 130, 800);
      y = std::fmod(y * 1.3 + 290, 800);
      for (ScratchMask* m : {&stamped, &rebuilt}) m->liftPen({x, y});
      continue;
    }
    x += 23 * std::sin(n * 0.37);
    y += 19 * std::cos(n * 0.23);
    for (ScratchMask* m : {&stamped, &rebuilt}) m->lineTo({x, y});
  }
  const auto& a = *stamped.erasableBitmap();
  const auto& b = *rebuilt.erasableBitmap();
  int cleared = 0;
  for (int py = 0; py < ScratchMask::kSide; ++py) {
    for (int px = 0; px < ScratchMask::kSide; ++px) {
      ASSERT_LE(std::abs(int(a.alphaAt(px, py)) - int(b.alphaAt(px, py))), 1) << "at " << px << "," << py;
      cleared += b.alphaAt(px, py) == 0;
    }
  }
  EXPECT_GT(cleared, 30000);
  EXPECT_LT(cleared, ScratchMask::kSide * ScratchMask::kSide);
}

TEST(ScratchMembers, TheCellRuleCountsDistinctIndexesInsideTheCover) {
  using games::distinctCells;
  // 20-unit columns run past ten: column 10 of row 0 is index 10, column 0 of row 1.
  EXPECT_EQ(distinctCells({0, 0, 220, 40}, 20, 40), 11);
  EXPECT_EQ(distinctCells({0, 0, 220, 80}, 20, 40), 21);
  // Edges on the grid lines hold no cell beyond them; an edge inside a cell holds that cell.
  EXPECT_EQ(distinctCells({40, 40, 80, 40}, 40, 40), 2);
  EXPECT_EQ(distinctCells({30, 40, 80, 40}, 40, 40), 3);
  EXPECT_FALSE(games::revealable({"tiny", 40, 40, 5}, {0, 0, 80, 80}));
  EXPECT_TRUE(games::revealable({"fits", 40, 40, 3}, {0, 0, 80, 80}));
  for (const auto& member : kScratchMembers)
    EXPECT_TRUE(games::revealable(member.cells)) << member.cells.member;
}

}  // namespace
