#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/movie_clip.h"
#include "games/paint/paint_pictures.h"

// What the colouring page shows around its regions: the outline, the crayons, the undo arrow,
// the bin and the feedback clips, and where each stands.
namespace games::paint {

// The centre of the sheet of paper on the stage: every region stands there.
inline constexpr engine::Point kPaperCentre{655, 430};

// A clip of one frame that stands still: a region, a pen, a control, the outline.
class StillClip : public engine::MovieClip {
 public:
  explicit StillClip(std::string className);
};
// The page's two frames: every child stands on both.
std::shared_ptr<const engine::Timeline> pageTimeline(const PaintPicture& picture);
// Where pen k (from 1) stands, turned so that its tip points at the paper.
engine::Transform penPlace(int k);

}  // namespace games::paint
