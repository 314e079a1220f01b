#include "engine/raster_caches.h"

#include <cmath>

namespace engine {

namespace rasters {

void copyRaster(cairo_t* cr, cairo_surface_t* surface, double x, double y, double alpha, const PixelRect& opaqueCore) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, surface, x, y);
  if (alpha < 1) {
    cairo_paint_with_alpha(cr, alpha);
  } else if (opaqueCore.width > 0 && opaqueCore.height > 0) {
    // Over opaque pixels, drawing over is replacing: the core is a plain copy, and only the
    // frame round it is blended.
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    double left = x + opaqueCore.x, top = y + opaqueCore.y;
    double right = left + opaqueCore.width, bottom = top + opaqueCore.height;
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (clipLeft >= left && clipTop >= top && clipRight <= right && clipBottom <= bottom) {
      cairo_paint(cr);  // all that is redrawn lies in the core
      cairo_restore(cr);
      return;
    }
    cairo_rectangle(cr, left, top, opaqueCore.width, opaqueCore.height);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, x, y, width, top - y);
    cairo_rectangle(cr, x, bottom, width, y + height - bottom);
    cairo_rectangle(cr, x, top, left - x, opaqueCore.height);
    cairo_rectangle(cr, right, top, x + width - right, opaqueCore.height);
    cairo_fill(cr);
  } else {
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

std::optional<PixelRect> rasterBox(const Rect& local, const cairo_matrix_t& turn, int mostSide) {
  if (local.empty()) return std::nullopt;
  Rect device = Matrix{turn.xx, turn.yx, turn.xy, turn.yy, 0, 0}.apply(local);
  if (device.empty()) return std::nullopt;
  double left = std::floor(device.left) - 1, top = std::floor(device.top) - 1;
  double width = std::ceil(device.right) - left + 1, height = std::ceil(device.bottom) - top + 1;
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
  std::optional<PixelRect> box = rasters::rasterBox(local, turn, mostSide);
  if (!box) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box->width, box->height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  rasters::paintInto(surface, *box, turn, paint);
  return {surface, box->x, box->y};
}

}  // namespace engine
