/*
 * Checks the display tree: mapping points through nested transforms, sizes, which object a point
 * finds, stacking order and lookup by name. Trees are built from plain containers or from
 * timelines, whose placed children come and go as the clip changes frame. Children added by code
 * share the same list but stay above the placed ones.
 */
#include "tests/engine/runtime_fixture.h"

namespace engine::runtime_test {
namespace {

using DisplayTree = RuntimeTest;

struct TransformCase {
  const char* name;
  std::vector<Transform> chain;  // outermost first; the point is in the innermost's space
  Point local;
  Point global;
};

class TransformComposition : public DisplayTree, public ::testing::WithParamInterface<TransformCase> {};

// Builds the chain from the stage inwards, then maps the point out and back again.
TEST_P(TransformComposition, MapsBothWays) {
  const TransformCase& c = GetParam();
  Container* parent = &stage();
  for (const Transform& t : c.chain) {
    auto next = std::make_shared<Container>();
    next->setPosition(t.x, t.y);
    next->setScaleX(t.scaleX);
    next->setScaleY(t.scaleY);
    next->setRotation(t.rotation);
    parent->addChild(next);
    // The tree owns the new container once it is added, so this plain pointer stays good after
    // `next` goes out of scope.
    parent = next.get();
  }
  Point global = parent->localToGlobal(c.local);
  EXPECT_NEAR(global.x, c.global.x, 1e-9);
  EXPECT_NEAR(global.y, c.global.y, 1e-9);
  // Starts from the expected point rather than the computed one, so an error in one direction
  // cannot cancel an error in the other.
  Point back = parent->globalToLocal(c.global);
  EXPECT_NEAR(back.x, c.local.x, 1e-9);
  EXPECT_NEAR(back.y, c.local.y, 1e-9);
}

// A container scales first, then turns, then moves. In "ScaledThenRotated" (10, 0) becomes (20, 0)
// and then (0, 20); turning first would leave it at (0, 10). In "NestedThree" (1, 1) doubles to
// (2, 2), turns to (-2, -2) and moves to (2, 2); the middle container halves and moves it to (1,
// 11), the outer one moves it to (11, 11).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformComposition,
    ::testing::Values(
        TransformCase{"Moved", {{100, 50}}, {10, 20}, {110, 70}},
        TransformCase{"Scaled", {{100, 50, 2, 3}}, {10, 20}, {120, 110}},
        // Rotation is clockwise on a y-down stage: +x turns to +y.
        TransformCase{"RotatedX", {{100, 50, 1, 1, 90}}, {10, 0}, {100, 60}},
        TransformCase{"RotatedY", {{100, 50, 1, 1, 90}}, {0, 10}, {90, 50}},
        TransformCase{"ScaledThenRotated", {{0, 0, 2, 1, 90}}, {10, 0}, {0, 20}},
        // The child turns (5,0) to (10,15) in the parent, which doubles and moves it.
        TransformCase{"Nested", {{100, 100, 2, 2}, {10, 10, 1, 1, 90}}, {5, 0}, {120, 130}},
        TransformCase{"NestedThree", {{10, 0}, {0, 10, 0.5, 0.5}, {4, 4, 2, 2, 180}}, {1, 1}, {11, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTree, SizeFollowsScaleAndLeavesOutHiddenChildren) {
  Container& panel = box("panel", Rect::of(0, 0, 100, 50));
  panel.setScale(2);
  EXPECT_DOUBLE_EQ(panel.width(), 200);
  EXPECT_DOUBLE_EQ(panel.height(), 100);

  Container& wide = box("wide", Rect::of(0, 0, 300, 10), &panel);
  // The child's 300 units, doubled by the panel's own scale, outgrow the panel's 200.
  EXPECT_DOUBLE_EQ(panel.width(), 600);
  wide.setVisible(false);
  EXPECT_DOUBLE_EQ(panel.width(), 200);

  // Setting a width sets the scale: 50 over the 100 unscaled units that still show gives 0.5.
  panel.setWidth(50);
  EXPECT_DOUBLE_EQ(panel.scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(panel.width(), 50);
}

TEST_F(DisplayTree, HiddenObjectsTakeNoPointerButSeeThroughOnesDo) {
  Container& panel = box("panel", Rect::of(0, 0, 100, 100));
  box("inner", Rect::of(10, 10, 20, 20), &panel);
  EXPECT_EQ(stage().targetAt({15, 15})->name(), "inner");

  panel.setAlpha(0);  // a see-through hit area still answers the finger
  EXPECT_EQ(stage().targetAt({15, 15})->name(), "inner");
  panel.setVisible(false);
  EXPECT_EQ(stage().targetAt({15, 15}), nullptr);
  EXPECT_FALSE(panel.hitTestPoint({15, 15}));
}

// Lists the children from the lowest to the topmost.
std::vector<std::string> namesOf(const Container& c) {
  std::vector<std::string> names;
  for (const auto& child : c.children()) names.push_back(child->name());
  return names;
}

TEST_F(DisplayTree, PlacedChildrenStackByDepthBelowCodeAddedOnes) {
  // The calls come in no order of depth, and the first number given to `place` decides the
  // stacking. The two numbers after the name are the first and last frame the child is on.
  TimelineBuilder t(3);
  t.place(5, "top", 2, 3, make<Container>());
  t.place(3, "mid", 1, 3, make<Container>());
  t.place(1, "low", 2, 3, make<Container>());
  t.place(4, "late", 3, 3, make<Container>());
  // Frame 1's action adds "extra" before "low", "top" and "late" arrive, yet they must all slot in
  // beneath it.
  auto board = clip("Board", t.build(), {{1, [](MovieClip& self) {
                                          auto extra = std::make_shared<Container>();
                                          extra->setName("extra");
                                          self.addChild(extra);
                                        }}});
  show(board);
  EXPECT_EQ(namesOf(*board), (std::vector<std::string>{"mid", "extra"}));
  board->gotoAndStop(2);
  EXPECT_EQ(namesOf(*board), (std::vector<std::string>{"low", "mid", "top", "extra"}));
  board->gotoAndStop(3);
  // "late" has depth 4, so it goes between "mid" at 3 and "top" at 5 instead of on top of the
  // older children.
  EXPECT_EQ(namesOf(*board), (std::vector<std::string>{"low", "mid", "late", "top", "extra"}));
}

TEST_F(DisplayTree, NamedChildLookup) {
  TimelineBuilder t(2);
  t.place(1, "ball", 1, 1, make<Shape>());
  auto& board = show(clip("Board", t.build()));
  // Holds the clip on frame 1, the only frame that places the ball.
  board.stop();
  EXPECT_EQ(&board.child("ball"), board.findChild("ball"));
  EXPECT_EQ(board.child<Shape>("ball").name(), "ball");

  try {
    // The typed lookup checks the child's real kind and throws when it differs.
    board.child<MovieClip>("ball");
    ADD_FAILURE() << "a Shape was taken for a MovieClip";
  } catch (const StepFailure& e) {
    EXPECT_STREQ(e.what(), "child 'ball' is a Shape");
  }

  board.gotoAndStop(2);
  // `findChild` answers a missing name with null, while `child` throws and names the clip and its
  // frame.
  EXPECT_EQ(board.findChild("ball"), nullptr);
  try {
    board.child("ball");
    ADD_FAILURE() << "a child the frame does not place was found";
  } catch (const StepFailure& e) {
    EXPECT_STREQ(e.what(), "no child 'ball' on Board frame 2");
  }
}

}  // namespace
}  // namespace engine::runtime_test
