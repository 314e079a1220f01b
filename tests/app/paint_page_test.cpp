#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/stage.h"
#include "games/paint/paint_page.h"
#include "games/paint/paint_pens.h"
#include "host/session.h"
#include "navigation/navigation.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"

namespace {

using engine::EventType;
using engine::Point;
using games::paint::PaintPage;
using games::paint::PaintRegion;

constexpr double kFingerRadius = 28;  // a child's fingertip is about 60 units across

class Paint : public ::testing::Test {
 protected:
  Paint() : session_(host::Options{}, log_, platform_) {}

  // The k-th item screen (from 0) of the colouring chooser, as its button leads there.
  void open(int k) {
    session_.runtime().stopAllSounds();
    session_.root().gotoAndStop(3 + k, "Scene 10");
    session_.runtime().tick();
  }
  PaintPage& page() { return session_.root().child<PaintPage>("paint"); }
  PaintRegion& region(int k) { return page().child<PaintRegion>("M" + std::to_string(k)); }
  engine::Stage& stage() { return session_.stage(); }

  // Where a fingertip pressed on the object lands on it, wholly on it or on lines drawn inside
  // it; nullopt when it fits nowhere.
  std::optional<Point> fingerPoint(const engine::DisplayObject& object) {
    const engine::DisplayObject* lines = page().findChild("black");
    engine::Rect box = object.boundsIn(nullptr);
    for (double y = box.top + kFingerRadius; y <= box.bottom - kFingerRadius; y += 8) {
      for (double x = box.left + kFingerRadius; x <= box.right - kFingerRadius; x += 8) {
        if (stage().targetAt({x, y}) != &object) continue;
        bool fits = true;
        for (int i = 0; i < 12 && fits; ++i) {
          double a = i * std::numbers::pi / 6;
          auto* under = stage().targetAt({x + kFingerRadius * std::cos(a), y + kFingerRadius * std::sin(a)});
          fits = under == &object || under == lines;
        }
        if (fits) return Point{x, y};
      }
    }
    return std::nullopt;
  }
  Point at(int k) {
    auto p = fingerPoint(region(k));
    if (!p) ADD_FAILURE() << "no room for a finger in M" << k;
    return p.value_or(Point{});
  }

