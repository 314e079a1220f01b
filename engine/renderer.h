#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "engine/stage.h"

namespace engine {

// Draws the display tree with cairo: transforms, opacity, visibility, stacking and masks.
// The stage's 1280 x 720 units are drawn at `scale` device pixels each, offset by (dx, dy)
// device pixels (the host's letterbox). Static art is rasterised once per scale and reused.
// Device pixels: x, y of the top-left, then the size.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws all of the stage; what changed on it stays for update() to take.
  void render(const Stage& stage, cairo_t* cr, double scale = 1.0, double dx = 0, double dy = 0);

  // Brings up to date a picture that holds what this renderer's last update drew there: only
  // what changed on the stage since is redrawn, and the device pixels redrawn are returned
  // (none: nothing changed, nothing was drawn). `everything`, or another scale or offset than
  // last time, redraws all of the stage: for a target whose pixels are new or were lost.
  std::vector<PixelRect> update(Stage& stage, cairo_t* cr, double scale = 1.0, double dx = 0, double dy = 0,
                                bool everything = false);

  // The device pixels the stage covers at that scale and offset; the renderer draws no others.
  static PixelRect stagePixels(double scale, double dx = 0, double dy = 0);

  // The stage at 1280 x 720 into a PNG file; false (and nothing written) on failure.
  bool writePng(const Stage& stage, const std::string& path);

 private:
  // The stage within the rectangles; `seeMotion` for an update, which learns how art moves.
  // Where art was drawn for its motion, to draw again on the next update.
  std::vector<Rect> draw(const Stage& stage, cairo_t* cr, double scale, double dx, double dy,
                         const std::vector<PixelRect>& rects, bool cull, bool seeMotion);

  struct Cache;
  Cache* cache_;
};

}  // namespace engine
