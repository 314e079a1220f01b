/*
 * Works out where the stage and the banner go in a window, and converts between window pixels and
 * stage units. WindowLayout::of takes the banner's strip off the bottom first and fits the stage
 * into the height that remains.
 */
#include "host/window_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"

namespace host {

Letterbox Letterbox::fit(int width, int height) {
  // A window without area gets the default scale of 1, so toStage never divides by zero for it.
  if (width <= 0 || height <= 0) return {};
  double scale = std::min(width / engine::kStageWidth, height / engine::kStageHeight);
  return {scale, std::round((width - engine::kStageWidth * scale) / 2),
          std::round((height - engine::kStageHeight * scale) / 2)};
}

engine::Point Letterbox::toStage(double px, double py) const {
  return {std::clamp((px - dx) / scale, 0.0, engine::kStageWidth),
          std::clamp((py - dy) / scale, 0.0, engine::kStageHeight)};
}

double densityPixel(int width, int height) { return std::max(0.25, std::min(width / 640.0, height / 360.0)); }

PixelRect bannerStrip(int width, int height) {
  const double u = densityPixel(width, height);
  // At 1280 x 800 the density pixel is min(2, 2.22) = 2, giving a 640 x 100 strip at (320, 700).
  // The clamps keep the strip inside windows smaller than it.
  int w = std::clamp(int(std::lround(320 * u)), 0, std::max(width, 0));
  int h = std::clamp(int(std::lround(50 * u)), 0, std::max(height, 0));
  return {(width - w) / 2, height - h, w, h};
}

WindowLayout WindowLayout::of(int width, int height, bool bannerShows) {
  if (!bannerShows) return {Letterbox::fit(width, height), false, {}};
  PixelRect strip = bannerStrip(width, height);
  return {Letterbox::fit(width, strip.y), true, strip};
}

engine::Rect WindowLayout::bannerOnStage() const {
  if (!bannerShows) return {};
  return {(banner.x - stage.dx) / stage.scale, (banner.y - stage.dy) / stage.scale,
          (banner.x + banner.width - stage.dx) / stage.scale,
          (banner.y + banner.height - stage.dy) / stage.scale};
}

}  // namespace host
