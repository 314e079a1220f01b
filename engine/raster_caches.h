#pragma once

#include <cairo.h>

#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/paint.h"
#include "engine/renderer.h"
#include "engine/text_field.h"

// The renderer's rasters: of vector drawings at their device scale and turn, and of groups that
// slide as one, with what they share (the device box of a raster, the copy to whole device
// pixels, forgetting what is no longer drawn, the stage's white under what is drawn first).
namespace engine::rasters {

// A raster drawn with its top-left at device pixel (x, y).
void copyRaster(cairo_t* cr, cairo_surface_t* surface, double x, double y, double alpha);

// The whole device pixels, one to spare on each side, that a local box covers at the turn and
// scale of `turn`; none when the box is empty or they would be more than `mostSide` on a side.
std::optional<PixelRect> rasterBox(const Rect& local, const cairo_matrix_t& turn, int mostSide);

// Draws into a raster that stands at `box` of the device, at the turn and scale of `turn`.
void paintInto(cairo_surface_t* surface, const PixelRect& box, const cairo_matrix_t& turn,
               const std::function<void(cairo_t*)>& paint);

// Drops the rasters of what was not drawn for `keep` frames: gone, or long hidden.
template <class Map, class Release>
void forgetUnseen(Map& map, uint64_t frame, uint64_t keep, Release release) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.lastFrame + keep < frame) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// The stage's white, painted under the first thing drawn in a redraw, unless that thing is an
// opaque raster covering all of what is redrawn: then the white would only be painted over.
class StageWhite {
 public:
  explicit StageWhite(const Rect& redrawn) : redrawn_(redrawn) {}
  // Before drawing anything else.
  void paintUnder(cairo_t* cr) {
    if (!pending_) return;
    pending_ = false;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Before drawing an opaque raster over the device pixels given.
  void coverWith(cairo_t* cr, const Rect& device) {
    if (pending_ && device.left <= redrawn_.left && device.top <= redrawn_.top && device.right >= redrawn_.right &&
        device.bottom >= redrawn_.bottom) {
      pending_ = false;
    }
    paintUnder(cr);
  }

 private:
  Rect redrawn_;  // device pixels
  bool pending_ = true;
};

// Vector drawings are drawn into a raster at their device scale and turn and copied from it to
// the nearest whole device pixel, so that art standing still, or only moving, costs a copy.
// Drawing through the raster whenever it fits, never depending on what was drawn before, keeps
// a redraw of part of the stage pixel for pixel what a redraw of all of it gives.
class VectorRasters {
 public:
  static constexpr size_t kBudgetBytes = size_t(96) << 20;
  static constexpr uint64_t kKeepFrames = 48;
  static constexpr int kMostSide = 8192;
  // Below this many pixels a copy saves too little over drawing with alpha to look for one.
  static constexpr long kLeastOpaqueCopyPixels = 256 * 256;

  VectorRasters() = default;
  VectorRasters(const VectorRasters&) = delete;
  VectorRasters& operator=(const VectorRasters&) = delete;
  ~VectorRasters() {
    for (auto& [graphics, entry] : entries_) release(entry);
  }

  void draw(cairo_t* cr, const Graphics& graphics, double alpha, uint64_t frame, StageWhite* white) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Key key{graphics.version(), m.xx, m.yx, m.xy, m.yy};
    Entry& entry = entries_[&graphics];
    entry.lastFrame = frame;
    if (!(entry.key == key)) {
      entry.key = key;
      entry.current = entry.unrasterisable = false;
    }
    if (!entry.current && !entry.unrasterisable) {
      entry.current = rasterise(entry, graphics, key, frame);
      entry.unrasterisable = !entry.current;
    }
    if (entry.unrasterisable) {  // too large: drawn directly while it stands so
      if (white) white->paintUnder(cr);
      paintGraphics(cr, graphics, alpha);
      return;
    }
    double x = std::round(m.x0) + entry.offsetX, y = std::round(m.y0) + entry.offsetY;
    if (!white) {
    } else if (alpha >= 1 && cairo_image_surface_get_format(entry.surface) == CAIRO_FORMAT_RGB24) {
      white->coverWith(cr, Rect::of(x, y, cairo_image_surface_get_width(entry.surface),
                                    cairo_image_surface_get_height(entry.surface)));
    } else {
      white->paintUnder(cr);
    }
    copyRaster(cr, entry.surface, x, y, alpha);
  }

  // Forgets the drawings not seen for a while, and those gone with them.
  void endFrame(uint64_t frame) {
    forgetUnseen(entries_, frame, kKeepFrames, [this](Entry& entry) { release(entry); });
  }

 private:
  struct Key {
    uint64_t version = 0;
    double xx = 0, yx = 0, xy = 0, yy = 0;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    cairo_surface_t* surface = nullptr;
    int offsetX = 0, offsetY = 0;  // raster origin from the drawing's own origin, whole pixels
    bool current = false;  // the surface shows the drawing at the key's transform
    bool unrasterisable = false;
    uint64_t lastFrame = 0;
  };

