/*
 * Runs three kinds of pointer play on named child clips: dragging shapes onto shadows, tapping
 * targets in a picture, and dragging one part about freely. The two scored games share a base that
 * hides the stars, arms the pieces and routes input to virtual handlers. A press stores the
 * piece's number and the release judges that stored number, because the release listener carries
 * none. Each success lights the next star, and the last star reports the activity to the root. The
 * stage tracks the current drag for everyone, so a handler checks that it is its own before
 * stopping it.
 */
#include "games/puzzle/shape_puzzle.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/room.h"
#include "engine/runtime.h"
#include "games/puzzle/puzzle_piece.h"
#include "navigation/navigation.h"

namespace games::puzzle {

namespace {

using engine::EventType;

// A number as the trace shows it: whole numbers without a point, others as short as they read
// back exactly (62.5).
std::string traced(double value) {
  // The shortest exact form of a double takes at most 24 characters, so 32 are enough. to_chars
  // writes no terminating zero, hence the string ends at result.ptr.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

int32_t wholeTowardZero(double value) {
  // NaN fails both range tests below and would reach the integer cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  // The ends are settled before the cast because casting an out-of-range double is undefined.
  // Between them, -3.7 gives -3 and 62.5 gives 62.
  if (value <= kLow) return std::numeric_limits<int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<int32_t>::max();
  return int32_t(std::trunc(value));
}

// --- StarGame ----------------------------------------------------------------------------------

StarGame::StarGame(std::string className, std::shared_ptr<const engine::Timeline> timeline, int stars,
                   app::Activity activity)
    : MovieClip(std::move(className), std::move(timeline)), stars_(stars), activity_(activity) {}

void StarGame::playStarSound() {
  runtime().stopAllSounds();
  runtime().playSound("stara1");
}

void StarGame::playWellDoneSound() {
  runtime().stopAllSounds();
  runtime().playSound("good1");
}

void StarGame::hideStars() {
  for (int k = 1; k <= stars_; ++k) numbered("star", k).setVisible(false);
  child("goodM").setVisible(false);
}

void StarGame::armPieces() {
  for (int k = 1; k <= stars_; ++k) {
    auto& piece = numbered("shapeA", k);
    // k is captured by value, so each handler keeps its own piece number after the loop has moved
    // on.
    piece.addEventListener(EventType::MouseDown, "click_shape_This_DOWN" + std::to_string(k), this,
                           [this, k](engine::Event&) { piecePressed(k); });
    piece.addEventListener(EventType::MouseUp, "click_shape_This_UP", this,
                           [this](engine::Event&) { pieceReleased(); });
  }
}

void StarGame::lightStar() {
  for (int j = 1; j <= stars_; ++j) {
    auto& star = numbered("star", j);
    // Visibility is the score itself: with star1 and star2 showing, this call skips both, lights
    // star3 and returns. Hiding or showing a star elsewhere would change the count.
    if (star.visible()) continue;
    star.setVisible(true);
    if (j < stars_) {
      playStarSound();
    } else {
      playWellDoneSound();
      auto& goodM = child<engine::MovieClip>("goodM");
      goodM.setVisible(true);
      goodM.gotoAndPlay(3);
      app::rootOf(*this).finishedOnScreen(activity_);
    }
    return;
  }
}

// --- ShapePuzzle -------------------------------------------------------------------------------

ShapePuzzle::ShapePuzzle(std::string className, std::shared_ptr<const engine::Timeline> timeline, int pieces)
    : StarGame(std::move(className), std::move(timeline), pieces, app::Activity::Puzzle), placedPieces(size_t(pieces), 0) {
  addFrameScript(1, [this] { setUp(); });
}

void ShapePuzzle::setUp() {
  hideStars();
  armPieces();
}

PuzzlePiece& ShapePuzzle::piece(int k) const { return numbered<PuzzlePiece>("shapeA", k); }

void ShapePuzzle::piecePressed(int k) {
  // Stored even for a placed piece, so that the coming release is judged against this piece and
  // not the one pressed before it.
  lastPressed = k;
  if (placedPieces.at(size_t(k) - 1) == 1) return;
  auto& pressed = piece(k);
  // Must run before pressX and pressY are overwritten: a different piece still being dragged is
  // sent back to the position they hold.
  endDrag(k);
  engine::Stage& stage = runtime().stage();
  stage.startDrag(pressed);
  dragging_ = k;
  pressX = wholeTowardZero(pressed.x());
  pressY = wholeTowardZero(pressed.y());
  pressed.lift(pressed.globalToLocal(stage.pointer()));
}

void ShapePuzzle::endDrag(int keep) {
  if (dragging_ == 0) return;
  const int was = dragging_;
  dragging_ = 0;
  auto& held = piece(was);
  engine::Stage& stage = runtime().stage();
  // Another drag may have taken over the stage since this one began; only this piece's own drag is
  // stopped, but the piece is settled either way.
  if (stage.dragged() == &held) stage.stopDrag();
  held.settle();
  if (was != keep) held.setPosition(pressX, pressY);
}

void ShapePuzzle::pieceReleased() {
  if (lastPressed == 0) return;
  // The drag ends before anything is measured, so the sizes and centres below are those of the
  // settled piece.
  endDrag(lastPressed);
  auto& shape = piece(lastPressed);
  auto& shadow = numbered("ShadowShapeA", lastPressed);
  const double halfWidth = shape.width() / 2, halfHeight = shape.height() / 2;
  const int32_t pX = wholeTowardZero(shape.x() + halfWidth);
  const int32_t sX = wholeTowardZero(shadow.x() + shadow.width() / 2);
  const int32_t pY = wholeTowardZero(shape.y() + halfHeight);
  const int32_t sY = wholeTowardZero(shadow.y() + shadow.height() / 2);
  auto& rt = runtime();
  rt.trace(std::to_string(pX));
  rt.trace(std::to_string(sX));
  rt.trace(traced(halfWidth) + "------");
  // Widened to 64 bits because two int32 values at opposite ends of the range differ by more than
  // int32 can hold.
  const int64_t dx = std::llabs(int64_t(pX) - sX), dy = std::llabs(int64_t(pY) - sY);
  // The centres may differ by up to half the piece's size on each axis, limits included. A piece
  // 125 wide at x 100.5 has its centre at 163; against a shadow centre of 200, dx is 37, within
  // 62.5, so x matches.
  if (double(dx) <= halfWidth && double(dy) <= halfHeight) {
    shape.setPosition(shadow.x(), shadow.y());
    int32_t& placed = placedPieces.at(size_t(lastPressed) - 1);
    // A placed piece that is pressed and released again can match again; the flag keeps it from
    // lighting a second star.
    if (placed != 1) lightStar();
    placed = 1;
  } else {
    playWrongDropSound();
    // The stored position is in whole units, so a piece picked up at x 40.8 returns to 40.
    shape.setPosition(pressX, pressY);
  }
  rt.trace(std::to_string(dx));
  rt.trace("88888888888888");
}

void ShapePuzzle::playWrongDropSound() {
  runtime().stopAllSounds();
  runtime().playSound("wronig1");
}

void ShapePuzzle::describeFields(nlohmann::json& out) const {
  for (size_t k = 0; k < placedPieces.size(); ++k) {
    out["shapeATrue" + std::to_string(k + 1)] = placedPieces[k];
  }
  out["i"] = lastPressed;
  out["xxx"] = pressX;
  out["yyy"] = pressY;
}

// --- TapFindPuzzle -----------------------------------------------------------------------------

TapFindPuzzle::TapFindPuzzle(std::string className, std::shared_ptr<const engine::Timeline> timeline,
                             int targets)
    : StarGame(std::move(className), std::move(timeline), targets, app::Activity::Find), countedTargets(size_t(targets), 0) {
  addFrameScript(1, [this] { setUp(); });
}

void TapFindPuzzle::setUp() {
  hideStars();
  armPieces();
  // Cleared together with the stars, so that flags and lit stars both start from nothing whenever
  // frame 1's script runs.
  std::fill(countedTargets.begin(), countedTargets.end(), 0);
}

void TapFindPuzzle::piecePressed(int k) { lastPressed = k; }

void TapFindPuzzle::pieceReleased() {
  // Rejects the initial 0 as well as numbers beyond the stars. The pressed target counts, not the
  // one under the release: press 2, release on 5, and 2 is found.
  if (lastPressed < 1 || lastPressed > stars()) return;
  int32_t& counted = countedTargets.at(size_t(lastPressed) - 1);
  if (counted == 1) return;
  counted = 1;
  // A target of another type has no mark to show, but it still counts and lights a star.
  if (auto* target = dynamic_cast<FindTarget*>(&numbered("shapeA", lastPressed))) target->markFound();
  lightStar();
}

void TapFindPuzzle::describeFields(nlohmann::json& out) const {
  for (size_t k = 0; k < countedTargets.size(); ++k) {
    out["shapeAV" + std::to_string(k + 1)] = countedTargets[k];
  }
  out["i"] = lastPressed;
}

// --- FreeDragItem ------------------------------------------------------------------------------

FreeDragItem::FreeDragItem(std::string className, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)) {
  addFrameScript(1, [this] {
    stop();
    auto& a = child<engine::Container>("a");
    a.setButtonMode(true);
    a.addEventListener(EventType::MouseDown, "startDragging", this,
                       [this](engine::Event&) { startDragging(); });
    a.addEventListener(EventType::MouseUp, "stopDragging", this, [this](engine::Event&) { stopDragging(); });
  });
}

void FreeDragItem::startDragging() {
  auto& a = child("a");
  engine::Stage& stage = runtime().stage();
  stage.startDrag(a);
  dragStart_ = {a.x(), a.y()};
  if (auto* part = dynamic_cast<PuzzlePiece*>(&a)) part->lift(a.globalToLocal(stage.pointer()));
}

void FreeDragItem::stopDragging() {
  auto& a = child("a");
  engine::Stage& stage = runtime().stage();
  // Only its own drag: a release on it must not end a piece's drag in another game.
  if (stage.dragged() != &a) return;
  stage.stopDrag();
  if (auto* part = dynamic_cast<PuzzlePiece*>(&a)) part->settle();
  const engine::Rect box = a.boundsIn(nullptr);
  double dx = 0, dy = 0;
  // Each overhang becomes an equal shift back: a left edge at -30 gives dx 30. When both sides
  // overhang, the right and bottom tests run later and decide.
  if (box.left < 0) dx = -box.left;
  if (box.right > engine::kStageWidth) dx = engine::kStageWidth - box.right;
  if (box.top < 0) dy = -box.top;
  if (box.bottom > engine::kStageHeight) dy = engine::kStageHeight - box.bottom;
  a.setPosition(a.x() + dx, a.y() + dy);
  // Left over a corner button it would hide the way out: it goes back where it was picked up.
  const engine::Rect kept = a.boundsIn(nullptr);
  for (engine::Point corner :
       {navigation::kHomeCorner, navigation::kUpCorner, navigation::kBackCorner, navigation::kToggleCorner}) {
    const double reach = navigation::kCornerButton / 2;
    // The comparisons are strict, so a part that merely touches a button's square stays where it
    // is; an overlap on both axes sends it back.
    if (kept.right > corner.x - reach && kept.left < corner.x + reach && kept.bottom > corner.y - reach &&
        kept.top < corner.y + reach) {
      a.setPosition(dragStart_.x, dragStart_.y);
      return;
    }
  }
}

}  // namespace games::puzzle
