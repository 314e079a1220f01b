/*
 * Draws the stage into a pair of equally sized surfaces, incrementally through Renderer::update
 * and whole through Renderer::render, then compares their bytes. The incremental surface is kept
 * between calls, so an area the update leaves out still holds its old pixels. A mismatch goes to
 * Runtime::fail with a pixel count and a stage position.
 */
#include "engine/redraw_check.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

namespace {

cairo_surface_t* picture() {
  PixelRect stage = Renderer::stagePixels(RedrawCheck::kScale, RedrawCheck::kOffsetX, RedrawCheck::kOffsetY);
  // The offsets are included, so device coordinates index the surface directly.
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, stage.x + stage.width, stage.y + stage.height);
}

}  // namespace

RedrawCheck::RedrawCheck(Runtime& runtime, Renderer& renderer)
    : runtime_(runtime), renderer_(renderer), partial_(picture()), full_(picture()) {}

RedrawCheck::~RedrawCheck() {
  cairo_surface_destroy(partial_);
  cairo_surface_destroy(full_);
}

bool RedrawCheck::check() {
  cairo_t* cr = cairo_create(partial_);
  // This takes the stage's recorded damage, so another update of the same stage in between would
  // hide changes from it.
  renderer_.update(runtime_.stage(), cr, kScale, kOffsetX, kOffsetY, first_);
  cairo_destroy(cr);
  first_ = false;
  cr = cairo_create(full_);
  renderer_.render(runtime_.stage(), cr, kScale, kOffsetX, kOffsetY);
  cairo_destroy(cr);
  cairo_surface_flush(partial_);
  cairo_surface_flush(full_);
  ++checked_;

  int width = cairo_image_surface_get_width(full_), height = cairo_image_surface_get_height(full_);
  int stride = cairo_image_surface_get_stride(full_);
  const unsigned char* a = cairo_image_surface_get_data(partial_);
  const unsigned char* b = cairo_image_surface_get_data(full_);
  if (std::memcmp(a, b, size_t(stride) * height) == 0) return true;
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    auto* rowA = reinterpret_cast<const uint32_t*>(a + size_t(y) * stride);
    auto* rowB = reinterpret_cast<const uint32_t*>(b + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      if (rowA[x] == rowB[x]) continue;
      // Rows are scanned from the top, so this is the leftmost difference in the topmost differing
      // row.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  // Device pixel (43, 7) is reported as stage (50, 2): 40 / 0.8 is 50, and 2 / 0.8 is 2.5, cut to
  // 2.
  runtime_.fail("redraw", "tick " + std::to_string(runtime_.tickCount()) + ": redrawing what changed leaves " +
                              std::to_string(differing) + " pixels unlike a full redraw, the first at stage (" +
                              std::to_string(int((firstX - kOffsetX) / kScale)) + ", " +
                              std::to_string(int((firstY - kOffsetY) / kScale)) + ")");
  // Started afresh, so that one miss is reported once rather than on every tick after it.
  first_ = true;
  return false;
}

}  // namespace engine
