#include "engine/renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/paint.h"
#include "engine/text_field.h"

namespace engine {

namespace {

// A mask may itself be masked; a chain this deep is a loop (an object masked by its ancestor).
constexpr int kMaxMaskDepth = 8;

void applyMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &cm);
}

void setColor(cairo_t* cr, const Color& color, double alpha) {
  cairo_set_source_rgba(cr, ((color.rgb >> 16) & 0xff) / 255.0, ((color.rgb >> 8) & 0xff) / 255.0,
                        (color.rgb & 0xff) / 255.0, std::clamp(color.alpha * alpha, 0.0, 1.0));
}

// Quadratic curves become the cubic of the same shape, so that they are drawn exactly. A segment
// with no pen down starts from where the pen stands, as flatten() has it.
void tracePath(cairo_t* cr, const std::vector<PathCommand>& commands) {
  cairo_new_path(cr);
  Point pen, start;
  bool down = false;
  auto ensureDown = [&] {
    if (!down) cairo_move_to(cr, pen.x, pen.y);
    down = true;
  };
  for (const auto& c : commands) {
    switch (c.kind) {
      case PathCommand::Kind::Move:
        cairo_move_to(cr, c.p1.x, c.p1.y);
        pen = start = c.p1;
        down = true;
        break;
      case PathCommand::Kind::Line:
        ensureDown();
        cairo_line_to(cr, c.p1.x, c.p1.y);
        pen = c.p1;
        break;
      case PathCommand::Kind::Quad:
        ensureDown();
        cairo_curve_to(cr, pen.x + 2.0 / 3 * (c.p1.x - pen.x), pen.y + 2.0 / 3 * (c.p1.y - pen.y),
                       c.p2.x + 2.0 / 3 * (c.p1.x - c.p2.x), c.p2.y + 2.0 / 3 * (c.p1.y - c.p2.y), c.p2.x,
                       c.p2.y);
        pen = c.p2;
        break;
      case PathCommand::Kind::Cubic:
        ensureDown();
        cairo_curve_to(cr, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
        pen = c.p3;
        break;
      case PathCommand::Kind::Close:
        ensureDown();
        cairo_close_path(cr);
        pen = start;
        break;
    }
  }
}

const Graphics* graphicsOf(const DisplayObject& object) {
  if (auto* shape = dynamic_cast<const Shape*>(&object)) return &shape->graphics();
  if (auto* container = dynamic_cast<const Container*>(&object)) return &container->graphics();
  return nullptr;
}

bool hasVisibleChildren(const DisplayObject& object) {
  auto* container = dynamic_cast<const Container*>(&object);
  if (!container) return false;
  for (const auto& child : container->children()) {
    if (child->visible() && !child->isMask()) return true;
  }
  return false;
}

// Whether the object draws one layer that nothing of its own overlaps, so that its opacity can
// go straight into its colours instead of through an offscreen group.
bool singleLayer(const DisplayObject& object) {
  if (hasVisibleChildren(object)) return false;
  const Graphics* graphics = graphicsOf(object);
  if (!graphics) return true;
  int layers = 0;
  for (const auto& path : graphics->paths()) layers += (path.fill ? 1 : 0) + (path.stroke ? 1 : 0);
  return layers <= 1;
}

// Limits drawing, and with it the size of offscreen groups, to the device pixels of a local box.
bool clipTo(cairo_t* cr, const Rect& local) {
  if (local.empty()) return false;
  double xs[4] = {local.left, local.right, local.left, local.right};
  double ys[4] = {local.top, local.top, local.bottom, local.bottom};
  Rect device;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    device.add(Point{xs[i], ys[i]});
  }
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, std::floor(device.left) - 1, std::floor(device.top) - 1,
                  std::ceil(device.right) - std::floor(device.left) + 2,
                  std::ceil(device.bottom) - std::floor(device.top) + 2);
  cairo_set_matrix(cr, &saved);
  cairo_clip(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  return x2 > x1 && y2 > y1;
}

