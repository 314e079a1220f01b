#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "host/session.h"

namespace app_test {

// The session's stage as it is drawn now, one 0x00RRGGBB a pixel, row by row.
inline std::vector<uint32_t> stagePixels(host::Session& session) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
  cairo_t* cr = cairo_create(surface);
  session.renderer().render(session.stage(), cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels;
  pixels.reserve(1280 * 720);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 720; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < 1280; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace app_test
