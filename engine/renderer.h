#pragma once

#include <cairo.h>

#include <string>

#include "engine/stage.h"

namespace engine {

// Draws the display tree with cairo: transforms, opacity, visibility, stacking and masks.
// The stage's 1280 x 720 units are drawn at `scale` device pixels each, offset by (dx, dy)
// device pixels (the host's letterbox). Static art is rasterised once per scale and reused.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void render(const Stage& stage, cairo_t* cr, double scale = 1.0, double dx = 0, double dy = 0);

  // The stage at 1280 x 720 into a PNG file; false (and nothing written) on failure.
  bool writePng(const Stage& stage, const std::string& path);

 private:
  struct Cache;
  Cache* cache_;
};

}  // namespace engine
