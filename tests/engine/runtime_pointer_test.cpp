/*
 * Exercises the pointer from hit testing up to bubbling, rolling, clicking and dragging. Tests lay
 * out named boxes, feed stage coordinates to the pointer calls and compare the notes that
 * listeners leave in `calls`. The stage carries state from one call to the next, namely what the
 * pointer was over, what was pressed and what is being dragged, so the order of the calls is part
 * of each scenario. Points such as (600, 600) serve as bare stage in the tests that leave that
 * area empty.
 */
#include "tests/engine/runtime_fixture.h"

#include <cmath>

namespace engine::runtime_test {
namespace {

// A point `d` units off the middle of the diagonal stroke from (300, 50) to (500, 150).
Point offDiagonal(double d) { return {400 - d / std::sqrt(5.0), 100 + 2 * d / std::sqrt(5.0)}; }

struct HitCase {
  const char* name;
  Point at;
  const char* target;  // "" for the bare stage
};

// One stage holding every arrangement, far enough apart not to meet.
class HitTesting : public RuntimeTest, public ::testing::WithParamInterface<HitCase> {
 public:
  // Builds the whole scene anew for each case. Later additions lie on top of earlier ones, so the
  // order of the statements decides the overlapping cases.
  HitTesting() {
    Container& disc = sprite("disc");
    disc.graphics().beginFill(0x00ff00);
    // Covers x and y from 50 to 150. The point (60, 60) is inside that box but about 56.6 from the
    // centre, beyond the radius of 50, so a test by bounding box alone would wrongly hit.
    disc.graphics().drawCircle(100, 100, 50);
    disc.graphics().endFill();

    Container& line = sprite("line");
    // A thickness of 10 reaches 5 units to either side, which the cases bracket with 4.5 and 5.5.
    // The point (296, 48) lies past the start, about 4.47 from it, so only a rounded end covers
    // it.
    line.graphics().lineStyle(10, 0x000000);
    line.graphics().moveTo(300, 50);
    line.graphics().lineTo(500, 150);

    Container& ring = sprite("ring");
    ring.graphics().beginFill(0x0000ff);
    ring.graphics().drawCircle(700, 100, 50);
    // Drawn within the same fill, the second circle cuts a hole. At 35 from the centre, (735, 100)
    // is on the band between radii 20 and 50, while the centre itself hits nothing.
    ring.graphics().drawCircle(700, 100, 20);
    ring.graphics().endFill();

    auto drawing = std::make_shared<Shape>();
    drawing->graphics().beginFill(0xffff00);
    drawing->graphics().drawRect(900, 50, 100, 100);
    // A Shape is never the target itself; the hit goes to the container that holds it. The fill is
    // not ended here, and the drawing still has to count.
    sprite("holder").addChild(drawing);

    box("under", Rect::of(100, 300, 200, 200));
    // Overlaps `under` between x 200 and 300. At x 250 the later box wins, at x 150 only `under`
    // is there.
    box("over", Rect::of(200, 300, 200, 200));

    box("floor", Rect::of(500, 300, 200, 200));
    Container& glass = box("glass", Rect::of(500, 300, 200, 200));
    box("glassKid", Rect::of(550, 350, 100, 100), &glass);
    // Covers the children too: (600, 400) is inside both `glass` and `glassKid`, yet the hit falls
    // through to `floor`.
    glass.setPointerTransparent(true);

    box("belowHidden", Rect::of(800, 300, 200, 200));
    box("hidden", Rect::of(800, 300, 200, 200)).setVisible(false);

    // A mask stands on top, over the left half of the masked box: it draws and takes nothing.
    box("belowMasked", Rect::of(1050, 300, 200, 200));
    Container& masked = box("masked", Rect::of(1050, 300, 200, 200));
    Container& lid = box("lid", Rect::of(1050, 300, 100, 200));
    // The mask limits where `masked` can be hit to x 1050 to 1150. At x 1100 the masked box is
    // found although `lid` is above it, and at x 1200 the box below is found instead.
    masked.setMask(stage().childPtr(lid));

    Container& panel = box("panel", Rect::of(0, 550, 400, 150));
    // Lies inside its parent's own drawing, so (75, 625) is on both and the child must win.
    box("knob", Rect::of(50, 600, 50, 50), &panel);
  }

