/*
 * Holds pixels in Cairo image surfaces, fills them by decoding PNG or JPEG bytes or by drawing,
 * and shows them on the display list. Decoding reads the size from the header first and hands the
 * bytes to a decoder only if that size is allowed; either decoder ends in an ARGB32 surface. Each
 * change to the pixels takes a new version number and tells the Bitmaps registered as viewers,
 * which mark themselves or an area of the stage for redrawing. When painting, a Bitmap compares
 * that version, with its scale and smoothing, to those of its cached resampled copy to decide
 * whether the copy still holds.
 */
#include "engine/bitmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/stage.h"

namespace engine {

namespace {

// A side out of range empties the whole surface instead of being clipped: 9000 x 10 gives 0 x 0.
// The caller owns the result.
cairo_surface_t* newSurface(int width, int height) {
  if (width < 0 || height < 0 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide) {
    width = height = 0;
  }
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

// Takes 0xRRGGBB with straight alpha; Cairo does the premultiplying. 0xff8000 becomes 1.0, about
// 0.502 and 0.
void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

bool startsWith(std::string_view bytes, std::string_view signature) {
  // substr shortens itself to what is there, so input shorter than the signature compares unequal
  // rather than reading past the end.
  return bytes.substr(0, signature.size()) == signature;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xff\xd8\xff";

// The caller must have checked that at + count lies within the bytes. The cast to unsigned char
// stops bytes above 0x7f from sign-extending over the rest: 0x01 0x2c reads as 300.
uint32_t bigEndian(std::string_view bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The first chunk of a PNG is its header, IHDR: width and height, four bytes each.
std::optional<PictureSize> pngSize(std::string_view bytes) {
  // The 24 bytes are the signature (8), the chunk's length and type (4 each), then width and
  // height.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
  // The sides are returned as int, so larger values would turn negative.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return PictureSize{int(width), int(height)};
}

// A JPEG's size is in its first start-of-frame segment, found by walking the segments from the
// start-of-image marker; the scan data starts only after it.
std::optional<PictureSize> jpegSize(std::string_view bytes) {
  size_t at = 2;
  // Each step needs four bytes: the two of the marker and the two of the length after it.
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
    auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xff) {  // fill byte
      // Only one byte is skipped, so that the last 0xff of a run is still paired with the real
      // marker code.
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end or scan before any frame
    size_t length = bigEndian(bytes, at + 2, 2);
    if (length < 2) return std::nullopt;
    // Three codes inside the frame range are not frames: 0xc4 and 0xcc carry tables and 0xc8 is
    // reserved.
    bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // Nine bytes from the marker reach the end of the width: marker 2, length 2, precision 1,
      // height 2, width 2. The height comes first, so the two offsets below are not in width,
      // height order.
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return PictureSize{int(bigEndian(bytes, at + 7, 2)), int(bigEndian(bytes, at + 5, 2))};
    }
    // The length counts its own two bytes but not the marker's two: a length of 16 moves on by 18.
    at += 2 + length;
  }
  return std::nullopt;
}

struct ByteReader {
  std::string_view bytes;
  size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // Reads are all or nothing. `at` never passes the size, so the subtraction cannot wrap, whereas
  // adding length to it could.
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->bytes.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Any image surface as ARGB32, taking ownership of it.
cairo_surface_t* toArgb(cairo_surface_t* decoded) {
  // The same surface is handed back here, so the caller must destroy only what this returns and
  // never the argument as well.
  if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) return decoded;
  cairo_surface_t* argb =
      newSurface(cairo_image_surface_get_width(decoded), cairo_image_surface_get_height(decoded));
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, decoded, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(decoded);
  return argb;
}

// Whether every chunk up to the end marker fits in the bytes there are. libpng sets aside the
// length a chunk claims before it reads it: a few bytes that claim a gigabyte would take one.
bool pngChunksFit(std::string_view bytes) {
  // The walk starts after the signature. A chunk is its data plus 12 bytes (length, type and
  // checksum), so an empty one still moves forward. The 64-bit length keeps the sum from wrapping.
  for (size_t at = kPngSignature.size(); at + 8 <= bytes.size();) {
    uint64_t length = bigEndian(bytes, at, 4);
    if (at + 12 + length > bytes.size()) return false;
    if (bytes.substr(at + 4, 4) == "IEND") return true;
    at += 12 + length;
  }
  // Bytes that stop without an end marker pass here; it is readBytes that fails when the decoder
  // asks for more than is left.
  return true;
}

cairo_surface_t* decodePng(std::string_view bytes, std::string& error) {
  if (!pngChunksFit(bytes)) {
    error = "bad PNG: a chunk runs past the end of the bytes";
    return nullptr;
  }
  ByteReader reader{bytes};
  cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readBytes, &reader);
  // Cairo reports failure through a surface in an error state, not a null pointer, and that
  // surface has to be destroyed like any other.
  if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
    error = std::string("bad PNG: ") + cairo_status_to_string(cairo_surface_status(decoded));
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  return toArgb(decoded);
}

// What the JPEG decoder's size check needs: the largest side allowed, and whether it was passed.
struct SizeLimit {
  int maxSide;
  bool exceeded = false;
};

// The decoder's own account of the size, checked again: it is the one it allocates for.
void refuseLargeSize(GdkPixbufLoader* loader, int width, int height, gpointer limit) {
  auto* l = static_cast<SizeLimit*>(limit);
  if (width > l->maxSide || height > l->maxSide) {
    l->exceeded = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

// Converts straight-alpha bytes in R, G, B, A order to premultiplied native-endian words. The two
// row strides are separate, since either side may pad its rows; the pixbuf stays the caller's.
cairo_surface_t* fromPixbuf(const GdkPixbuf* pixbuf) {
  int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guint8* in = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = newSurface(width, height);
  unsigned char* out = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const guint8* row = in + size_t(y) * rowstride;
    auto* target = reinterpret_cast<uint32_t*>(out + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const guint8* p = row + size_t(x) * channels;
      uint32_t a = hasAlpha ? p[3] : 255;
      // Adding 127 rounds to the nearest level: 200 at alpha 128 gives 25727 / 255 = 100, and 255
      // at alpha 255 stays 255.
      auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
      target[x] = a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]);
    }
  }
  // The pixels were written behind Cairo's back, so it has to be told before the surface is used
  // as a source.
  cairo_surface_mark_dirty(surface);
  return surface;
}

cairo_surface_t* decodeJpeg(std::string_view bytes, std::string& error, int maxSide) {
  GError* failure = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("jpeg", &failure);
  if (!loader) {
    error = std::string("no JPEG decoder: ") + (failure ? failure->message : "unknown");
    if (failure) g_error_free(failure);
    return nullptr;
  }
  SizeLimit limit{maxSide};
  // The handler gets a pointer to a local, which holds because the loader is written, closed and
  // released within this function.
  g_signal_connect(loader, "size-prepared", G_CALLBACK(refuseLargeSize), &limit);
  bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                                         &failure);
  // Closing is due even after a failed write; its own complaint then adds nothing.
  bool closed = gdk_pixbuf_loader_close(loader, written ? &failure : nullptr);
  cairo_surface_t* surface = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  // This is tested first because a refused picture can still yield a valid 1 x 1 pixbuf, which
  // would otherwise pass as a success.
  if (limit.exceeded) {
    error = "JPEG larger than " + std::to_string(maxSide) + " pixels a side";
  } else if (!written || !closed || !pixbuf) {
    error = std::string("bad JPEG: ") + (failure ? failure->message : "no picture in it");
  } else {
    // The pixbuf belongs to the loader, so its pixels are copied out before the loader is released
    // below.
    surface = fromPixbuf(pixbuf);
  }
  if (failure) g_error_free(failure);
  g_object_unref(loader);
  return surface;
}

}  // namespace

