/*
 * Shows a library picture inside a box, either stretched to fill it or scaled evenly and centred.
 * placed() works out the picture's rectangle in local units once and keeps it until the picture or
 * the box changes; hit tests and painting both start from it. Hit tests read a mask sized in local
 * units, while painting asks for a raster sized in device pixels, so the zoom affects sharpness
 * but not what can be hit.
 */
#include "engine/svg_art.h"

#include <cmath>

#include "engine/art_library.h"
#include "engine/runtime.h"

namespace engine {

SvgArt::SvgArt(std::string picture, double width, double height, Fit fit)
    : DisplayObject("SvgArt"), picture_(std::move(picture)), width_(width), height_(height), fit_(fit) {}

void SvgArt::setPicture(std::string picture) {
  picture_ = std::move(picture);
  fitted_ = false;
  markChanged();
}

void SvgArt::setBoxSize(double width, double height) {
  width_ = width;
  height_ = height;
  fitted_ = false;
  markChanged();
}

ArtLibrary* SvgArt::library() const {
  Stage* s = stage();
  return s ? &s->stageRuntime().art() : nullptr;
}

// The picture is read, and its size known, the first time the object is on the stage and asked
// where it stands (by a bounds query, a hit test or the first drawing).
const Rect& SvgArt::placed() const {
  if (fitted_) return rect_;
  ArtLibrary* art = library();
  // Off the stage there is no library to ask, so fitted_ stays false and the size is worked out on
  // a later call.
  if (!art) {
    static const Rect kNowhere{};
    return kNowhere;
  }
  // Set before the lookup, so a picture without a size is not looked up again until setPicture()
  // or setBoxSize() clears it.
  fitted_ = true;
  rect_ = {};
  auto size = art->pictureSize(picture_);
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
  if (!size || !(width_ > 0) || !(height_ > 0) || !std::isfinite(width_) || !std::isfinite(height_))
    return rect_;
  if (fit_ == Fit::Stretch) {
    rect_ = Rect::of(0, 0, width_, height_);
    return rect_;
  }
  // The smaller ratio keeps the whole picture inside: a 50 x 50 picture in a 200 x 100 box takes
  // min(4, 2) = 2, becomes 100 x 100 and starts at x = 50, y = 0.
  double scale = std::min(width_ / size->width, height_ / size->height);
  double w = size->width * scale, h = size->height * scale;
  rect_ = Rect::of((width_ - w) / 2, (height_ - h) / 2, w, h);
  return rect_;
}

Rect SvgArt::pictureRect() const { return placed(); }

bool SvgArt::hitContent(Point local) const {
  const Rect& rect = placed();
  if (rect.empty() || !rect.contains(local)) return false;
  int w = int(std::ceil(rect.width())), h = int(std::ceil(rect.height()));
  cairo_surface_t* mask = library()->mask(picture_, w, h);
  if (!mask) return false;
  // A point on the far edge would give index w, one past the row, so it is clamped to w - 1.
  int x = std::clamp(int((local.x - rect.left) / rect.width() * w), 0, w - 1);
  int y = std::clamp(int((local.y - rect.top) / rect.height() * h), 0, h - 1);
  // Rows are stepped by cairo's stride, which may be wider than w bytes because of padding.
  const unsigned char* row =
      cairo_image_surface_get_data(mask) + size_t(y) * cairo_image_surface_get_stride(mask);
  return int(row[x]) > kHitAlpha;
}

void SvgArt::paint(cairo_t* cr, double alpha) const {
  const Rect& rect = placed();
  if (rect.empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The lengths of the transformed axes give the device size even under rotation: at scale 2, a
  // width of 100 gives 200 at any angle.
  double w = rect.width() * std::hypot(m.xx, m.yx), h = rect.height() * std::hypot(m.xy, m.yy);
  // The small subtraction keeps rounding noise such as 200.0000001 from asking for 201 pixels.
  int pw = std::min(int(std::ceil(w - 1e-6)), ArtLibrary::kMaxRasterSide);
  int ph = std::min(int(std::ceil(h - 1e-6)), ArtLibrary::kMaxRasterSide);
  cairo_surface_t* raster = library()->raster(picture_, pw, ph);
  if (!raster) return;
  cairo_save(cr);
  double left = rect.left, top = rect.top;
  if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
    // Unrotated: the raster lands on whole device pixels, one for one, unblurred.
    double dx = left, dy = top;
    // The corner is converted while the old matrix still holds; after the reset below its device
    // position could not be found.
    cairo_user_to_device(cr, &dx, &dy);
    cairo_identity_matrix(cr);
    cairo_translate(cr, std::round(dx), std::round(dy));
  } else {
    cairo_translate(cr, left, top);
    cairo_scale(cr, rect.width() / pw, rect.height() / ph);
  }
  // Set after the transform, since cairo fixes a source's placement by the matrix in force at this
  // call.
  cairo_set_source_surface(cr, raster, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace engine