// A raster drawn with its top-left at device pixel (x, y).
void copyRaster(cairo_t* cr, cairo_surface_t* surface, double x, double y, double alpha) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, surface, x, y);
  if (alpha < 1) {
    cairo_paint_with_alpha(cr, alpha);
  } else {
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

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

// The whole device pixels, one to spare on each side, that a local box covers at the turn and
// scale of `turn`; none when the box is empty or they would be more than `mostSide` on a side.
std::optional<PixelRect> rasterBox(const Rect& local, const cairo_matrix_t& turn, int mostSide) {
  if (local.empty()) return std::nullopt;
  Rect device = Matrix{turn.xx, turn.yx, turn.xy, turn.yy, 0, 0}.apply(local);
  if (device.empty()) return std::nullopt;
  double left = std::floor(device.left) - 1, top = std::floor(device.top) - 1;
  double width = std::ceil(device.right) - left + 1, height = std::ceil(device.bottom) - top + 1;
  if (!(width > 0 && height > 0) || width > mostSide || height > mostSide) return std::nullopt;
  return PixelRect{int(left), int(top), int(width), int(height)};
}

// Draws into a raster that stands at `box` of the device, at the turn and scale of `turn`.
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

// Where sliding groups were drawn from their rasters in an update (stage units), for the next
// update to draw again.
struct Sliding {
  uint64_t update = 0;
  double scale = 1, dx = 0, dy = 0;
  std::vector<Rect> places;
  void add(const Rect& device, const DisplayObject& object) {
    Rect place = Rect::of((device.left - dx) / scale, (device.top - dy) / scale, device.width() / scale,
                          device.height() / scale);
    place.add(object.paintedArea());
    places.push_back(place);
  }
};

// Where a partial redraw draws, in stage units; an object whose painted area, grown by what a
// device pixel or two of rounding adds, meets none of them is left out.
struct Cull {
  std::vector<Rect> areas;
  double margin = 0;
  bool skips(const DisplayObject& object) const {
    Rect painted = object.paintedArea().inflated(margin);
    return std::none_of(areas.begin(), areas.end(), [&](const Rect& area) { return area.intersects(painted); });
  }
};

class TreePainter {
 public:
  explicit TreePainter(cairo_t* cr, VectorRasters* rasters = nullptr, uint64_t frame = 0, const Cull* cull = nullptr,
                       StageWhite* white = nullptr, GroupRasters* groups = nullptr, Sliding* sliding = nullptr)
      : cr_(cr), rasters_(rasters), frame_(frame), cull_(cull), white_(white), groups_(groups), sliding_(sliding) {}

  // Own content and visible children; the object's own transform, opacity and mask are the
  // caller's. `alpha` reaches the content only when it is a single layer.
  void subtree(const DisplayObject& object, double alpha) {
    if (const Graphics* graphics = graphicsOf(object); graphics && !graphics->empty()) {
      if (rasters_) {
        rasters_->draw(cr_, *graphics, alpha, frame_, white_);
      } else {
        paintGraphics(cr_, *graphics, alpha);
      }
    }
    if (auto* painted = dynamic_cast<const Painted*>(&object)) {
      whiteUnder();
      painted->paint(cr_, alpha);
    }
    if (auto* container = dynamic_cast<const Container*>(&object)) {
      for (const auto& child : container->children()) placed(*child);
    }
  }

  // A child as its parent shows it: transform, visibility, opacity, mask, pressed look.
  void placed(const DisplayObject& object) {
    if (!object.visible() || object.isMask() || object.alpha() <= 0) return;
    // A mask's own subtree is drawn whole: its painted areas are where it stands, not where it masks.
    if (cull_ && maskDepth_ == 0 && cull_->skips(object)) return;
    Matrix local = object.localMatrix();
    if (!local.drawable()) return;
    cairo_save(cr_);
    applyMatrix(cr_, local);
    withEffects(object, std::min(object.alpha(), 1.0));
    cairo_restore(cr_);
  }

 private:
  void withEffects(const DisplayObject& object, double alpha) {
    if (object.mask()) {
      masked(object, alpha);
      return;
    }
    if (groups_) {
      Rect drawn = groups_->draw(cr_, object, alpha, frame_, sliding_ ? sliding_->update : 0, white_,
                                 [&](cairo_t* rc) { TreePainter(rc, rasters_, frame_).subtree(object, 1.0); });
      if (!drawn.empty()) {
        if (sliding_) sliding_->add(drawn, object);
        return;
      }
    }
    cairo_save(cr_);
    pressedLook(object);
    if (alpha >= 1 || singleLayer(object)) {
      subtree(object, alpha);
    } else {
      whiteUnder();  // before the clip
      if (clipTo(cr_, object.localBounds())) {
        cairo_push_group(cr_);
        subtree(object, 1.0);
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, alpha);
      }
    }
    cairo_restore(cr_);
  }

  void pressedLook(const DisplayObject& object) {
    auto* button = dynamic_cast<const Button*>(&object);
    if (button && button->pressed()) applyMatrix(cr_, button->pressedLook());
  }

  // The object drawn offscreen, then shown through the alpha of its mask's drawing. The mask
  // stands where the tree puts it, wherever that is relative to the object.
  void masked(const DisplayObject& object, double alpha) {
    const DisplayObject& mask = *object.mask();
    if (!mask.visible() || maskDepth_ >= kMaxMaskDepth) return;
    Matrix maskToObject = mask.stageMatrix().then(object.stageMatrix().inverted());
    if (!maskToObject.drawable()) return;
    whiteUnder();  // before the clips below
    cairo_save(cr_);
    if (!clipTo(cr_, object.localBounds()) || !clipTo(cr_, maskToObject.apply(mask.localBounds()))) {
      cairo_restore(cr_);
      return;
    }
    ++maskDepth_;
    cairo_push_group(cr_);
    cairo_save(cr_);
    pressedLook(object);
    subtree(object, 1.0);
    cairo_restore(cr_);
    cairo_pattern_t* content = cairo_pop_group(cr_);

    cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
    cairo_save(cr_);
    applyMatrix(cr_, maskToObject);
    withEffects(mask, std::min(mask.alpha(), 1.0));
    cairo_restore(cr_);
    cairo_pattern_t* coverage = cairo_pop_group(cr_);
    --maskDepth_;

    if (alpha < 1) cairo_push_group(cr_);
    cairo_set_source(cr_, content);
    cairo_mask(cr_, coverage);
    if (alpha < 1) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(coverage);
    cairo_restore(cr_);
  }

  void whiteUnder() {
    if (white_) white_->paintUnder(cr_);
  }

  cairo_t* cr_;
  VectorRasters* rasters_;
  uint64_t frame_;
  const Cull* cull_;
  StageWhite* white_;
  GroupRasters* groups_;
  Sliding* sliding_;
  int maskDepth_ = 0;
};

}  // namespace

