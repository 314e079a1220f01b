/*
 * Turns drawings into device-pixel rasters and copies those rasters back to the stage. paintRaster
 * sizes a box with rasterBox, allocates a surface and has paintInto draw through a matrix shifted
 * to that box. OpaqueCore::of then reads finished pixels into runs of rows, which copyRaster uses
 * to overwrite rather than blend where nothing beneath can show. Rasters are placed relative to
 * the drawing's own origin, so one raster serves any whole-pixel position. Nothing here is stored
 * between calls.
 */
#include "engine/raster_caches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace rasters {

// Reads the pixels directly, so drawing into the surface must be flushed first. The caller vouches
// that the rectangle is opaque and inside the surface: neither is checked here.
OpaqueCore OpaqueCore::of(cairo_surface_t* surface, const PixelRect& rect) {
  OpaqueCore core{rect, {}};
  if (core.empty()) return core;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride) + rect.x;
    std::optional<uint32_t> colour;
    if (std::all_of(row, row + rect.width, [first = row[0]](uint32_t p) { return p == first; })) colour = row[0];
    // Two mixed rows also compare equal, both having no colour, so they join as well: rows red,
    // red, mixed, mixed give two runs of height 2.
    if (!core.rows.empty() && core.rows.back().colour == colour) {
      ++core.rows.back().height;
    } else {
      // The top is counted from the raster's first row, not the core's, so drawing adds only the
      // raster's y to it.
      core.rows.push_back({y, 1, colour});
    }
  }
  return core;
}

namespace {

// The core at raster position (x, y), replacing what lies under it: its runs of one colour
// filled, the others copied.
void replaceWithCore(cairo_t* cr, cairo_surface_t* surface, double x, double y, const OpaqueCore& core) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  bool copied = false;
  for (const OpaqueCore::Rows& rows : core.rows) {
    if (!rows.colour) {
      copied = true;
      continue;
    }
    uint32_t rgb = *rows.colour;
    // Alpha is ignored because core pixels are opaque, which also makes their premultiplied
    // channels the plain colour.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_rectangle(cr, x + core.rect.x, y + rows.top, core.rect.width, rows.height);
    cairo_fill(cr);
  }
  if (!copied) return;
  cairo_set_source_surface(cr, surface, x, y);
  for (const OpaqueCore::Rows& rows : core.rows) {
    if (!rows.colour) cairo_rectangle(cr, x + core.rect.x, y + rows.top, core.rect.width, rows.height);
  }
  cairo_fill(cr);
}

}  // namespace

void copyRaster(cairo_t* cr, cairo_surface_t* surface, double x, double y, double alpha, const OpaqueCore* core) {
  cairo_save(cr);
  // Positions are device pixels from here on; the clip stays where it was set.
  cairo_identity_matrix(cr);
  if (alpha < 1 || !core || core->empty()) {
    cairo_set_source_surface(cr, surface, x, y);
    if (alpha < 1) {
      cairo_paint_with_alpha(cr, alpha);
    } else {
      cairo_paint(cr);
    }
    cairo_restore(cr);
    return;
  }
  // Over opaque pixels, drawing over is replacing: the core replaces what it covers, and only
  // the frame round it is blended.
  replaceWithCore(cr, surface, x, y, *core);
  const PixelRect& opaque = core->rect;
  double left = x + opaque.x, top = y + opaque.y;
  double right = left + opaque.width, bottom = top + opaque.height;
  double clipLeft, clipTop, clipRight, clipBottom;
  cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
  if (clipLeft < left || clipTop < top || clipRight > right || clipBottom > bottom) {  // not all in the core
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // The core left the operator at SOURCE, which would erase what shows through the frame's
    // translucent pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, surface, x, y);
    // Four strips tile the frame without overlapping. For a 300 by 300 raster at (0, 0) with a
    // core at (10, 20) of 280 by 260, they are 20 high above and below, and 10 wide at either
    // side.
    cairo_rectangle(cr, x, y, width, top - y);
    cairo_rectangle(cr, x, bottom, width, y + height - bottom);
    cairo_rectangle(cr, x, top, left - x, opaque.height);
    cairo_rectangle(cr, right, top, x + width - right, opaque.height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Mixes field by field, since whole structs could bring in padding bytes. Unlike drawings may
// still collide, so a match has to be confirmed by comparing the paths.
uint64_t hashOf(const std::vector<VectorPath>& drawing) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  auto mix = [&hash](const auto& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(value); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  };
  auto mixColor = [&](const Color& c) {
    mix(c.rgb);
    mix(c.alpha);
  };
  for (const VectorPath& path : drawing) {
    mix(path.fill.has_value());
    if (path.fill) mixColor(*path.fill);
    mix(path.stroke.has_value());
    if (path.stroke) {
      mix(path.stroke->thickness);
      mixColor(path.stroke->color);
      mix(path.stroke->round);
    }
    mix(path.commands.size());
    for (const PathCommand& c : path.commands) {
      mix(c.kind);
      for (const Point& p : {c.p1, c.p2, c.p3}) {
        mix(p.x);
        mix(p.y);
      }
    }
  }
  return hash;
}

std::optional<PixelRect> rasterBox(const Rect& device, int mostSide) {
  if (device.empty()) return std::nullopt;
  // From 2.3 to 5.5, left is 1 and width 6: pixels 2 to 5 are touched, with 1 and 6 spare.
  double left = std::floor(device.left) - 1, top = std::floor(device.top) - 1;
  double width = std::ceil(device.right) - left + 1, height = std::ceil(device.bottom) - top + 1;
  // Written as a negation so that NaN is refused too, and tested before the conversions to int,
  // which could otherwise overflow.
  if (!(width > 0 && height > 0) || width > mostSide || height > mostSide) return std::nullopt;
  return PixelRect{int(left), int(top), int(width), int(height)};
}

void paintInto(cairo_surface_t* surface, const PixelRect& box, const cairo_matrix_t& turn,
               const std::function<void(cairo_t*)>& paint) {
  cairo_t* rc = cairo_create(surface);
  cairo_matrix_t shifted;
  cairo_matrix_init(&shifted, turn.xx, turn.yx, turn.xy, turn.yy, -box.x, -box.y);
  cairo_set_matrix(rc, &shifted);
  paint(rc);
  cairo_destroy(rc);
  // Lets callers read the surface's bytes directly afterwards.
  cairo_surface_flush(surface);
}

}  // namespace rasters

cairo_matrix_t rasterTurn(const cairo_matrix_t& device) {
  auto snap = [](double v) { return std::ldexp(std::round(std::ldexp(v, 32)), -32); };
  cairo_matrix_t turn;
  cairo_matrix_init(&turn, snap(device.xx), snap(device.yx), snap(device.xy), snap(device.yy), 0, 0);
  return turn;
}

DeviceRaster paintRaster(const Rect& local, const cairo_matrix_t& turn, int mostSide,
                         const std::function<void(cairo_t*)>& paint) {
  std::optional<PixelRect> box =
      rasters::rasterBox(Matrix{turn.xx, turn.yx, turn.xy, turn.yy, 0, 0}.apply(local), mostSide);
  if (!box) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box->width, box->height);
  // Cairo reports a failed allocation through the status, not a null pointer.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  rasters::paintInto(surface, *box, turn, paint);
  // The caller now owns the surface and must destroy it.
  return {surface, box->x, box->y};
}

}  // namespace engine
