#pragma once

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display_object.h"
#include "engine/paint.h"

namespace engine {

class Bitmap;
struct DecodeLimits;

// Pixels, premultiplied ARGB, width x height; shared by the Bitmaps that show them.
class BitmapData {
 public:
  // Larger sides are refused (the bitmap is then 0 x 0): no picture the app shows comes near.
  static constexpr int kMaxSide = 8192;

  BitmapData(int width, int height, uint32_t rgb = 0x000000, double alpha = 0.0);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // Replaces the pixels, all of them or those in `area`, with the colour.
  void fill(uint32_t rgb, double alpha = 1.0);
  void fillRect(const Rect& area, uint32_t rgb, double alpha = 1.0);
  // Draws the object with its visible subtree over these pixels; `matrix` takes the object's own
  // space to pixels, in place of its own transform. Without antialiasing every pixel is either
  // covered or not, so that drawing shapes one at a time covers exactly what drawing them
  // together would.
  void draw(const DisplayObject& object, const Matrix& matrix = {}, bool antialias = true);
  // Lays the colour over these pixels through `mask`, its top-left at `at`: fully where the mask
  // is opaque, not at all where it is clear.
  void fillThrough(const BitmapData& mask, Point at, uint32_t rgb, double alpha = 1.0);
  // Cuts the opacity of `other`, its top-left at `at`, out of these pixels.
  void erase(const BitmapData& other, Point at);
  // Cuts the opacity of what the object draws out of these pixels, as drawing it into a clear
  // bitmap and erasing that would, at a cost that follows the object's size, not the bitmap's.
  // Only the pixels it changed count as changed: none, where all it covers was clear already.
  void erase(const DisplayObject& object, const Matrix& matrix = {}, bool antialias = true);

  // Unpremultiplied 0xAARRGGBB; 0 outside the bitmap.
  uint32_t pixel(int x, int y) const;
  uint8_t alphaAt(int x, int y) const { return uint8_t(pixel(x, y) >> 24); }

  // For reading, or for drawing with cairo followed by changed().
  cairo_surface_t* surface() const { return surface_; }
  // Says the pixels changed: every Bitmap showing them is redrawn. The methods above call it.
  void changed();
  // Says only the pixels in `area` changed: a Bitmap showing them on the stage is redrawn there
  // alone, so that drawing a little into a large bitmap redraws a little.
  void changed(const Rect& area);
  // Changes with every change of the pixels, to a value no bitmap in the process has had.
  uint64_t version() const { return version_; }

 private:
  friend class Bitmap;
  friend std::shared_ptr<BitmapData> decodePicture(std::string_view, std::string&, const DecodeLimits&);
  explicit BitmapData(cairo_surface_t* surface) : surface_(surface) {}

  cairo_surface_t* surface_;
  std::vector<Bitmap*> viewers_;
  uint64_t version_ = 0;
};

struct PictureSize {
  int width = 0, height = 0;
};

// The size a PNG or JPEG picture's header gives, read without decoding any pixels; nothing
// when the bytes hold no such header.
std::optional<PictureSize> pictureSize(std::string_view bytes);

// What decoding one picture may take: pictures from outside are held to it, so that no bytes
// can keep a decoder busy or fill memory. The budget is CPU time of the decoding thread.
struct DecodeLimits {
  int maxSide = BitmapData::kMaxSide;
  int maxScans = 64;  // a JPEG's; each may go over all of its pixels again
  std::chrono::milliseconds budget{250};
};

// A PNG or JPEG picture; nullptr, with `error` saying why, when the bytes are not one or break
// the limits. The pixels are decoded only once the picture's header says it is at most
// `maxSide` a side. A JPEG decoder's warning (data cut short, or corrupt) is a failure too.
std::shared_ptr<BitmapData> decodePicture(std::string_view bytes, std::string& error, const DecodeLimits& limits = {});

// Shows a BitmapData, its top-left at the origin. Its drawn pixels are those with any opacity.
class Bitmap : public DisplayObject, public Painted {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);
  ~Bitmap() override;

  BitmapData& bitmapData() const { return *data_; }
  const std::shared_ptr<BitmapData>& bitmapDataPtr() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) {
    if (smoothing_ == v) return;
    smoothing_ = v;
    markChanged();
  }

  Rect contentBounds() const override;
  bool hitContent(Point local) const override;
  void paint(cairo_t* cr, double alpha) const override;
  // The pixels as a pattern in device space, as paint() draws them under the matrix `cr` has
  // now: for using them as a mask without drawing them first. The caller destroys it.
  cairo_pattern_t* devicePattern(cairo_t* cr) const;

 private:
  friend class BitmapData;
  // Its pixels in `area` (its own space) changed, nothing else about it.
  void pixelsChanged(const Rect& area);

  // The pixels resampled to a device scale or turn, drawn whole and copied to the nearest
  // whole device pixel: the same pixels however little of the stage is being redrawn.
  struct RasterKey {
    const BitmapData* data = nullptr;
    uint64_t version = 0;
    bool smoothing = true;
    double xx = 0, yx = 0, xy = 0, yy = 0;
    bool operator==(const RasterKey&) const = default;
  };
  void resample(const RasterKey& key) const;

  std::shared_ptr<BitmapData> data_;
  bool smoothing_;
  // What of the pixels changed since the raster was made, in the pixels' own space: only that
  // part is resampled again when nothing else about the raster changed.
  mutable Rect stale_;
  mutable bool allStale_ = true;
  mutable RasterKey rasterKey_;
  mutable cairo_surface_t* raster_ = nullptr;  // null: too large for one, drawn directly
  mutable int rasterX_ = 0, rasterY_ = 0;
};

}  // namespace engine
