#include "host/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"

namespace host {

Letterbox Letterbox::fit(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  double scale = std::min(width / engine::kStageWidth, height / engine::kStageHeight);
  return {scale, std::round((width - engine::kStageWidth * scale) / 2),
          std::round((height - engine::kStageHeight * scale) / 2)};
}

engine::Point Letterbox::toStage(double px, double py) const {
  return {std::clamp((px - dx) / scale, 0.0, engine::kStageWidth),
          std::clamp((py - dy) / scale, 0.0, engine::kStageHeight)};
}

}  // namespace host
