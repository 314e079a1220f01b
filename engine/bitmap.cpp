/*
 * Edits to a pixel buffer go straight into its cairo surface, then give it a new version number
 * and tell the Bitmaps registered as viewers, either wholesale or for one area. A viewer marks
 * itself changed or passes the area to the stage as damage, and remembers which of its pixels are
 * stale. Nothing is resampled until painting: paint() and devicePattern() compare a key of data,
 * version, smoothing and scale with the one the cached raster was made for, and call resample()
 * when they differ. Code that writes pixels must therefore finish writing before it calls
 * changed().
 */
#include "engine/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/stage.h"

namespace engine {

namespace {

// A side out of range makes both sides 0, so 9000 x 10 gives a 0 x 0 surface, not a cropped one.
cairo_surface_t* newSurface(int width, int height) {
  if (width < 0 || height < 0 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide) {
    width = height = 0;
  }
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

}  // namespace

// Cairo hands out image surfaces already cleared, so an alpha of 0 needs no fill; the version then
// stays 0 until the first change.
BitmapData::BitmapData(int width, int height, uint32_t rgb, double alpha) : surface_(newSurface(width, height)) {
  if (alpha > 0) fill(rgb, alpha);
}

BitmapData::~BitmapData() { cairo_surface_destroy(surface_); }

namespace {
// One counter serves the whole process because raster keys pair a data pointer with a version: a
// new BitmapData may get the address of a destroyed one, and a count per bitmap could then repeat
// an old pair. It is atomic, so bitmaps changed on different threads still draw distinct numbers.
uint64_t nextPixelsVersion() {
  static std::atomic<uint64_t> versions{0};
  return ++versions;
}
}  // namespace

void BitmapData::changed() {
  version_ = nextPixelsVersion();
  for (Bitmap* viewer : viewers_) {
    viewer->allStale_ = true;
    viewer->markChanged();
  }
}

void BitmapData::changed(const Rect& area) {
  version_ = nextPixelsVersion();
  for (Bitmap* viewer : viewers_) {
    // Areas add up here until the next resample, since several edits may come between two paints;
    // allStale_ is left as it is, so an earlier whole change still counts.
    viewer->stale_.add(area);
    viewer->pixelsChanged(area);
  }
}

void BitmapData::fill(uint32_t rgb, double alpha) {
  cairo_t* cr = cairo_create(surface_);
  // SOURCE replaces the pixels, alpha included; the default operator would blend a translucent
  // colour with what was there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setColor(cr, rgb, alpha);
  cairo_paint(cr);
  cairo_destroy(cr);
  changed();
}

void BitmapData::fillRect(const Rect& area, uint32_t rgb, double alpha) {
  if (area.empty()) return;
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setColor(cr, rgb, alpha);
  // Edges are rounded, not the size, so rectangles that share an edge meet without a gap or
  // overlap: 1.4 to 3.6 fills pixels 1 to 3, and a neighbour starting at 3.6 begins at 4.
  double left = std::round(area.left), top = std::round(area.top);
  cairo_rectangle(cr, left, top, std::round(area.right) - left, std::round(area.bottom) - top);
  cairo_fill(cr);
  cairo_destroy(cr);
  changed();
}

namespace {

// The caller destroys the context. The matrix replaces the context's own, so user space is the
// object's space from here on.
cairo_t* drawingContext(cairo_surface_t* surface, const Matrix& matrix, bool antialias) {
  cairo_t* cr = cairo_create(surface);
  if (!antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
  cairo_set_matrix(cr, &cm);
  return cr;
}

}  // namespace

void BitmapData::draw(const DisplayObject& object, const Matrix& matrix, bool antialias) {
  if (!matrix.drawable()) return;
  cairo_t* cr = drawingContext(surface_, matrix, antialias);
  paintSubtree(cr, object);
  cairo_destroy(cr);
  // A device pixel more on every side, for antialiasing.
  changed(matrix.apply(object.localBounds()).inflated(1));
}

// Works in three steps: find the box the object can reach, draw the object's alpha into a surface
// of just that size, then scale the bitmap's pixels down by hand. Doing the last step by hand is
// what lets it learn which pixels really changed.
void BitmapData::erase(const DisplayObject& object, const Matrix& matrix, bool antialias) {
  if (!matrix.drawable()) return;
  // Whole pixels around everything the object can touch, within the bitmap.
  Rect reach = matrix.apply(object.localBounds()).inflated(2);
  double left = std::max(0.0, std::floor(reach.left)), top = std::max(0.0, std::floor(reach.top));
  double right = std::min(double(width()), std::ceil(reach.right));
  double bottom = std::min(double(height()), std::ceil(reach.bottom));
  // Written as a negation so that NaN edges, for which every comparison is false, also return
  // before the casts to int.
  if (!(right > left && bottom > top)) return;
  const int x0 = int(left), y0 = int(top), w = int(right - left), h = int(bottom - top);
  // Cairo must finish pending drawing before the bytes are read directly; the matching mark_dirty
  // call after the loop tells it they were written.
  cairo_surface_flush(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  auto row = [&](int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + size_t(y0 + y) * stride) + x0;
  };
  // Where all it can reach is clear, there is nothing to erase.
  bool any = false;
  for (int y = 0; y < h && !any; ++y) any = std::any_of(row(y), row(y) + w, [](uint32_t p) { return p != 0; });
  if (!any) return;
  // The object's opacity alone, drawn over the box, is all that cutting it out needs.
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = drawingContext(coverage, {}, antialias);
  // Transforms added later apply to points first: the object's matrix takes them to bitmap pixels,
  // then this shift takes them into the box. With the box at 40, 30, bitmap pixel 40, 30 lands on
  // coverage pixel 0, 0.
  cairo_translate(cr, -left, -top);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
  cairo_transform(cr, &cm);
  paintSubtree(cr, object);
  cairo_destroy(cr);
  cairo_surface_flush(coverage);
  // Each channel times the coverage's complement, rounded as cairo's own cutting rounds it; only
  // the pixels that changed count as changed: rubbing where the bitmap is clear already changes
  // nothing, and nothing showing it is redrawn.
  auto times = [](uint32_t channel, uint32_t by) {
    // Divides by 255 with rounding, without a division. For channel 200 and coverage 128, by is
    // 127: 25400 + 128 = 25528, plus 99 is 25627, and shifted down gives 100, where the exact
    // value is 99.6.
    uint32_t t = channel * by + 0x80;
    return ((t >> 8) + t) >> 8;
  };
  const unsigned char* cover = cairo_image_surface_get_data(coverage);
  const int coverStride = cairo_image_surface_get_stride(coverage);
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y) {
    uint32_t* pixels = row(y);
    const unsigned char* covered = cover + size_t(y) * coverStride;
    // Narrows the row to the span between its first and last covered pixels; in a row with no
    // coverage first passes last and the loop below does not run.
    int first = 0, last = w - 1;
    while (first <= last && covered[first] == 0) ++first;
    while (last >= first && covered[last] == 0) --last;
    int changedFirst = w, changedLast = -1;
    for (int x = first; x <= last; ++x) {
      const uint32_t was = pixels[x], a = covered[x];
      if (was == 0 || a == 0) continue;
      // Full coverage leaves 0, a clear pixel, with no arithmetic needed.
      uint32_t now = 0;
      if (a != 255) {
        for (int shift = 0; shift < 32; shift += 8) now |= times((was >> shift) & 0xff, 255 - a) << shift;
        // Rounding can give the old value back: a channel of 1 under coverage 1 stays 1. Such a
        // pixel must not widen the changed area.
        if (now == was) continue;
      }
      pixels[x] = now;
      changedFirst = std::min(changedFirst, x);
      changedLast = x;
    }
    if (changedLast < 0) continue;
    minX = std::min(minX, changedFirst);
    maxX = std::max(maxX, changedLast);
    minY = std::min(minY, y);
    maxY = y;
  }
  cairo_surface_destroy(coverage);
  // Returning here keeps the version, so cached rasters of these pixels stay valid.
  if (maxY < 0) return;
  cairo_surface_mark_dirty_rectangle(surface_, x0 + minX, y0 + minY, maxX - minX + 1, maxY - minY + 1);
  // Right and bottom edges are exclusive, hence the + 1: with left 10, minX 3 and maxX 5, the area
  // runs from 13 to 16.
  changed(Rect{left + minX, top + minY, left + maxX + 1, top + maxY + 1});
}

void BitmapData::fillThrough(const BitmapData& mask, Point at, uint32_t rgb, double alpha) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || &mask == this) return;
  cairo_t* cr = cairo_create(surface_);
  setColor(cr, rgb, alpha);
  cairo_mask_surface(cr, mask.surface_, at.x, at.y);
  cairo_destroy(cr);
  changed(Rect::of(at.x, at.y, mask.width(), mask.height()));
}

