#pragma once

#include "engine/movie_clip.h"

namespace shell::art {

// The start-up animation's frames, first to last of the root: the sun rises from behind the
// hills, the mascot sprouts, balloons drift up, and on the last frames everything settles where
// the first menu shows it.
void placeStartUp(engine::TimelineBuilder& root, int first, int last);

}  // namespace shell::art
