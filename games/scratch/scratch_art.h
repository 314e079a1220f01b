#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/movie_clip.h"
#include "games/scratch/scratch_members.h"

// What a scratch screen shows: the card with its bright letter, the cover with the letter's
// outline and numbered arrows along its strokes, the hint, the input surface and the rewards.
namespace games::scratch_art {

// Where the scratch clip stands on the root (the stage origin of its grid and its brush).
inline constexpr engine::Point kClipAt{240, 0};

// How wide the cover and the input surface lie along each writing stroke.
inline constexpr double kStrokeBandWidth = 110;

// The letter's or numeral's writing strokes in the scratch clip's units.
std::vector<std::vector<engine::Point>> guideStrokes(const ScratchItem& item);

// The name of the cover's numbered start badge of the k-th stroke (from 0).
std::string strokeBadgeName(size_t k);

// The scratch clip's two frames with all its children; `index` picks the colours.
std::shared_ptr<const engine::Timeline> scratchTimeline(const ScratchMember& member, int index);

}  // namespace games::scratch_art
