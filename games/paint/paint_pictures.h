#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "engine/graphics.h"

// The colouring-book pictures: each is twenty closed outlines, the page's regions, in the order
// they stack, drawn around the centre of the sheet of paper.
namespace games::paint {

inline constexpr int kRegionCount = 20;
// The sheet of paper every picture is drawn on, in its own coordinates around its centre.
inline constexpr double kPaperWidth = 730;
inline constexpr double kPaperHeight = 545;

// Path commands of one closed outline (or of lines, for details); the caller sets its fill or
// its line style first.
using Outline = std::function<void(engine::Graphics&)>;

struct PaintPicture {
  std::string_view item;                       // the chooser's picture this page is a colouring of
  std::array<Outline, kRegionCount> regions;   // `M1` to `M20`, bottom to top; `M1` is the paper
  Outline details;                             // lines inside regions that bound none (eyes, rays)
};

// One picture per item screen of the colouring chooser, in the chooser's order.
std::span<const PaintPicture> paintPictures();

}  // namespace games::paint
