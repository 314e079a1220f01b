#pragma once

#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace games {

// One writing stroke: points in the glyph's ink box, 0 to 1 across and down.
using GuideStroke = std::vector<engine::Point>;

// The strokes of a letter "a" to "z" or numeral "1" to "10", in writing order; throws
// std::invalid_argument for any other key.
const std::vector<GuideStroke>& strokesOf(std::string_view key);

// The point of the strokes nearest to `p` (all in one space); `p` itself when there are none.
engine::Point nearestOnStrokes(const std::vector<GuideStroke>& strokes, engine::Point p);

}  // namespace games