void BitmapData::erase(const BitmapData& other, Point at) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  cairo_surface_t* source = other.surface_;
  // Cairo should not read from the surface it is writing to, so erasing a bitmap from itself goes
  // through a copy. The other branch takes a reference, so that both end with one to release after
  // painting.
  if (&other == this) {
    source = newSurface(width(), height());
    cairo_t* copy = cairo_create(source);
    cairo_set_source_surface(copy, surface_, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
  } else {
    cairo_surface_reference(source);
  }
  cairo_t* cr = cairo_create(surface_);
  // DEST_OUT keeps each pixel times one minus the source's alpha; the source's colours play no
  // part.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_surface(cr, source, at.x, at.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(source);
  changed();
}

uint32_t BitmapData::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + size_t(y) * cairo_image_surface_get_stride(surface_);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Undoes the premultiplication, rounding to nearest: a channel of 64 at alpha 128 gives (16320 +
  // 64) / 128 = 128. The return for alpha 0 above keeps this from dividing by zero, and the cap
  // holds a channel larger than its alpha within its byte.
  auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | straight((p >> 16) & 0xff) << 16 | straight((p >> 8) & 0xff) << 8 | straight(p & 0xff);
}

// A null pointer becomes an empty 0 x 0 bitmap, so data_ is never null and the other methods use
// it unchecked.
Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : DisplayObject("Bitmap"), data_(data ? std::move(data) : std::make_shared<BitmapData>(0, 0)),
      smoothing_(smoothing) {
  data_->viewers_.push_back(this);
}