  void tapAt(Point p) {
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  void tap(const std::string& name) { tapAt(page().child(name).localToGlobal({0, 0})); }

  std::vector<std::string> strokeNames() {
    std::vector<std::string> names;
    for (const auto& stroke : page().strokes) names.push_back(stroke->name());
    return names;
  }
  size_t mark() const { return log_.lines.size(); }
  std::vector<std::string> linesSince(size_t from) const {
    return {log_.lines.begin() + long(from), log_.lines.end()};
  }
  long fails() const {
    return std::count_if(log_.lines.begin(), log_.lines.end(), [](const auto& l) { return l.rfind("fail", 0) == 0; });
  }
  // The colour of the strokes at a stage point, as the page's raster holds it.
  uint32_t inkAt(Point stagePoint) {
    Point local = page().child("ink").globalToLocal(stagePoint);
    return page().ink().pixel(int(local.x), int(local.y));
  }
  // Over a grid across the ink, where region k is the topmost hit with room round the point,
  // the ink is the region's colour in `filled` at full opacity, or none at all.
  void expectInk(const std::map<int, uint32_t>& filled) {
    engine::Rect box = page().child("ink").boundsIn(nullptr);
    long wrong = 0;
    std::string first;
    for (double y = box.top + 4; y < box.bottom - 4; y += 5) {
      for (double x = box.left + 4; x < box.right - 4; x += 5) {
        const engine::DisplayObject* hit = stage().targetAt({x, y});
        const auto* r = dynamic_cast<const PaintRegion*>(hit);
        if (!r) continue;
        bool inside = true;
        for (Point d : {Point{3, 0}, Point{-3, 0}, Point{0, 3}, Point{0, -3}}) inside = inside && stage().targetAt({x + d.x, y + d.y}) == hit;
        if (!inside) continue;
        auto it = filled.find(std::stoi(r->name().substr(1)));
        const uint32_t want = it == filled.end() ? 0u : 0xFF000000u | it->second;
        if (inkAt({x, y}) == want) continue;
        if (wrong++ == 0) first = r->name() + " at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_EQ(wrong, 0) << "first: " << first;
  }
  size_t segments(const engine::Shape& stroke) {
    size_t n = 0;
    for (const auto& path : stroke.graphics().paths()) {
      if (path.stroke) n += size_t(std::count_if(path.commands.begin(), path.commands.end(), [](const auto& c) {
        return c.kind == engine::PathCommand::Kind::Line;
      }));
    }
    return n;
  }

  app_test::RecordedLines log_;
  app_test::NoPlatform platform_;
  host::Session session_;
};

class EveryPage : public Paint, public ::testing::WithParamInterface<int> {};

// Each item screen shows a page of the one kind, set up as it arrives, with all its art, a
// picture of the chooser's item, regions a finger fits in that all take strokes, and pens a
// finger can press.
TEST_P(EveryPage, SetsUpAPageWhoseRegionsAndPensAFingerFits) {
  const int k = GetParam();
  open(k);
  PaintPage& p = page();
  EXPECT_EQ(p.className(), "paint2_1288");
  EXPECT_EQ(p.currentFrame(), 2);
  EXPECT_FALSE(p.playing());
  EXPECT_TRUE(p.strokes.empty());
  EXPECT_FALSE(p.penDown);
  EXPECT_EQ(p.lineSize, 12);
  EXPECT_EQ(p.currentColor, 0x0066FFu);
  EXPECT_EQ(p.chosenPen, 0);
  EXPECT_EQ(p.activeRegion.lock().get(), &region(1));
  EXPECT_EQ(p.x(), 0);
  EXPECT_EQ(p.scaleX(), 1);
  for (const char* name : {"black", "Retreat", "Clear_page", "ms", "ms2", "ms3"}) {
    EXPECT_NE(p.findChild(name), nullptr) << name;
  }
  // Pens: each at least 96 units on its short side, all that wide pressable.
  for (int pen = 1; pen <= games::paint::kPenCount; ++pen) {
    auto& clip = p.child("pen_" + std::to_string(pen));
    engine::Rect own = clip.localBounds();
    EXPECT_GE(std::min(own.width(), own.height()), 96) << "pen_" << pen;
    EXPECT_EQ(stage().targetAt(clip.localToGlobal({0, 0})), &clip) << "pen_" << pen;
    EXPECT_TRUE(clip.hasEventListener(EventType::MouseDown, games::paint::kPens[size_t(pen - 1)].handler));
  }
  // The corners keep navigation's buttons: nothing of the page under home or back.
  for (Point corner : {navigation::kHomeCorner, navigation::kBackCorner}) {
    engine::DisplayObject* hit = stage().targetAt(corner);
    for (; hit && hit != &p; hit = hit->parent()) {
    }
    EXPECT_EQ(hit, nullptr) << corner.x << "," << corner.y;
  }
  for (int r = 1; r <= games::paint::kRegionCount; ++r) {
    SCOPED_TRACE("M" + std::to_string(r));
    Point point = at(r);
    stage().pointerDown(point);
    stage().pointerMove(point);
    stage().pointerUp(point);
    ASSERT_FALSE(p.strokes.empty());
    EXPECT_EQ(p.strokes.back()->name(), "M" + std::to_string(r));
    EXPECT_EQ(p.strokes.back()->parent(), &region(r));
    EXPECT_EQ(&region(r).childAt(region(r).numChildren() - 1), p.strokes.back().get());
    EXPECT_EQ(inkAt(point) & 0xFFFFFF, 0x0066FFu);
  }
  EXPECT_EQ(p.strokes.size(), size_t(games::paint::kRegionCount));
  nlohmann::json fields;
  p.describeFields(fields);
  EXPECT_EQ(fields["Array_list"][2], "M3");
  EXPECT_EQ(fields["currentColor"], "#0066FF");
  EXPECT_EQ(fails(), 0);
}
INSTANTIATE_TEST_SUITE_P(Pages, EveryPage, ::testing::Range(0, 8));

TEST_F(Paint, ATapFillsItsRegionAsOneStrokeThatUndoAndClearTakeBack) {
  open(0);
  size_t from = mark();
  tap("Retreat");
  tap("Clear_page");
  EXPECT_EQ(linesSince(from), std::vector<std::string>{"trace 0"});

  tapAt(at(3));
  ASSERT_EQ(strokeNames(), std::vector<std::string>{"M3"});
  EXPECT_EQ(page().currentStroke, page().strokes[0]);
  expectInk({{3, 0x0066FF}});
  from = mark();
  tap("Retreat");
  EXPECT_TRUE(page().strokes.empty());
  EXPECT_EQ(region(3).numChildren(), 0u);
  EXPECT_EQ(linesSince(from), std::vector<std::string>{"sound paint_undo"});
  expectInk({});
  auto& ms2 = page().child<engine::MovieClip>("ms2");
  EXPECT_EQ(ms2.currentFrame(), 2);
  EXPECT_TRUE(ms2.playing());
  for (int i = 0; i < 14; ++i) session_.runtime().tick();
  EXPECT_EQ(ms2.currentFrame(), 1);
  EXPECT_FALSE(ms2.playing());

  // Undo after clear does nothing; a clear with fills plays once, writes 0 and wipes them.
  tapAt(at(3));
  tapAt(at(5));
  expectInk({{3, 0x0066FF}, {5, 0x0066FF}});
  from = mark();
  tap("Clear_page");
  EXPECT_EQ(linesSince(from), (std::vector<std::string>{"sound paint_clear", "trace 0"}));
  expectInk({});
  from = mark();
  tap("Retreat");
  EXPECT_TRUE(linesSince(from).empty());

  // A press that moves, even to where it is, draws a stroke; a still press let go off its
  // region fills nothing.
  const Point p = at(5);
  stage().pointerDown(p);
  stage().pointerMove(p);
  stage().pointerUp(p);
  EXPECT_EQ(segments(*page().strokes.back()), 1u);
  EXPECT_EQ(inkAt(p) & 0xFFFFFF, 0x0066FFu);
  tap("Retreat");
  stage().pointerDown(p);
  stage().pointerUp({-50, 2000});
  ASSERT_EQ(strokeNames(), std::vector<std::string>{"M5"});
  EXPECT_EQ(segments(*page().strokes.back()), 0u);
  expectInk({});
  EXPECT_EQ(fails(), 0);
}

TEST_F(Paint, StrokesOverAFillAndFillsComeOffInTheReverseOrder) {
  open(0);
  tap("pen_12");
  const Point p = at(1), q = {p.x + 8, p.y};
  tapAt(p);
  tap("pen_3");
  stage().pointerDown(p);
  stage().pointerMove(q);
  stage().pointerUp(q);
  tapAt(at(7));
  ASSERT_EQ(strokeNames(), (std::vector<std::string>{"M1", "M1", "M7"}));
  EXPECT_EQ(inkAt({p.x + 4, p.y}), 0xFF9966FFu);
  tap("Retreat");
  EXPECT_EQ(inkAt({p.x + 4, p.y}), 0xFF9966FFu);
  tap("Retreat");
  expectInk({{1, 0xFF0000}});
  tap("Retreat");
  expectInk({});
  EXPECT_EQ(fails(), 0);
}

TEST_F(Paint, ATapOnTheOutlineOrOutsideEveryRegionDoesNothing) {
  open(0);
  auto& black = page().child("black");
  Point edge = at(11);
  while (!black.hitTestPoint(edge) && edge.x < 1280) edge.x += 1;
  edge.x += 2;
  ASSERT_EQ(stage().targetAt(edge), &black);
  for (Point p : {edge, Point{1260, 300}, Point{20, 700}, Point{-50, 2000}}) tapAt(p);
  EXPECT_TRUE(page().strokes.empty());
  expectInk({});
  EXPECT_EQ(fails(), 0);
}

// A stroke follows the finger only over its own region; over another it pauses, and back home it
// goes on with a straight segment from where it paused.
TEST_F(Paint, AStrokePausesOffItsRegionAndGoesOnFromWhereItPaused) {
  open(0);
  Point in3 = at(3), in4 = at(4);
  stage().pointerDown(in3);
  stage().pointerMove({in3.x + 6, in3.y});
  auto stroke = page().strokes.back();
  EXPECT_EQ(segments(*stroke), 1u);
  EXPECT_TRUE(region(3).hasEventListener(EventType::MouseMove, "drawPencilTool"));
  stage().pointerMove(in4);
  stage().pointerMove({in4.x + 8, in4.y + 8});
  EXPECT_EQ(segments(*stroke), 1u);
  EXPECT_EQ(region(4).numChildren(), 0u);
  EXPECT_TRUE(page().penDown);
  stage().pointerMove({in3.x - 6, in3.y + 3});
  ASSERT_EQ(segments(*stroke), 2u);
  const auto& last = stroke->graphics().paths().back().commands.back();
  EXPECT_EQ(last.p1.x, in3.x - 6 - region(3).x());
  EXPECT_EQ(last.p1.y, in3.y + 3 - region(3).y());
  EXPECT_EQ(strokeNames(), std::vector<std::string>{"M3"});
  // The straight segment across the other region inks only inside its own.
  EXPECT_EQ(inkAt({in3.x - 4, in3.y + 2}) & 0xFFFFFF, 0x0066FFu);
  stage().pointerUp({in3.x - 6, in3.y + 3});
  EXPECT_FALSE(page().penDown);
  EXPECT_FALSE(region(3).hasEventListener(EventType::MouseMove, "drawPencilTool"));
}

TEST_F(Paint, OnTheOutlineAStrokePausesAndInkStaysInsideItsRegion) {
  open(0);
  PaintRegion& wing = region(11);
  Point start = at(11);
  // Along the row of the start point, the first point on the outline to the right.
  auto& black = page().child("black");
  Point edge = start;
  while (!black.hitTestPoint(edge) && edge.x < 1280) edge.x += 1;
  ASSERT_LT(edge.x, 1280);
  stage().pointerDown(start);
  stage().pointerMove({edge.x - 14, edge.y});
  size_t before = segments(*page().strokes.back());
  stage().pointerMove(edge);
  EXPECT_FALSE(wing.hasEventListener(EventType::MouseMove, "drawPencilTool"));
  EXPECT_EQ(segments(*page().strokes.back()), before);
  stage().pointerUp(edge);
  // Past the outline the wing's raster holds nothing.
  EXPECT_EQ(inkAt({edge.x + 12, edge.y}) >> 24, 0u);
  EXPECT_NE(inkAt({edge.x - 14, edge.y}) >> 24, 0u);
}

TEST_F(Paint, AStrokeKeepsItsColourAndTheChosenPenGrowsOnce) {
  open(0);
  auto& pen12 = page().child("pen_12");
  const double baseX = pen12.scaleX(), baseY = pen12.scaleY();
  const Point p = at(7), onPen = pen12.localToGlobal({0, 0});
  // A second press on a pen while the finger that began the stroke is still down.
  stage().pointerDown(p);
  size_t from = mark();
  stage().pointerDown(onPen);
  EXPECT_EQ(linesSince(from), std::vector<std::string>{"sound paint_pen"});
  EXPECT_EQ(page().currentColor, 0xFF0000u);
  EXPECT_EQ(page().chosenPen, 12);
  EXPECT_DOUBLE_EQ(pen12.scaleX(), baseX + 0.2);
  EXPECT_DOUBLE_EQ(pen12.scaleY(), baseY + 0.25);
  stage().pointerMove(p);
  stage().pointerMove({p.x + 1, p.y});
  stage().pointerUp({p.x + 1, p.y});
  auto first = page().strokes.back();
  EXPECT_EQ(first->graphics().paths().back().stroke->color.rgb, 0x0066FFu);
  EXPECT_EQ(inkAt(p) & 0xFFFFFF, 0x0066FFu);

  tap("pen_12");
  EXPECT_DOUBLE_EQ(pen12.scaleX(), baseX + 0.2);
  EXPECT_DOUBLE_EQ(pen12.scaleY(), baseY + 0.25);
  tap("pen_3");
  EXPECT_DOUBLE_EQ(pen12.scaleX(), baseX);
  EXPECT_DOUBLE_EQ(pen12.scaleY(), baseY);
  EXPECT_EQ(page().chosenPen, 3);
  tapAt(p);
  EXPECT_EQ(page().strokes.back()->graphics().paths().front().fill->rgb, 0x9966FFu);
  EXPECT_EQ(first->graphics().paths().back().stroke->color.rgb, 0x0066FFu);
}

TEST_F(Paint, UndoTakesStrokesBackInTheReverseOrderOfTheirBeginning) {
  open(0);
  for (int r : {1, 7, 1}) {
    Point p = at(r);
    stage().pointerDown(p);
    stage().pointerMove({p.x + 8, p.y});
    stage().pointerUp({p.x + 8, p.y});
  }
  auto strokes = page().strokes;
  ASSERT_EQ(strokeNames(), (std::vector<std::string>{"M1", "M7", "M1"}));
  for (int undone = 2; undone >= 0; --undone) {
    tap("Retreat");
    EXPECT_EQ(strokes[size_t(undone)]->parent(), nullptr);
    EXPECT_EQ(page().strokes.size(), size_t(undone));
    for (int kept = 0; kept < undone; ++kept) EXPECT_NE(strokes[size_t(kept)]->parent(), nullptr);
  }
  Point p = at(1);
  EXPECT_EQ(inkAt({p.x + 4, p.y}) >> 24, 0u);
}

// Hammering: presses and moves off every region, releases off the stage, pens and undo and clear
// while a stroke is drawn. Nothing fails, undo takes the last stroke begun, and a stroke taken
// back while drawn leaves no ink as the finger goes on.
TEST_F(Paint, HammeringNeverFailsAndLeavesNoGhostInk) {
  open(0);
  stage().pointerDown({1260, 300});
  stage().pointerMove({1270, 200});
  stage().pointerUp({-50, 2000});
  EXPECT_TRUE(page().strokes.empty());

  Point p = at(2);
  stage().pointerDown(p);
  tap("Retreat");
  EXPECT_TRUE(page().strokes.empty());
  stage().pointerDown(p);
  stage().pointerMove({p.x + 10, p.y});
  tap("Retreat");  // the press on undo pauses the stroke; the finger comes back
  stage().pointerDown(p);
  stage().pointerMove({p.x + 20, p.y});
  tap("Clear_page");
  stage().pointerMove({p.x + 20, p.y});
  stage().pointerMove({p.x + 30, p.y});
  stage().pointerUp({5000, -5000});
  EXPECT_TRUE(page().strokes.empty());
  EXPECT_EQ(inkAt({p.x + 25, p.y}) >> 24, 0u);

  stage().pointerDown(p);
  tap("pen_16");
  stage().pointerMove(p);
  stage().pointerMove({p.x + 10, p.y});
  stage().pointerUp({p.x + 10, p.y});
  EXPECT_EQ(page().strokes.back()->graphics().paths().back().stroke->color.rgb, 0x0066FFu);

  const Point other = at(5);
  for (int i = 0; i < 10000; ++i) tapAt(i % 2 ? other : p);
  EXPECT_EQ(page().strokes.size(), 10001u);
  auto last = page().strokes.back();
  tap("Retreat");
  EXPECT_EQ(last->parent(), nullptr);
  EXPECT_EQ(page().strokes.size(), 10000u);
  tap("Clear_page");
  EXPECT_TRUE(page().strokes.empty());
  expectInk({});
  EXPECT_EQ(fails(), 0);
}

TEST_F(Paint, AVisitLaterStartsAFreshPage) {
  open(1);
  tap("pen_9");
  tapAt(at(4));
  // Left with the finger still down on a region: the page comes back blank, and the finger let
  // go there fills nothing.
  stage().pointerDown(at(4));
  open(2);
  open(1);
  stage().pointerUp(at(4));
  expectInk({});
  EXPECT_TRUE(page().strokes.empty());
  EXPECT_EQ(page().currentColor, 0x0066FFu);
  EXPECT_EQ(page().chosenPen, 0);
  EXPECT_EQ(region(4).numChildren(), 0u);
}

}  // namespace