  bool rasterise(Entry& entry, const Graphics& graphics, const Key& key, uint64_t frame) {
    cairo_matrix_t turn;
    cairo_matrix_init(&turn, key.xx, key.yx, key.xy, key.yy, 0, 0);
    std::optional<PixelRect> box = rasterBox(graphics.reach(), turn, kMostSide);
    if (!box) return false;
    // Art that turns or grows frame by frame is drawn again into the raster it had, when it fits.
    if (entry.surface && cairo_image_surface_get_format(entry.surface) == CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_width(entry.surface) == box->width &&
        cairo_image_surface_get_height(entry.surface) == box->height) {
      cairo_t* clear = cairo_create(entry.surface);
      cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
      cairo_paint(clear);
      cairo_destroy(clear);
    } else {
      release(entry);
      size_t bytes = size_t(box->width) * size_t(box->height) * 4;
      if (bytes > kBudgetBytes || !makeRoom(bytes, frame)) return false;
      cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box->width, box->height);
      if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return false;
      }
      entry.surface = made;
      bytes_ += bytes;
    }
    paintInto(entry.surface, *box, turn, [&graphics](cairo_t* rc) { paintGraphics(rc, graphics, 1.0); });
    entry.offsetX = box->x;
    entry.offsetY = box->y;
    keepOpaqueAsCopy(entry);
    return true;
  }

  // A drawing that covers a rectangle of whole pixels opaquely and nothing else (a sky, a
  // backdrop) keeps just that rectangle, with no alpha: drawn over, it is a plain copy.
  void keepOpaqueAsCopy(Entry& entry) {
    cairo_surface_t* surface = entry.surface;
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (long(width) * height < kLeastOpaqueCopyPixels) return;
    // Every row that is not bare holds one opaque run, the same in each, and those rows follow
    // each other.
    int left = 0, right = 0, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      int first = 0;
      while (first < width && row[first] == 0) ++first;
      if (first == width) {
        if (top >= 0 && bottom < 0) bottom = y;
        continue;
      }
      if (bottom >= 0 || row[first] < 0xff000000u) return;
      int last = width;
      while (row[last - 1] == 0) --last;
      for (int x = first; x < last; ++x) {
        if (row[x] < 0xff000000u) return;
      }
      if (top < 0) {
        top = y, left = first, right = last;
      } else if (first != left || last != right) {
        return;
      }
    }
    if (top < 0) return;
    if (bottom < 0) bottom = height;
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, right - left, bottom - top);
    if (cairo_surface_status(opaque) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(opaque);
      return;
    }
    cairo_t* cr = cairo_create(opaque);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(opaque);
    release(entry);
    entry.surface = opaque;
    bytes_ += size_t(right - left) * size_t(bottom - top) * 4;
    entry.offsetX += left;
    entry.offsetY += top;
  }

  // Over budget, the rasters longest unseen go first; those of this frame stay.
  bool makeRoom(size_t bytes, uint64_t frame) {
    while (bytes_ + bytes > kBudgetBytes) {
      Entry* oldest = nullptr;
      for (auto& [graphics, entry] : entries_) {
        if (entry.surface && entry.lastFrame < frame && (!oldest || entry.lastFrame < oldest->lastFrame)) {
          oldest = &entry;
        }
      }
      if (!oldest) return false;
      release(*oldest);
    }
    return true;
  }

  void release(Entry& entry) {
    if (!entry.surface) return;
    bytes_ -= size_t(cairo_image_surface_get_width(entry.surface)) * size_t(cairo_image_surface_get_height(entry.surface)) * 4;
    cairo_surface_destroy(entry.surface);
    entry.surface = nullptr;
    entry.current = false;
  }

  std::unordered_map<const Graphics*, Entry> entries_;
  size_t bytes_ = 0;
};

// Groups of texts and shapes that slide as one (a title bobbing, a caption gliding in) are
// drawn, while they slide, from one raster of the whole group copied to the nearest whole device
// pixel: one copy a frame rather than one for each member. A group slides at an update that
// finds it moved, its members and its turn and scale as at the update before; it is drawn member
// by member as any other art once it stands, turns, grows or changes. The update after one that
// drew a group sliding draws its place again, so that a group come to rest is drawn member by
// member over all of it; partial and full redraws choose alike, by what the updates saw.
class GroupRasters {
 public:
  static constexpr size_t kLeastMembers = 4;
  static constexpr int kMostSide = 2048;
  static constexpr uint64_t kKeepFrames = 48;

  GroupRasters() = default;
  GroupRasters(const GroupRasters&) = delete;
  GroupRasters& operator=(const GroupRasters&) = delete;
  ~GroupRasters() {
    for (auto& [id, group] : groups_) release(group);
  }