Bitmap::~Bitmap() {
  // The list holds raw pointers, and the data may outlive this object through other owners; left
  // in, the entry would dangle at the next changed().
  std::erase(data_->viewers_, this);
  if (raster_) cairo_surface_destroy(raster_);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  // Must come before data_ is replaced, while the old list can still be reached. Passing the same
  // data again also works: the entry is removed and added once.
  std::erase(data_->viewers_, this);
  data_ = data ? std::move(data) : std::make_shared<BitmapData>(0, 0);
  data_->viewers_.push_back(this);
  allStale_ = true;
  markChanged();
}

void Bitmap::pixelsChanged(const Rect& area) {
  // Off the stage, or in a held button (drawn smaller than its transform says), what it changes
  // is found only by the whole-object walk. In a mask, what the masked object shows changes where
  // the mask's pixels did, and only there.
  Stage* s = stage();
  bool held = false;
  for (const DisplayObject* o = this; o && !held; o = o->parent()) {
    auto* button = dynamic_cast<const Button*>(o);
    held = button && button->pressed();
  }
  if (!s || held) {
    markChanged();
    return;
  }
  // An edit may reach past the bitmap's edges, where nothing shows, so only the part inside
  // becomes damage.
  Rect inside = area;
  inside.left = std::max(inside.left, 0.0);
  inside.top = std::max(inside.top, 0.0);
  inside.right = std::min(inside.right, double(data_->width()));
  inside.bottom = std::min(inside.bottom, double(data_->height()));
  if (inside.empty()) return;
  s->addDamage(stageMatrix().apply(inside));
}

Rect Bitmap::contentBounds() const { return Rect::of(0, 0, data_->width(), data_->height()); }

bool Bitmap::hitContent(Point local) const {
  // Rejects points outside, and NaN, before the conversion to int.
  if (!(local.x >= 0 && local.y >= 0 && local.x < data_->width() && local.y < data_->height())) return false;
  return data_->alphaAt(int(std::floor(local.x)), int(std::floor(local.y))) > 0;
}

// One for one on whole device pixels the pixels are copied as they are. Scaled or turned, they
// are resampled whole first: resampling only the part of them a redraw covers can step through
// the source a hair differently and differ from a full redraw by a level.
void Bitmap::paint(cairo_t* cr, double alpha) const {
  if (data_->width() == 0 || data_->height() == 0) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_save(cr);
  bool asItIs = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
  // The key leaves out the translation, so a bitmap that only moves keeps its raster. At scale 1
  // and x0 10.5 the raster starts at round(10.5) + rasterX_ = 11 - 1 = 10, its first column being
  // margin.
  RasterKey key{data_.get(), data_->version(), smoothing_, m.xx, m.yx, m.xy, m.yy};
  if (!asItIs && !(key == rasterKey_)) resample(key);
  if (!asItIs && raster_) {
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, raster_, std::round(m.x0) + rasterX_, std::round(m.y0) + rasterY_);
  } else {
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  }
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