  Container& sprite(std::string name) {
    auto made = std::make_shared<Container>();
    made->setName(std::move(name));
    stage().addChild(made);
    return *made;
  }
};

TEST_P(HitTesting, FindsTheTopmostObjectWhoseDrawingIsUnderThePoint) {
  // Null means that no object is under the point, which the comparison turns into the empty name.
  DisplayObject* target = stage().targetAt(GetParam().at);
  EXPECT_EQ(target ? target->name() : "", GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(HitCase{"DiscCentre", {100, 100}, "disc"}, HitCase{"DiscEdge", {148, 100}, "disc"},
                      HitCase{"DiscBoxCorner", {60, 60}, ""},
                      HitCase{"StrokeWithinHalfItsThickness", offDiagonal(4.5), "line"},
                      HitCase{"StrokeBeyondHalfItsThickness", offDiagonal(5.5), ""},
                      HitCase{"StrokeBoxFarFromTheLine", {480, 60}, ""},
                      HitCase{"StrokeRoundEnd", {296, 48}, "line"}, HitCase{"RingBand", {735, 100}, "ring"},
                      HitCase{"RingHole", {700, 100}, ""}, HitCase{"ShapeBelongsToItsClip", {950, 100}, "holder"},
                      HitCase{"TopmostWins", {250, 400}, "over"}, HitCase{"LowerWhereUncovered", {150, 400}, "under"},
                      HitCase{"TransparentSubtreeLetsBeneathBeHit", {600, 400}, "floor"},
                      HitCase{"HiddenLetsBeneathBeHit", {900, 400}, "belowHidden"},
                      HitCase{"ChildBeforeItsParent", {75, 625}, "knob"},
                      HitCase{"ParentsOwnDrawing", {300, 625}, "panel"}, HitCase{"BareStage", {1200, 700}, ""},
                      HitCase{"MaskTakesNoPointerTheMaskedObjectDoes", {1100, 400}, "masked"},
                      HitCase{"OutsideTheMaskBeneathIsHit", {1200, 400}, "belowMasked"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BubbleCase {
  EventType type;
  std::vector<std::string> heard;
};

// stage > panel > button; the pointer comes onto the button, presses, releases and leaves.
class Bubbling : public RuntimeTest, public ::testing::WithParamInterface<BubbleCase> {};

// Listens for one type at a time on all three objects, so each case sees the complete path of that
// type and nothing else.
TEST_P(Bubbling, EventsReachTheTargetThenItsAncestorsOrOnlyTheObjectsEnteredAndLeft) {
  Container& panel = box("panel", Rect::of(0, 0, 400, 400));
  Container& button = box("button", Rect::of(100, 100, 100, 100), &panel);
  for (DisplayObject* o : std::initializer_list<DisplayObject*>{&stage(), &panel, &button}) listen(*o, GetParam().type);
  stage().pointerMove({150, 150});
  stage().pointerDown({150, 150});
  stage().pointerUp({150, 150});
  // Leaves for bare stage. This yields mouseOut and rollOut, and a last mouseMove whose target is
  // the stage itself, hence the entry without "<button".
  stage().pointerMove({600, 600});
  EXPECT_EQ(calls, GetParam().heard);
}

// The record of one event that bubbles all the way. The button's line has no "<button" because
// `listen` adds the target only when it differs from the listening object.
std::vector<std::string> upFromButton(const char* type) {
  return {std::string("button ") + type, std::string("panel ") + type + " <button",
          std::string("stage ") + type + " <button"};
}

// Roll events do not bubble: each object entered or left gets its own, so no line names another
// target. Entering goes from the outermost object inwards, leaving from the innermost outwards,
// and the stage gets none although it listens.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bubbling,
    ::testing::Values(BubbleCase{EventType::MouseDown, upFromButton("mouseDown")},
                      BubbleCase{EventType::MouseUp, upFromButton("mouseUp")},
                      BubbleCase{EventType::Click, upFromButton("click")},
                      BubbleCase{EventType::MouseOver, upFromButton("mouseOver")},
                      BubbleCase{EventType::MouseOut, upFromButton("mouseOut")},
                      BubbleCase{EventType::MouseMove,
                                 {"button mouseMove", "panel mouseMove <button", "stage mouseMove <button",
                                  "stage mouseMove"}},
                      BubbleCase{EventType::RollOver, {"panel rollOver", "button rollOver"}},
                      BubbleCase{EventType::RollOut, {"button rollOut", "panel rollOut"}}),
    [](const auto& info) { return std::string(eventTypeName(info.param.type)); });

using Pointer = RuntimeTest;

void listenToCrossings(RuntimeTest& t, DisplayObject& o) {
  for (EventType type : {EventType::MouseOver, EventType::MouseOut, EventType::RollOver, EventType::RollOut}) {
    t.listen(o, type);
  }
}

// The over and out events bubble through the panel on each crossing, but its rollOver comes just
// once, because the pointer stays within the panel's subtree when it goes from `left` to `right`.
TEST_F(Pointer, MovingBetweenSiblingsRollsOnlyThemNotTheirParent) {
  Container& panel = box("panel", Rect::of(0, 0, 400, 400));
  Container& left = box("left", Rect::of(100, 100, 100, 100), &panel);
  Container& right = box("right", Rect::of(250, 100, 100, 100), &panel);
  for (DisplayObject* o : std::initializer_list<DisplayObject*>{&panel, &left, &right}) listenToCrossings(*this, *o);
  stage().pointerMove({150, 150});
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"left mouseOver", "panel mouseOver <left", "panel rollOver",
                                                   "left rollOver"}));
  stage().pointerMove({300, 150});
  // Everything about the object left comes before anything about the object entered.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"left mouseOut", "panel mouseOut <left", "left rollOut",
                                                   "right mouseOver", "panel mouseOver <right", "right rollOver"}));
}

