/*
 * Loads SVG pictures by name from a folder and draws them to cairo surfaces at the pixel sizes
 * asked for. A request first looks in a cache keyed by name and size; on a miss the SVG is parsed,
 * at most once per name, then drawn and cached. Failures are remembered too, so a bad picture is
 * logged once and then gives null until the folder is set again. The library owns the surfaces it
 * returns: a later draw may evict one and destroy it.
 */
#include "engine/art_library.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>

#include "engine/text_field.h"

namespace engine {

namespace {

// The name becomes a single file name under "pictures", so "a.b" passes while "a/b" would point
// into another folder and is refused.
bool validName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

}  // namespace

void ArtLibrary::setDirectory(const std::string& folder) {
  // Pictures, surfaces and remembered failures are keyed by name without the folder, so old ones
  // would otherwise answer for the new folder.
  forget();
  folder_ = folder;
  registerFonts((std::filesystem::path(folder) / "fonts").string(), log_);
}

ArtLibrary::~ArtLibrary() { forget(); }

void ArtLibrary::forget() {
  rasters_.clear();
  masks_.clear();
  for (auto& [name, picture] : pictures_) {
    // A picture that failed has an entry with a null handle, which must not be unreferenced.
    if (picture.handle) g_object_unref(picture.handle);
  }
  pictures_.clear();
}

void ArtLibrary::fail(const std::string& name, const std::string& why) {
  log_.write("fail picture " + name + ": " + why);
}

ArtLibrary::Picture ArtLibrary::load(const std::string& name) {
  if (!validName(name)) {
    fail(name, "not a picture name");
    return {};
  }
  if (folder_.empty()) {
    fail(name, "no picture folder set");
    return {};
  }
  std::string path = (std::filesystem::path(folder_) / "pictures" / (name + ".svg")).string();
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing)) {
    fail(name, "no file " + path);
    return {};
  }
  ++parses_;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    fail(name, std::string("unreadable SVG: ") + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return {};
  }
  Picture picture{handle, {0, 0}};
  gdouble width = 0, height = 0;
  gboolean hasViewBox = false;
  RsvgRectangle viewBox{};
  // Without a usable pixel size the viewBox decides: "0 0 200 100" gives 200 x 100. The comma runs
  // a call that returns nothing, then tests what it filled in.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0) {
    picture.size = {width, height};
  } else if (rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                                  &viewBox),
             hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
    picture.size = {viewBox.width, viewBox.height};
  } else {
    fail(name, "no size (neither width and height nor a viewBox)");
    g_object_unref(handle);
    return {};
  }
  return picture;
}

const ArtLibrary::Picture& ArtLibrary::picture(const std::string& name) {
  auto found = pictures_.find(name);
  // An empty Picture from a failed load is stored as well, which stops a second parse and a second
  // log line.
  if (found == pictures_.end()) found = pictures_.emplace(name, load(name)).first;
  return found->second;
}

std::optional<ArtLibrary::Size> ArtLibrary::pictureSize(const std::string& name) {
  const Picture& p = picture(name);
  if (!p.handle) return std::nullopt;
  return p.size;
}

cairo_surface_t* ArtLibrary::raster(const std::string& name, int width, int height) {
  return drawn(rasters_, name, width, height, CAIRO_FORMAT_ARGB32);
}

cairo_surface_t* ArtLibrary::mask(const std::string& name, int width, int height) {
  // The key holds no format, so masks need a cache apart from the colour rasters of the same name
  // and size.
  return drawn(masks_, name, width, height, CAIRO_FORMAT_A8);
}

cairo_surface_t* ArtLibrary::drawn(Cache& cache, const std::string& name, int width, int height,
                                   cairo_format_t format) {
  if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) return nullptr;
  RasterKey key{name, width, height};
  if (cairo_surface_t* found = cache.find(key)) return found;
  const Picture& p = picture(name);
  if (!p.handle) return nullptr;

  ++rasterisations_;
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  cairo_t* cr = cairo_create(surface);
  // Each axis scales on its own, so the picture fills the surface even if stretched: 200 x 100
  // drawn at 50 x 50 scales by 0.25 and 0.5.
  cairo_scale(cr, width / p.size.width, height / p.size.height);
  RsvgRectangle viewport{0, 0, p.size.width, p.size.height};
  GError* error = nullptr;
  bool ok = rsvg_handle_render_document(p.handle, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!ok) {
    fail(name, std::string("cannot be drawn: ") + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    g_object_unref(p.handle);
    // The emptied entry keeps forget() from releasing the handle twice and makes later draws
    // return null early.
    pictures_[name] = Picture{};
    return nullptr;
  }
  cairo_surface_flush(surface);
  cache.add(key, surface);
  return surface;
}

namespace {

size_t bytesOf(cairo_surface_t* surface) {
  // Stride counts row padding: a 100 x 50 ARGB32 surface takes 400 * 50 = 20,000 bytes.
  return size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface));
}

}  // namespace

cairo_surface_t* ArtLibrary::Cache::find(const RasterKey& key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  // Splicing moves the list node without invalidating the iterator kept in the entry.
  recent_.splice(recent_.begin(), recent_, found->second.recent);
  return found->second.surface;
}

// Takes ownership of the surface. The key must not be cached yet, which drawn() ensures by looking
// first.
void ArtLibrary::Cache::add(const RasterKey& key, cairo_surface_t* surface) {
  size_t bytes = bytesOf(surface);
  // Least recently used surfaces go first. One larger than the whole budget empties the cache and
  // is still added.
  while (!recent_.empty() && bytes_ + bytes > budgetBytes_) {
    auto oldest = entries_.find(recent_.back());
    bytes_ -= bytesOf(oldest->second.surface);
    cairo_surface_destroy(oldest->second.surface);
    entries_.erase(oldest);
    recent_.pop_back();
    ++evictions_;
  }
  recent_.push_front(key);
  entries_.emplace(key, Entry{surface, recent_.begin()});
  bytes_ += bytes;
}

void ArtLibrary::Cache::clear() {
  for (auto& [key, entry] : entries_) cairo_surface_destroy(entry.surface);
  entries_.clear();
  recent_.clear();
  bytes_ = 0;
}

}  // namespace engine