std::optional<PictureSize> pictureSize(std::string_view bytes) {
  if (startsWith(bytes, kPngSignature)) return pngSize(bytes);
  if (startsWith(bytes, kJpegSignature)) return jpegSize(bytes);
  return std::nullopt;
}

BitmapData::BitmapData(int width, int height, uint32_t rgb, double alpha) : surface_(newSurface(width, height)) {
  // A new Cairo image surface is already clear, so a transparent bitmap needs no fill and keeps
  // version 0.
  if (alpha > 0) fill(rgb, alpha);
}

BitmapData::~BitmapData() { cairo_surface_destroy(surface_); }

namespace {
// One counter serves all bitmaps, and the first value given out is 1. Being atomic, it gives no
// value twice even if bitmaps change on different threads.
uint64_t nextPixelsVersion() {
  static std::atomic<uint64_t> versions{0};
  return ++versions;
}
}  // namespace

// The new version comes first, so that a viewer painting afterwards finds its cached raster out of
// date.
void BitmapData::changed() {
  version_ = nextPixelsVersion();
  for (Bitmap* viewer : viewers_) viewer->markChanged();
}

void BitmapData::changed(const Rect& area) {
  version_ = nextPixelsVersion();
  for (Bitmap* viewer : viewers_) viewer->pixelsChanged(area);
}