DeviceRaster paintRaster(const Rect& local, const cairo_matrix_t& turn, int mostSide,
                         const std::function<void(cairo_t*)>& paint) {
  std::optional<PixelRect> box = rasterBox(local, turn, mostSide);
  if (!box) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box->width, box->height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  paintInto(surface, *box, turn, paint);
  return {surface, box->x, box->y};
}

void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha) {
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (const auto& path : graphics.paths()) {
    if ((!path.fill && !path.stroke) || path.commands.empty()) continue;
    tracePath(cr, path.commands);
    if (path.fill) {
      setColor(cr, *path.fill, alpha);
      if (path.stroke) {
        cairo_fill_preserve(cr);
      } else {
        cairo_fill(cr);
      }
    }
    if (path.stroke) {
      const StrokeStyle& style = *path.stroke;
      double width = style.thickness;
      if (!(width > 0)) {  // a hairline: one device pixel at any scale
        double dy = 0;
        width = 1;
        cairo_device_to_user_distance(cr, &width, &dy);
        width = std::abs(width);
      }
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, style.round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
      cairo_set_line_join(cr, style.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
      setColor(cr, style.color, alpha);
      cairo_stroke(cr);
    }
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void paintSubtree(cairo_t* cr, const DisplayObject& object) { TreePainter(cr).subtree(object, 1.0); }

namespace {

// How far apart two changed rectangles may lie and still be redrawn as one: a rectangle of its
// own costs about as much as this many more pixels.
constexpr long kRectOverheadPixels = 4096;
constexpr size_t kMostRects = 8;
// What a device pixel of rounding and antialiasing may add around a painted area.
constexpr int kMarginPixels = 2;

long area(const PixelRect& r) { return long(r.width) * r.height; }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// Pixels each united with another when that is cheaper than keeping both, and at most a few.
void merge(std::vector<PixelRect>& rects) {
  auto extra = [&](size_t i, size_t j) { return area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]); };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        if (extra(i, j) > kRectOverheadPixels) continue;
        rects[i] = unite(rects[i], rects[j]);
        rects.erase(rects.begin() + long(j));
        merged = true;
      }
    }
  }
  while (rects.size() > kMostRects) {
    size_t bestI = 0, bestJ = 1;
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        if (extra(i, j) < extra(bestI, bestJ)) bestI = i, bestJ = j;
      }
    }
    rects[bestI] = unite(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + long(bestJ));
  }
}

}  // namespace