// Once removed, the button no longer leads to the panel through parent(), so the ancestors have to
// be remembered from when the pointer came in. Without that the panel would miss its rollOut, and
// returning to it would bring no second rollOver.
TEST_F(Pointer, LeavingAfterTheObjectUnderThePointerWasRemovedRollsOutOfItsFormerAncestors) {
  Container& panel = box("panel", Rect::of(0, 0, 400, 400));
  Container& button = box("button", Rect::of(100, 100, 100, 100), &panel);
  listen(panel, EventType::RollOver);
  listen(panel, EventType::RollOut);
  stage().pointerMove({150, 150});
  panel.removeChild(button);
  stage().pointerMove({600, 600});
  stage().pointerMove({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"panel rollOver", "panel rollOut", "panel rollOver"}));
}

struct ClickCase {
  const char* name;
  std::vector<std::pair<char, Point>> steps;  // 'd'own, 'm'ove, 'u'p
  std::vector<std::string> heard;
};

class Clicks : public RuntimeTest, public ::testing::WithParamInterface<ClickCase> {};

// A click depends on the objects under the press and the release, not on the path between them.
// Pressing on the child and releasing on its parent counts as two objects, so neither clicks.
TEST_P(Clicks, AClickNeedsPressAndReleaseOnOneObjectAndTheStageHearsEveryRelease) {
  Container& a = box("a", Rect::of(0, 0, 100, 100));
  box("b", Rect::of(200, 0, 100, 100));
  // Covers 10 to 40 both ways, so (20, 20) presses the child while (70, 70) presses `a` itself.
  box("inA", Rect::of(10, 10, 30, 30), &a);
  listen(stage(), EventType::MouseUp);
  for (const char* name : {"a", "b"}) listen(*stage().findChild(name), EventType::Click);
  listen(*a.findChild("inA"), EventType::Click);
  listen(stage(), EventType::Click);
  for (const auto& [step, at] : GetParam().steps) {
    if (step == 'd') stage().pointerDown(at);
    if (step == 'm') stage().pointerMove(at);
    if (step == 'u') stage().pointerUp(at);
  }
  EXPECT_EQ(calls, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(
        ClickCase{"SameObject", {{'d', {70, 70}}, {'u', {70, 70}}}, {"stage mouseUp <a", "a click", "stage click <a"}},
        ClickCase{"AwayAndBackBetween",
                  {{'d', {70, 70}}, {'m', {600, 600}}, {'u', {70, 70}}},
                  {"stage mouseUp <a", "a click", "stage click <a"}},
        ClickCase{"OtherObject", {{'d', {70, 70}}, {'u', {250, 50}}}, {"stage mouseUp <b"}},
        ClickCase{"ChildThenItsParent", {{'d', {20, 20}}, {'u', {70, 70}}}, {"stage mouseUp <a"}},
        ClickCase{"ObjectThenBareStage", {{'d', {70, 70}}, {'u', {600, 600}}}, {"stage mouseUp"}},
        ClickCase{"BareStage", {{'d', {600, 600}}, {'u', {600, 600}}}, {"stage mouseUp", "stage click"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopping the event must not hide the release from the stage, and the stage must hear it only
// once, still with `a` as its target.
TEST_F(Pointer, TheStageHearsAReleaseThatAHandlerStoppedOnItsWay) {
  Container& a = box("a", Rect::of(0, 0, 100, 100));
  a.addEventListener(EventType::MouseUp, "keep", &a, [this](Event& e) {
    note("a keeps it");
    e.stopPropagation();
  });
  listen(stage(), EventType::MouseUp);
  stage().pointerDown({50, 50});
  stage().pointerUp({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"a keeps it", "stage mouseUp <a"}));
}

TEST_F(Pointer, AButtonLooksPressedWhileHeld) {
  auto button = std::make_shared<Button>();
  button->graphics().beginFill(0xffffff);
  button->graphics().drawRect(0, 0, 100, 100);
  stage().addChild(button);
  stage().pointerDown({50, 50});
  EXPECT_TRUE(button->pressed());
  stage().pointerMove({600, 600});
  // The release happens away from the button, which must nevertheless stop looking pressed.
  stage().pointerUp({600, 600});
  EXPECT_FALSE(button->pressed());
}

struct DragCase {
  const char* name;
  double parentScale;
  Point piece;   // in the parent's space
  Point press;   // on the stage
  Point moveTo;  // on the stage
  Point lands;   // in the parent's space
};

class Dragging : public RuntimeTest, public ::testing::WithParamInterface<DragCase> {};

// The offset is taken in the parent's space. With a scale of 2, the press at (110, 110) is (55,
// 55) on the board, 5 in from a piece at (50, 50). Moving to (210, 110) is (105, 55) on the board,
// so the piece lands at (100, 50).
TEST_P(Dragging, APieceFollowsThePointerKeepingItsPressOffset) {
  const DragCase& c = GetParam();
  auto board = std::make_shared<Container>();
  board->setScale(c.parentScale);
  stage().addChild(board);
  Container& piece = box("piece", Rect::of(0, 0, 50, 50), board.get());
  piece.setPosition(c.piece.x, c.piece.y);
  // Starts from inside the press handler, so the stage must already have the press position when
  // the handler runs; the offset is measured from it.
  piece.addEventListener(EventType::MouseDown, "onPress", &piece, [&](Event&) { stage().startDrag(piece); });
  // Relies on the piece having followed the pointer: the release has to hit the piece for this
  // handler to end the drag.
  piece.addEventListener(EventType::MouseUp, "onDrop", &piece, [&](Event&) { stage().stopDrag(); });

  stage().pointerDown(c.press);
  EXPECT_EQ(stage().dragged(), &piece);
  stage().pointerMove(c.moveTo);
  EXPECT_DOUBLE_EQ(piece.x(), c.lands.x);
  EXPECT_DOUBLE_EQ(piece.y(), c.lands.y);
  stage().pointerUp(c.moveTo);
  // A further move after the drop, to show that the piece has really been let go.
  stage().pointerMove({c.moveTo.x + 100, c.moveTo.y + 100});
  EXPECT_EQ(stage().dragged(), nullptr);
  EXPECT_DOUBLE_EQ(piece.x(), c.lands.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dragging,
                         ::testing::Values(DragCase{"OnTheStage", 1, {100, 100}, {110, 120}, {300, 300}, {290, 280}},
                                           DragCase{"InADoubledBoard", 2, {50, 50}, {110, 110}, {210, 110}, {100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting a second drag takes over from the first, which stays where it was.
TEST_F(Pointer, OneDragAtATime) {
  Container& first = box("first", Rect::of(0, 0, 50, 50));
  Container& second = box("second", Rect::of(0, 0, 50, 50));
  second.setPosition(100, 0);
  // No button is pressed here; startDrag measures from the last known pointer position. That is
  // (-90, 10) from the second box at (100, 0), so moving to (20, 30) puts it at (110, 20).
  stage().pointerMove({10, 10});
  stage().startDrag(first);
  stage().startDrag(second);
  stage().pointerMove({20, 30});
  EXPECT_EQ(stage().dragged(), &second);
  EXPECT_DOUBLE_EQ(first.x(), 0);
  EXPECT_DOUBLE_EQ(first.y(), 0);
  EXPECT_DOUBLE_EQ(second.x(), 110);
  EXPECT_DOUBLE_EQ(second.y(), 20);
}

}  // namespace
}  // namespace engine::runtime_test