std::shared_ptr<BitmapData> BitmapData::decode(std::string_view bytes, std::string& error, int maxSide) {
  // A caller can lower the limit but not raise it past what newSurface accepts.
  maxSide = std::min(maxSide, kMaxSide);
  bool png = startsWith(bytes, kPngSignature), jpeg = startsWith(bytes, kJpegSignature);
  auto size = pictureSize(bytes);
  if (!size) {
    error = bytes.empty() ? "no bytes"
            : png         ? "bad PNG: no picture header"
            : jpeg        ? "bad JPEG: no frame header"
                          : "not a PNG or JPEG picture";
    return nullptr;
  }
  // The check precedes any decoding, so a small file claiming huge sides is turned down on its
  // header alone.
  if (size->width < 1 || size->height < 1 || size->width > maxSide || size->height > maxSide) {
    error = "picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
            " pixels: at most " + std::to_string(maxSide) + " a side are decoded";
    return nullptr;
  }
  cairo_surface_t* surface =
      png ? decodePng(bytes, error) : decodeJpeg(bytes, error, maxSide);
  if (!surface) return nullptr;
  // The constructor that takes over a surface is private, which rules out make_shared here.
  return std::shared_ptr<BitmapData>(new BitmapData(surface));
}

void BitmapData::fill(uint32_t rgb, double alpha) {
  cairo_t* cr = cairo_create(surface_);
  // SOURCE replaces pixels instead of blending over them, so a fill with alpha 0 clears the
  // bitmap.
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
  // Edges are rounded, not the width, so areas sharing an edge meet without gap or overlap: 0.4 to
  // 2.6 covers columns 0 to 2, and a neighbour starting at 2.6 begins at 3.
  double left = std::round(area.left), top = std::round(area.top);
  cairo_rectangle(cr, left, top, std::round(area.right) - left, std::round(area.bottom) - top);
  cairo_fill(cr);
  cairo_destroy(cr);
  changed();
}

