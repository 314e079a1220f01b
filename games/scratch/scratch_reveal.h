#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/bitmap.h"
#include "engine/movie_clip.h"
#include "games/scratch/scratch_mask.h"
#include "games/scratch/scratch_members.h"

namespace games {

// A scratch-to-reveal clip, the root's `ms` on its screen; the class is its member's. Its art
// places `MYstage` (the input surface), `mask1` (the cover), `w` (the hint), `aaaaa` (the delay
// clip) and `b` (the reward). Set up each time its playhead enters frame 2, where it stops: the
// finger rubs the cover away, and a release over `MYstage` with more than `cellsToReveal`
// distinct cells crossed reveals the letter and unlocks the reward.
class ScratchRevealClip : public engine::MovieClip {
 public:
  static constexpr double kLineSize = 100;

  ScratchRevealClip(const ScratchMember& member, std::shared_ptr<const engine::Timeline> timeline);

  void initEraser();
  void startDrawing(engine::Event& event);
  void maskMove(engine::Event& event);
  void stopDrawing(engine::Event& event);
  void maskOut(engine::Event& event);
  void maskOver(engine::Event& event);
  // Sums the marks, traces the sum, and gives it as a share of `cellsToReveal` in percent.
  int percentage(const std::map<int, int>& marks);

  void describeFields(nlohmann::json& out) const override;

  // The driver's fields show these under "W_Squer", "H_Squer", "Number_of_squares",
  // "The_success_rate", "Percentag", "Array_squer", "I_mouse", "J_mouse" and "N_S".
  int cellWidth = 0;
  int cellHeight = 0;
  int cellsToReveal = 0;
  int successPercent = 0;
  int percentCrossed = 0;
  std::map<int, int> crossedCells;  // cell index -> 1; a cell never crossed has no entry
  double startX = 0, startY = 0;
  double cellColumn = 0, cellRow = 0, cellIndex = 0;
  int posX = 0, posY = 0;
  double lineSize = 0;
  bool doDraw = false;
  bool resumeDrawing = false;
  int nextStroke = 0;  // the stroke whose start badge pulses: the first, then one on at each release
  std::weak_ptr<engine::DisplayObject> coverClip;  // `mask1`

  // The brush and the erasable bitmap; null until set-up.
  const ScratchMask* mask() const { return mask_.get(); }

 private:
  void setUp();
  engine::Point brushPosition(engine::Point stagePoint) const;
  void reveal();
  void pulseNextBadge();
  void restGuides();

  const ScratchMember& member_;
  std::vector<std::vector<engine::Point>> writingPath_;  // the letter's strokes, in the clip's units
  std::unique_ptr<ScratchMask> mask_;
  std::shared_ptr<engine::Bitmap> erasableBitmap_;
};

}  // namespace games