struct Renderer::Cache {
  cairo_surface_t* frame = nullptr;
  VectorRasters rasters;
  GroupRasters groups;
  uint64_t frames = 0, updates = 0;
  // Where the last update drew the stage; another place means another picture.
  double scale = 0, dx = 0, dy = 0;
};

Renderer::Renderer() : cache_(new Cache) {}

Renderer::~Renderer() {
  if (cache_->frame) cairo_surface_destroy(cache_->frame);
  delete cache_;
}

PixelRect Renderer::stagePixels(double scale, double dx, double dy) {
  int left = int(std::round(dx)), top = int(std::round(dy));
  return {left, top, int(std::round(dx + kStageWidth * scale)) - left, int(std::round(dy + kStageHeight * scale)) - top};
}

namespace {

bool placeable(double scale, double dx, double dy) {
  return scale > 0 && std::isfinite(scale) && std::isfinite(dx) && std::isfinite(dy) &&
         std::abs(dx) < 1e6 && std::abs(dy) < 1e6 && scale < 1e4;
}

}  // namespace

void Renderer::render(const Stage& stage, cairo_t* cr, double scale, double dx, double dy) {
  if (!placeable(scale, dx, dy)) return;
  draw(stage, cr, scale, dx, dy, {stagePixels(scale, dx, dy)}, false, false);
}

std::vector<PixelRect> Renderer::update(Stage& stage, cairo_t* cr, double scale, double dx, double dy,
                                        bool everything) {
  std::vector<Rect> changes = stage.takeDamage();
  if (!placeable(scale, dx, dy)) return {};
  everything = everything || scale != cache_->scale || dx != cache_->dx || dy != cache_->dy;
  cache_->scale = scale;
  cache_->dx = dx;
  cache_->dy = dy;
  PixelRect whole = stagePixels(scale, dx, dy);
  std::vector<PixelRect> rects;
  if (everything) {
    rects.push_back(whole);
  } else {
    for (const Rect& change : changes) {
      int left = std::max(whole.x, int(std::floor(change.left * scale + dx)) - kMarginPixels);
      int top = std::max(whole.y, int(std::floor(change.top * scale + dy)) - kMarginPixels);
      int right = std::min(whole.x + whole.width, int(std::ceil(change.right * scale + dx)) + kMarginPixels);
      int bottom = std::min(whole.y + whole.height, int(std::ceil(change.bottom * scale + dy)) + kMarginPixels);
      if (right > left && bottom > top) rects.push_back({left, top, right - left, bottom - top});
    }
    merge(rects);
  }
  if (!rects.empty()) {
    for (const Rect& place : draw(stage, cr, scale, dx, dy, rects, !everything, true)) stage.addDamage(place);
  }
  return rects;
}

std::vector<Rect> Renderer::draw(const Stage& stage, cairo_t* cr, double scale, double dx, double dy,
                                 const std::vector<PixelRect>& rects, bool cull, bool seeMotion) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (const PixelRect& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, scale, scale);
  Cull only;
  if (cull) {
    only.margin = kMarginPixels / scale;
    for (const PixelRect& r : rects) only.areas.push_back(Rect::of((r.x - dx) / scale, (r.y - dy) / scale, r.width / scale, r.height / scale));
  }
  Rect redrawn;
  for (const PixelRect& r : rects) redrawn.add(Rect::of(r.x, r.y, r.width, r.height));
  StageWhite white(redrawn);
  ++cache_->frames;
  Sliding sliding{seeMotion ? ++cache_->updates : 0, scale, dx, dy, {}};
  TreePainter(cr, &cache_->rasters, cache_->frames, cull ? &only : nullptr, &white, &cache_->groups, &sliding)
      .subtree(stage, 1.0);
  white.paintUnder(cr);  // nothing was drawn
  cache_->rasters.endFrame(cache_->frames);
  cache_->groups.endFrame(cache_->frames);
  cairo_restore(cr);
  return std::move(sliding.places);
}

bool Renderer::writePng(const Stage& stage, const std::string& path) {
  if (!cache_->frame) {
    cache_->frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kStageWidth), int(kStageHeight));
  }
  if (cairo_surface_status(cache_->frame) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cr = cairo_create(cache_->frame);
  render(stage, cr);
  bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(cache_->frame);
  return drawn && cairo_surface_write_to_png(cache_->frame, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace engine
