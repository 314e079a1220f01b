#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress.h"
#include "engine/movie_clip.h"

namespace games::puzzle {

class PuzzlePiece;

// Whole units toward zero, as the puzzles keep positions and reference values; out-of-range
// values stop at the ends of the range, and what is not a number counts 0.
int32_t wholeTowardZero(double value);

// What the two games share: a row of stars `star1` .. `starN`, lit in number order, one per
// piece placed or target found, and the well-done clip `goodM` when the last one lights.
class StarGame : public engine::MovieClip {
 public:
  // `activity`: what finishing the game is, as the sticker book keeps it.
  StarGame(std::string className, std::shared_ptr<const engine::Timeline> timeline, int stars,
           app::Activity activity);

  int stars() const { return stars_; }

  // `stara1` and `good1`, each after stopping all sounds.
  void playStarSound();
  void playWellDoneSound();

  // Press on piece k (registered as "click_shape_This_DOWN1" .. N) and release on any piece
  // (registered as "click_shape_This_UP").
  virtual void piecePressed(int k) = 0;
  virtual void pieceReleased() = 0;

 protected:
  // Set-up's first step: every star and `goodM` hidden.
  void hideStars();
  // Press and release armed on each piece `shapeA1` .. N, not on the game or the screen.
  void armPieces();
  // The lowest-numbered hidden star lights; the last one plays `good1`, starts `goodM` at its
  // frame 3 and finishes the game, the others play `stara1`. With every star lit, nothing happens.
  void lightStar();
  // The named child of a numbered family ("shapeA" and 3 give `shapeA3`).
  template <class T = engine::DisplayObject>
  T& numbered(std::string_view prefix, int k) const {
    return child<T>(std::string(prefix) + std::to_string(k));
  }

 private:
  int stars_;
  app::Activity activity_;
};

// The shape-to-shadow drag puzzle, one class for every drag member: pieces `shapeA1` .. N are
// dragged onto their shadows `ShadowShapeA1` .. N. Pointer input comes from the pieces only.
class ShapePuzzle : public StarGame {
 public:
  ShapePuzzle(std::string className, std::shared_ptr<const engine::Timeline> timeline, int pieces);

  void piecePressed(int k) override;
  void pieceReleased() override;
  void playWrongDropSound();  // `wronig1`, after stopping all sounds

  void describeFields(nlohmann::json& out) const override;

  // The driver's fields show these as "shapeATrue1" .. N, "i", "xxx" and "yyy".
  std::vector<int32_t> placedPieces;  // 1 once piece k (at k - 1) is placed
  int32_t lastPressed = 0;            // the piece pressed last
  int32_t pressX = 0, pressY = 0;     // where it stood at the press that started its drag

 private:
  void setUp();
  PuzzlePiece& piece(int k) const;
  // Ends the drag of `dragging_`. A piece other than `keep` whose drag is ended this way, left
  // running by a release on no piece, goes back to its press position, as a wrong drop does:
  // (pressX, pressY) still hold it, since only a new drag changes them.
  void endDrag(int keep);

  int dragging_ = 0;  // the piece this puzzle drags, 0 when none
};

// The tap-to-find game: six targets `shapeA1` .. `shapeA6` in a busy picture, each counted once
// by a press on it and a release on any target, with the stars and ending of the drag puzzle.
class TapFindPuzzle : public StarGame {
 public:
  TapFindPuzzle(std::string className, std::shared_ptr<const engine::Timeline> timeline, int targets);

  void piecePressed(int k) override;
  void pieceReleased() override;

  void describeFields(nlohmann::json& out) const override;

  // The driver's fields show these as "shapeAV1" .. "shapeAV6" and "i".
  std::vector<int32_t> countedTargets;  // 1 once target k (at k - 1) is counted
  int32_t lastPressed = 0;

 private:
  void setUp();
};

// A part `a` of a picture that the child drags anywhere, for fun. It is never left off the
// stage (a drop that leaves some of it outside brings it back in by as much) nor over a corner
// button (it goes back where it was picked up).
class FreeDragItem : public engine::MovieClip {
 public:
  FreeDragItem(std::string className, std::shared_ptr<const engine::Timeline> timeline);

  void startDragging();
  void stopDragging();

 private:
  engine::Point dragStart_;
};

}  // namespace games::puzzle