namespace {

// The matrix fields go to Cairo in its own order, giving x' = a*x + c*y + tx and y' = b*x + d*y +
// ty. The caller destroys the context.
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

void BitmapData::erase(const DisplayObject& object, const Matrix& matrix, bool antialias) {
  // Leaving here keeps the version as it was, so viewers neither redraw nor resample.
  if (!matrix.drawable()) return;
  // Whole pixels around everything the object can touch, within the bitmap.
  Rect reach = matrix.apply(object.localBounds()).inflated(2);
  // For a bitmap 100 wide, a reach of -3.2 to 20.4 becomes 0 to 21.
  double left = std::max(0.0, std::floor(reach.left)), top = std::max(0.0, std::floor(reach.top));
  double right = std::min(double(width()), std::ceil(reach.right));
  double bottom = std::min(double(height()), std::ceil(reach.bottom));
  if (!(right > left && bottom > top)) return;
  // The context starts with the identity matrix because the clip is in bitmap pixels; the object's
  // matrix is set only inside the group.
  cairo_t* cr = drawingContext(surface_, {}, antialias);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  // The object is first composed in a temporary layer, whose size follows the clip. Its
  // overlapping parts merge there, so the cut uses their combined opacity once.
  cairo_push_group(cr);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
  cairo_set_matrix(cr, &cm);
  paintSubtree(cr, object);
  cairo_identity_matrix(cr);
  cairo_pop_group_to_source(cr);
  // DEST_OUT multiplies what is there by one minus the layer's alpha: half-opaque drawing leaves
  // half, and its colour plays no part.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_paint(cr);
  cairo_destroy(cr);
  changed(Rect{left, top, right, bottom});
}

void BitmapData::erase(const BitmapData& other, Point at) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  cairo_surface_t* source = other.surface_;
  // Erasing a bitmap from itself would read pixels while they are being overwritten, so a copy
  // serves as the source.
  if (&other == this) {
    source = newSurface(width(), height());
    cairo_t* copy = cairo_create(source);
    cairo_set_source_surface(copy, surface_, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
  } else {
    // The extra reference matches the destroy at the end, which thus suits both the copy and the
    // shared surface.
    cairo_surface_reference(source);
  }
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  // Beyond its edges the source counts as transparent, so pixels it does not cover keep their
  // value.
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
  // A clear pixel has no colour to recover, and dividing by its alpha would be a division by zero.
  if (a == 0) return 0;
  // Undoes the premultiplying with rounding, though levels lost earlier do not come back: 200 at
  // alpha 128 is stored as 100 and reads as 199. The cap covers a stored colour greater than its
  // alpha.
  auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | straight((p >> 16) & 0xff) << 16 | straight((p >> 8) & 0xff) << 8 | straight(p & 0xff);
}

// Null data is replaced by an empty 0 x 0 bitmap, so data_ can be used without a check everywhere
// else.
Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : DisplayObject("Bitmap"), data_(data ? std::move(data) : std::make_shared<BitmapData>(0, 0)),
      smoothing_(smoothing) {
  data_->viewers_.push_back(this);
}

Bitmap::~Bitmap() {
  // The viewer list holds plain pointers, so leaving it is what stops later changes from reaching
  // a destroyed Bitmap.
  std::erase(data_->viewers_, this);
  if (raster_) cairo_surface_destroy(raster_);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  // This has to come before the assignment, which may drop the last reference to the old data.
  std::erase(data_->viewers_, this);
  data_ = data ? std::move(data) : std::make_shared<BitmapData>(0, 0);
  data_->viewers_.push_back(this);
  markChanged();
}

void Bitmap::pixelsChanged(const Rect& area) {
  // Off the stage, or in a held button (drawn smaller than its transform says), what it changes
  // is found only by the whole-object walk. In a mask, what the masked object shows changes where
  // the mask's pixels did, and only there.
  Stage* s = stage();
  bool held = false;
  // The walk starts at the bitmap itself and goes up through every parent, since a pressed button
  // at any level counts.
  for (const DisplayObject* o = this; o && !held; o = o->parent()) {
    auto* button = dynamic_cast<const Button*>(o);
    held = button && button->pressed();
  }
  if (!s || held) {
    markChanged();
    return;
  }
  // The area may reach past the bitmap, as the margin added by draw() does; what lies outside
  // shows nothing and is cut off before mapping to the stage.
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
  // Written as a negated conjunction so that a NaN coordinate is rejected too. The right and
  // bottom edges are outside: with a width of 10, 9.9 falls in column 9 and 10 misses.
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
  // The key leaves out the translation, so moving a scaled bitmap reuses its raster; only new
  // pixels, smoothing, scale or turn call for another.
  RasterKey key{data_.get(), data_->version(), smoothing_, m.xx, m.yx, m.xy, m.yy};
  if (!asItIs && !(key == rasterKey_)) resample(key);
  if (!asItIs && raster_) {
    cairo_identity_matrix(cr);
    // With an x offset of 10.4 and rasterX_ of -1, the raster lands at 10 - 1 = 9, a whole pixel,
    // so it is copied without a second resampling.
    cairo_set_source_surface(cr, raster_, std::round(m.x0) + rasterX_, std::round(m.y0) + rasterY_);
  } else {
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  }
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void Bitmap::resample(const RasterKey& key) const {
  // The key is stored even when no raster can be made, so an oversized result is not tried again
  // at each paint.
  rasterKey_ = key;
  Rect device = Matrix{key.xx, key.yx, key.xy, key.yy, 0, 0}.apply(contentBounds());
  // Leaves a clear pixel around the outcome for softened edges. A width of 100 at scale 1.5 spans
  // 0 to 150, so left is -1 and the raster is 152 wide.
  double left = std::floor(device.left) - 1, top = std::floor(device.top) - 1;
  double width = std::ceil(device.right) - left + 1, height = std::ceil(device.bottom) - top + 1;
  bool fits = width > 0 && height > 0 && width <= BitmapData::kMaxSide && height <= BitmapData::kMaxSide;
  if (raster_ && (!fits || cairo_image_surface_get_width(raster_) != int(width) ||
                  cairo_image_surface_get_height(raster_) != int(height))) {
    cairo_surface_destroy(raster_);
    raster_ = nullptr;
  }
  if (!fits) return;
  if (!raster_) raster_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  cairo_t* rc = cairo_create(raster_);
  // A raster of the same size is reused with its old pixels in it; SOURCE overwrites them all, the
  // clear margin included.
  cairo_set_operator(rc, CAIRO_OPERATOR_SOURCE);
  cairo_matrix_t m;
  // Shifting by -left and -top brings the content into the raster, and rasterX_ and rasterY_ undo
  // that shift when it is painted.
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
