#pragma once

#include <cairo.h>

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/log.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

// The pictures of the asset folder (<folder>/pictures/NAME.svg), for one runtime: each is parsed
// once, on first use, and drawn once per pixel size, then reused. A picture that is
// missing or cannot be read is reported once, as `fail picture NAME: WHY`, and shows as nothing.
class ArtLibrary {
 public:
  // Rasters kept at once; the least recently drawn go first beyond this.
  static constexpr size_t kRasterBudgetBytes = size_t(256) << 20;
  static constexpr int kMaxRasterSide = 4096;

  struct Size {
    double width, height;
  };

  // `log` receives its failures; it must outlive the library.
  explicit ArtLibrary(EventLog& log) : log_(log) {}
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // Done once at start: the asset folder, whose fonts/ it also registers.
  void setDirectory(const std::string& folder);

  // The picture's own size; nothing when it cannot be shown.
  std::optional<Size> pictureSize(const std::string& name);
  // The picture stretched over width x height pixels; nullptr when it cannot be shown. The
  // surface stays valid until the next call.
  cairo_surface_t* raster(const std::string& name, int width, int height);
  // How many times pictures have been read from files and drawn into rasters (for tests).
  int parses() const { return parses_; }
  int rasterisations() const { return rasterisations_; }

 private:
  struct Picture {
    RsvgHandle* handle = nullptr;  // nullptr: it failed and was reported
    Size size{0, 0};
  };
  using RasterKey = std::tuple<std::string, int, int>;
  struct Raster {
    cairo_surface_t* surface;
    std::list<RasterKey>::iterator recent;
  };

  const Picture& picture(const std::string& name);
  Picture load(const std::string& name);
  void fail(const std::string& name, const std::string& why);
  void forget();

  std::string folder_;
  EventLog& log_;
  std::map<std::string, Picture> pictures_;
  std::map<RasterKey, Raster> rasters_;
  std::list<RasterKey> recent_;  // most recently drawn first
  size_t rasterBytes_ = 0;
  int parses_ = 0;
  int rasterisations_ = 0;
};

}  // namespace engine
