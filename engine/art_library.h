#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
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
//
// What it draws is kept within budgets, the least recently used going first beyond them: the
// rasters drawn on the stage, and apart from them the masks that hit tests read, the picture's
// coverage alone at its size on the stage. The same picture stands at many sizes across the
// screens, and a press tests all the art under it, so that a long session would otherwise keep
// a raster of every picture at every size it was ever pressed at.
class ArtLibrary {
 public:
  static constexpr size_t kRasterBudgetBytes = size_t(64) << 20;
  static constexpr size_t kMaskBudgetBytes = size_t(2) << 20;
  static constexpr int kMaxRasterSide = 4096;

  struct Size {
    double width, height;
  };

  // What one of its caches holds, and how many it has let go to stay within its budget.
  struct CacheStats {
    size_t held = 0;
    size_t bytes = 0;
    size_t budgetBytes = 0;
    uint64_t evictions = 0;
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
  // The picture's coverage stretched over width x height pixels, one byte of alpha a pixel
  // (CAIRO_FORMAT_A8); nullptr when it cannot be shown. Valid until the next call.
  cairo_surface_t* mask(const std::string& name, int width, int height);

  // How many times pictures have been read from files and drawn into rasters (for tests).
  int parses() const { return parses_; }
  int rasterisations() const { return rasterisations_; }
  size_t picturesRead() const { return pictures_.size(); }
  CacheStats rasterStats() const { return rasters_.stats(); }
  CacheStats maskStats() const { return masks_.stats(); }

 private:
  struct Picture {
    RsvgHandle* handle = nullptr;  // nullptr: it failed and was reported
    Size size{0, 0};
  };
  using RasterKey = std::tuple<std::string, int, int>;

  // Surfaces by picture and size, within a budget of bytes, the least recently used let go
  // first.
  class Cache {
   public:
    explicit Cache(size_t budgetBytes) : budgetBytes_(budgetBytes) {}
    ~Cache() { clear(); }
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    cairo_surface_t* find(const RasterKey& key);
    // Takes the surface over, letting the oldest go until it fits.
    void add(const RasterKey& key, cairo_surface_t* surface);
    void clear();
    CacheStats stats() const { return {entries_.size(), bytes_, budgetBytes_, evictions_}; }

   private:
    struct Entry {
      cairo_surface_t* surface;
      std::list<RasterKey>::iterator recent;
    };
    size_t budgetBytes_;
    std::map<RasterKey, Entry> entries_;
    std::list<RasterKey> recent_;  // most recently used first
    size_t bytes_ = 0;
    uint64_t evictions_ = 0;
  };

  const Picture& picture(const std::string& name);
  Picture load(const std::string& name);
  cairo_surface_t* drawn(Cache& cache, const std::string& name, int width, int height, cairo_format_t format);
  void fail(const std::string& name, const std::string& why);
  void forget();

  std::string folder_;
  EventLog& log_;
  std::map<std::string, Picture> pictures_;
  Cache rasters_{kRasterBudgetBytes};
  Cache masks_{kMaskBudgetBytes};
  int parses_ = 0;
  int rasterisations_ = 0;
};

}  // namespace engine