cairo_pattern_t* Bitmap::devicePattern(cairo_t* cr) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  bool asItIs = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
                m.y0 == std::floor(m.y0);
  RasterKey key{data_.get(), data_->version(), smoothing_, m.xx, m.yx, m.xy, m.yy};
  if (!asItIs && !(key == rasterKey_)) resample(key);
  // A pattern's matrix runs from the space drawn in to the pattern's pixels, the reverse of a
  // drawing matrix: hence the negated offsets for the raster and the inverse of m for the direct
  // case.
  cairo_matrix_t toPixels;
  cairo_pattern_t* pattern;
  if (!asItIs && raster_) {
    pattern = cairo_pattern_create_for_surface(raster_);
    cairo_matrix_init_translate(&toPixels, -(std::round(m.x0) + rasterX_), -(std::round(m.y0) + rasterY_));
  } else {
    pattern = cairo_pattern_create_for_surface(data_->surface());
    cairo_pattern_set_filter(pattern, smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    toPixels = m;
    if (cairo_matrix_invert(&toPixels) != CAIRO_STATUS_SUCCESS) cairo_matrix_init_identity(&toPixels);
  }
  cairo_pattern_set_matrix(pattern, &toPixels);
  return pattern;
}

void Bitmap::resample(const RasterKey& key) const {
  // The old key with the new version put in: if it equals the new key, the pixels are all that
  // changed, and a partial resample may do.
  RasterKey sameOtherwise = rasterKey_;
  sameOtherwise.version = key.version;
  const bool partly = raster_ && !allStale_ && sameOtherwise == key && key.yx == 0 && key.xy == 0 && key.xx > 0 &&
                      key.yy > 0 && !stale_.empty();
  const Rect stale = stale_;
  stale_ = Rect{};
  allStale_ = false;
  // Stored before the size check, so a raster that does not fit is not tried again at each paint;
  // raster_ stays null and the callers draw the data directly.
  rasterKey_ = key;
  double left = rasterX_, top = rasterY_;
  if (!partly) {
    Rect device = Matrix{key.xx, key.yx, key.xy, key.yy, 0, 0}.apply(contentBounds());
    // Leaves a pixel of margin on every side for the filter's soft edges. A 100 x 50 bitmap at
    // scale 1.5 covers 150 x 75, so left and top are -1 and the raster is 152 x 77.
    left = std::floor(device.left) - 1;
    top = std::floor(device.top) - 1;
    double width = std::ceil(device.right) - left + 1, height = std::ceil(device.bottom) - top + 1;
    bool fits = width > 0 && height > 0 && width <= BitmapData::kMaxSide && height <= BitmapData::kMaxSide;
    if (raster_ && (!fits || cairo_image_surface_get_width(raster_) != int(width) ||
                    cairo_image_surface_get_height(raster_) != int(height))) {
      cairo_surface_destroy(raster_);
      raster_ = nullptr;
    }
    if (!fits) return;
    if (!raster_) raster_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  }
  cairo_t* rc = cairo_create(raster_);
  if (partly) {
    // Each pixel of the raster is resampled from the few pixels about it alone: those within
    // the filter's reach of the change are drawn again, and come out as a whole resample has them.
    const double reach = 2 + std::ceil(1 / std::min(key.xx, key.yy));
    // At scale 0.25 the reach is 2 + 4 = 6 source pixels. The clip is widened to whole raster
    // pixels, as a fractional edge would blend old pixels with new.
    Rect device = Matrix{key.xx, 0, 0, key.yy, -left, -top}.apply(stale.inflated(reach));
    cairo_rectangle(rc, std::floor(device.left), std::floor(device.top), std::ceil(device.right) - std::floor(device.left),
                    std::ceil(device.bottom) - std::floor(device.top));
    cairo_clip(rc);
  }
  // The raster may hold earlier pixels, which SOURCE overwrites, clearing the margin too.
  cairo_set_operator(rc, CAIRO_OPERATOR_SOURCE);
  cairo_matrix_t m;
  cairo_matrix_init(&m, key.xx, key.yx, key.xy, key.yy, -left, -top);
  cairo_set_matrix(rc, &m);
  cairo_set_source_surface(rc, data_->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(rc), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_paint(rc);
  cairo_destroy(rc);
  cairo_surface_flush(raster_);
  rasterX_ = int(left);
  rasterY_ = int(top);
}

}  // namespace engine
