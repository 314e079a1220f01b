#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_mask.h"
#include "games/scratch/scratch_members.h"
#include "games/scratch/scratch_reveal.h"
#include "host/headless/driver.h"
#include "host/session.h"
#include "navigation/jump_buttons.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"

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

TEST(Scratch, TheLetterAScreenRevealsAtEighteenCellsAndTheRewardFollows) {
  startOnce();
  // Seventeen cells of the 40-unit grid: fifteen along row 7, then two in row 8.
  std::vector<Point> line;
  for (double x = 130; x <= 690; x += 20) line.push_back({x, 300});
  line.push_back({690, 340});
  line.push_back({650, 340});
  std::string script = jumpTo(0) + "press 960 520\nrelease 960 520\n" + rub(line) + kState +
                       "press 850 340\nmove 850 340\nrelease 850 340\n" + kState +
                       "tick 52\nget ms/b\ntick 1\nget ms/b\n";
  auto lines = drive(script);
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(traces(lines),
            (std::vector<std::string>{"Number Of Squer= 0", "Number Of Squer= 17", "Number Of Squer= 18"}));

  const json& before = got[0];
  EXPECT_EQ(before["class"], "ms_a_638");
  EXPECT_EQ(before["Array_squer"],
            json({73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 96, 97}));
  EXPECT_EQ(before["Percentag"], 100);
  EXPECT_EQ(before["doDraw"], false);
  EXPECT_TRUE(got[1]["visible"] && got[2]["visible"] && got[3]["visible"]);
  EXPECT_EQ(got[4]["frame"], 1);

  const json& after = got[5];
  EXPECT_EQ(after["Percentag"], 105);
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

TEST(Scratch, TheRewardAnswersATapOnlyOnceUnlockedAndPlaysAgainFromFrameThree) {
  startOnce();
  // Every cell of row 7 and 8 of the letter a's grid: plenty to reveal.
  std::vector<Point> zigzag;
  for (double x = 130; x <= 690; x += 20) zigzag.push_back({x, 300});
  for (double x = 690; x >= 130; x -= 20) zigzag.push_back({x, 340});
  std::string locked = jumpTo(0) + "get ms/b\n";
  // A reward still locked takes no tap: the input surface lies over it, and it stays on frame 1.
  auto lockedLines = drive(locked + "press 640 400\nrelease 640 400\nget ms/b\n");
  auto lockedGot = answers(lockedLines);
  ASSERT_EQ(lockedGot.size(), 2u);
  EXPECT_EQ(lockedGot[1]["frame"], 1);

  auto lines = drive(jumpTo(0) + rub(zigzag) + "tick 130\nget ms/b\ntap ms/b/a\nget ms/b\nstate\n");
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
// one stroke at a time, and the reward plays; the cells the strokes cross are more than the
// member needs, as the grid rule gives them.
TEST(Scratch, EveryScreenRevealsWhenItsStrokesAreTraced) {
  startOnce();
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto& member = kScratchMembers[k];
    SCOPED_TRACE(member.cells.member);
    std::string script = jumpTo(k);
    for (const auto& stroke : games::scratch_art::guideStrokes(member.item)) script += rub(stroke);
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
  script += "press 400 200\n";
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
  auto lines = drive(jumpTo(0) + "press 640 300\nmove 660 300\nmove 1100 300\nrelease 1100 300\nget ms\n" +
                     "move 1100 200\nmove 900 200\nmove 860 200\nget ms\nrelease 860 200\nget ms\n");
  auto got = answers(lines);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]["doDraw"], true);
  EXPECT_EQ(got[0]["resumeDrawing"], true);
  EXPECT_EQ(got[0]["Array_squer"], json({80}));  // (400, 300) and (420, 300) in the clip: one cell
  EXPECT_EQ(got[1]["resumeDrawing"], false);
  EXPECT_EQ(got[1]["Array_squer"],
            json({65, 66, 80}));  // back over the surface at (660, 200), on to (620, 200)
  EXPECT_EQ(got[2]["doDraw"], false);
  EXPECT_EQ(traces(lines), std::vector<std::string>{"Number Of Squer= 3"});
}

// Leaving the surface mid-stroke and coming back elsewhere draws nothing across the gap; the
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
  stage.pointerDown(onStage({200, 100}));
  stage.pointerMove(onStage({300, 100}));
  stage.pointerMove(onStage({300, -200}));  // off the surface
  stage.pointerMove(onStage({600, -200}));
  stage.pointerMove(onStage({600, 100}));  // back, far along
  stage.pointerMove(onStage({600, 300}));
  stage.pointerUp(onStage({600, 300}));
  auto& ms = session.root().child<games::ScratchRevealClip>("ms");
  const engine::BitmapData& mask = *ms.mask()->erasableBitmap();
  EXPECT_EQ(mask.alphaAt(250, 100), 0);    // along the first stroke
  EXPECT_EQ(mask.alphaAt(250, 145), 0);    // half the brush's width beside it
  EXPECT_EQ(mask.alphaAt(250, 160), 255);  // beyond it
  EXPECT_EQ(mask.alphaAt(600, 200), 0);    // along the second
  EXPECT_EQ(mask.alphaAt(450, 100), 255);  // the gap stays covered
  EXPECT_EQ(mask.alphaAt(450, 30), 255);
  for (const auto& line : log.lines) EXPECT_NE(line.rfind("fail ", 0), 0u) << line;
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