  // Draws the object from its group raster when it is a sliding group (`update` counts the
  // updates, 0 outside them); `paintMembers` draws its members into the raster. The device
  // pixels drawn, or none when the object is to be drawn member by member.
  Rect draw(cairo_t* cr, const DisplayObject& object, double alpha, uint64_t frame, uint64_t update, StageWhite* white,
            const std::function<void(cairo_t*)>& paintMembers) {
    if (!signature(object, signature_)) return {};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Group& group = groups_[object.id()];
    group.lastFrame = frame;
    auto sameTurn = [&m](const cairo_matrix_t& other) {
      return m.xx == other.xx && m.yx == other.yx && m.xy == other.xy && m.yy == other.yy;
    };
    if (update != 0 && group.seenUpdate != update) {
      group.sliding = group.seenUpdate != 0 && group.signature == signature_ && sameTurn(group.seen) &&
                      (m.x0 != group.seen.x0 || m.y0 != group.seen.y0);
      group.signature = signature_;
      group.seen = m;
      group.seenUpdate = update;
    }
    if (!group.sliding || !(group.signature == signature_) || !sameTurn(group.seen) || m.x0 != group.seen.x0 ||
        m.y0 != group.seen.y0) {
      return {};
    }
    if (!group.surface || !(group.rasterSignature == signature_) || !sameTurn(group.rasterTurn)) {
      if (!rasterise(group, object, m, paintMembers)) return {};
    }
    double x = std::round(m.x0) + group.offsetX, y = std::round(m.y0) + group.offsetY;
    if (white) white->paintUnder(cr);
    copyRaster(cr, group.surface, x, y, alpha);
    return Rect::of(x, y, cairo_image_surface_get_width(group.surface), cairo_image_surface_get_height(group.surface));
  }

  // Forgets the groups not seen for a while.
  void endFrame(uint64_t frame) { forgetUnseen(groups_, frame, kKeepFrames, release); }

 private:
  struct Group {
    // As the last update saw it.
    std::vector<uint64_t> signature;
    cairo_matrix_t seen{};
    uint64_t seenUpdate = 0;
    bool sliding = false;
    // The raster: of the members as `rasterSignature` has them, at the turn and scale of `rasterTurn`.
    std::vector<uint64_t> rasterSignature;
    cairo_matrix_t rasterTurn{};
    cairo_surface_t* surface = nullptr;
    int offsetX = 0, offsetY = 0;
    uint64_t lastFrame = 0;
  };

  // What a group's pixels depend on: each member, what it shows and where it stands in the group.
  // False for what is no such group: a button, a clip of its own pixels, members that hold others
  // or masks.
  static bool signature(const DisplayObject& object, std::vector<uint64_t>& out) {
    auto* container = dynamic_cast<const Container*>(&object);
    if (!container || container->children().size() < kLeastMembers || dynamic_cast<const Button*>(&object) ||
        dynamic_cast<const Painted*>(&object) || dynamic_cast<const Stage*>(&object)) {
      return false;
    }
    out.clear();
    out.push_back(container->graphics().version());
    for (const auto& member : container->children()) {
      uint64_t version = 0;
      if (auto* shape = dynamic_cast<const Shape*>(member.get())) {
        version = shape->graphics().version();
      } else if (auto* text = dynamic_cast<const TextField*>(member.get())) {
        version = text->contentVersion();
      } else {
        return false;
      }
      if (member->mask() || member->isMask()) return false;
      Matrix place = member->localMatrix();
      out.insert(out.end(), {member->id(), version, uint64_t(member->visible()), std::bit_cast<uint64_t>(member->alpha()),
                             std::bit_cast<uint64_t>(place.a), std::bit_cast<uint64_t>(place.b),
                             std::bit_cast<uint64_t>(place.c), std::bit_cast<uint64_t>(place.d),
                             std::bit_cast<uint64_t>(place.tx), std::bit_cast<uint64_t>(place.ty)});
    }
    return true;
  }

  bool rasterise(Group& group, const DisplayObject& object, const cairo_matrix_t& m,
                 const std::function<void(cairo_t*)>& paintMembers) {
    release(group);
    DeviceRaster raster = paintRaster(object.localBounds(), m, kMostSide, paintMembers);
    if (!raster.surface) return false;
    group.surface = raster.surface;
    group.offsetX = raster.x;
    group.offsetY = raster.y;
    group.rasterSignature = signature_;
    group.rasterTurn = m;
    return true;
  }

  static void release(Group& group) {
    if (group.surface) cairo_surface_destroy(group.surface);
    group.surface = nullptr;
  }

  std::unordered_map<uint64_t, Group> groups_;  // by object id
  std::vector<uint64_t> signature_;              // reused from draw to draw
};

}  // namespace engine::rasters
