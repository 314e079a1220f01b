#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// A rectangle of a raster (from its top-left) whose pixels are all opaque, in runs of its rows.
// A run of rows each of one colour throughout (a band of sky, the body of a hill) is filled with
// that colour where it is drawn, rather than copied: the pixels it covers are then only written,
// not read from the raster as well.
struct OpaqueCore {
  struct Rows {
    int top = 0, height = 0;
    std::optional<uint32_t> colour;  // every pixel of these rows, when they are all alike
  };
  PixelRect rect;
  std::vector<Rows> rows;

  bool empty() const { return rect.width <= 0 || rect.height <= 0; }
  // The core of `rect` in a raster, its rows read into runs.
  static OpaqueCore of(cairo_surface_t* surface, const PixelRect& rect);
};

// A raster drawn with its top-left at device pixel (x, y), over what lies there.
void copyRaster(cairo_t* cr, cairo_surface_t* surface, double x, double y, double alpha,
                const OpaqueCore* core = nullptr);

// The whole device pixels, one to spare on each side, round a box of the device; none when the
// box is empty or they would be more than `mostSide` on a side.
std::optional<PixelRect> rasterBox(const Rect& device, int mostSide);

// A hash of a drawing's paths, their fills and strokes: drawings alike hash alike.
uint64_t hashOf(const std::vector<VectorPath>& drawing);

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
//
// A drawing keeps a raster for each of the last few turns and scales it was drawn at (its
// poses, matched exactly), so that art whose motion repeats (a sun turning round, a balloon
// tilting to and fro) is drawn once for each pose in its first cycle and copied after.
//
// Drawings alike share their rasters: a screen that replaces another with the same art (the
// first menu arriving over the start-up's last frame, a backdrop drawn again by the next
// screen) copies what the one before drew rather than drawing it again. A raster shared is
// never drawn into again; its bytes are counted once, and freed with its last holder.
class VectorRasters {
 public:
  static constexpr size_t kBudgetBytes = size_t(96) << 20;
  static constexpr uint64_t kKeepFrames = 48;
  // What one drawing may hold in poses: as many as it could draw in the keep span, and bytes
  // enough for a loop of 40 turns of art some 230 pixels across (a sun's rays turning round,
  // about 9 MB); a drawing larger than that keeps its one raster, as still art does. Art that
  // grows or shrinks (a rainbow popping up) rarely comes back to a size, while turning art comes
  // back to its angles: poses at scales other than the present one are kept only while small,
  // so that art growing frame by frame does not hold a raster of each size it passed.
  static constexpr size_t kMostPoses = kKeepFrames;
  static constexpr size_t kMostPoseBytes = kBudgetBytes / 8;
  // Enough for the seven squashes of a letter card hopping (about 3 MB).
  static constexpr size_t kMostOtherScaleBytes = size_t(4) << 20;
  static constexpr int kMostSide = 8192;
  // Below this many pixels a plain copy saves too little over drawing with alpha to look for one.
  static constexpr long kLeastOpaqueCopyPixels = 256 * 256;

  VectorRasters() = default;
  VectorRasters(const VectorRasters&) = delete;
  VectorRasters& operator=(const VectorRasters&) = delete;
  ~VectorRasters() {
    for (auto& [graphics, entry] : entries_) releaseAll(entry);
  }

  void draw(cairo_t* cr, const Graphics& graphics, double alpha, uint64_t frame, StageWhite* white) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Pose& pose = poseFor(graphics, m, frame);
    if (!pose.surface) {  // too large: drawn directly while it stands so
      if (white) white->paintUnder(cr);
      // Its paths may overlap: under an opacity they are drawn together, then faded as one.
      if (alpha < 1) cairo_push_group(cr);
      paintGraphics(cr, graphics);
      if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
      }
      return;
    }
    double x = std::round(m.x0) + pose.offsetX, y = std::round(m.y0) + pose.offsetY;
    const PixelRect& core = pose.opaqueCore.rect;
    if (!white) {
    } else if (alpha >= 1 && !pose.opaqueCore.empty()) {
      white->coverWith(cr, Rect::of(x + core.x, y + core.y, core.width, core.height));
    } else {
      white->paintUnder(cr);
    }
    copyRaster(cr, pose.surface, x, y, alpha, &pose.opaqueCore);
  }

  // The drawing's raster where `draw` would copy it, as a pattern of device space; none when it is
  // too large to keep one.
  cairo_pattern_t* devicePattern(cairo_t* cr, const Graphics& graphics, uint64_t frame) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Pose& pose = poseFor(graphics, m, frame);
    if (!pose.surface) return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pose.surface);
    cairo_matrix_t toRaster;
    cairo_matrix_init_translate(&toRaster, -(std::round(m.x0) + pose.offsetX), -(std::round(m.y0) + pose.offsetY));
    cairo_pattern_set_matrix(pattern, &toRaster);
    return pattern;
  }

  // How many rasters were drawn, and the bytes of those held: what caching spared, for tests
  // and benchmarks.
  uint64_t rastersDrawn() const { return rastersDrawn_; }
  size_t bytesHeld() const { return bytes_; }

  // Forgets the poses not drawn for a while, and the drawings gone with them.
  void endFrame(uint64_t frame) {
    for (auto& [graphics, entry] : entries_) {
      std::erase_if(entry.poses, [&](Pose& pose) {
        if (pose.lastFrame + kKeepFrames >= frame) return false;
        release(pose);
        return true;
      });
    }
    forgetUnseen(entries_, frame, kKeepFrames, [this](Entry& entry) { releaseAll(entry); });
  }

 private:
  struct Turn {
    double xx = 0, yx = 0, xy = 0, yy = 0;
    bool operator==(const Turn&) const = default;
  };
  struct Pose {
    Turn turn;
    cairo_surface_t* surface = nullptr;  // none when too large to keep
    int offsetX = 0, offsetY = 0;        // raster origin from the drawing's own origin, whole pixels
    OpaqueCore opaqueCore;
    uint64_t lastFrame = 0;
  };
  struct Entry {
    uint64_t version = 0;     // of the graphics its poses show
    std::vector<Pose> poses;  // each of another turn
    uint64_t lastFrame = 0;
    // What the poses show, to find a drawing alike: the graphics may be gone while its entry
    // waits to be forgotten.
    std::vector<VectorPath> drawing;
    uint64_t drawingHash = 0;
  };

  // The drawing's raster at the turn and scale of `m`, drawn if it has none there yet.
  Pose& poseFor(const Graphics& graphics, const cairo_matrix_t& m, uint64_t frame) {
    Entry& entry = entries_[&graphics];
    entry.lastFrame = frame;
    if (entry.version != graphics.version()) {
      releaseAll(entry);
      entry.version = graphics.version();
      entry.drawing = graphics.paths();
      entry.drawingHash = hashOf(entry.drawing);
    }
    cairo_matrix_t snapped = rasterTurn(m);
    Turn turn{snapped.xx, snapped.yx, snapped.xy, snapped.yy};
    auto found = std::find_if(entry.poses.begin(), entry.poses.end(), [&turn](const Pose& p) { return p.turn == turn; });
    if (found == entry.poses.end()) {
      Pose made = rasterise(entry, graphics, turn, frame);  // may drop others of its poses
      found = entry.poses.insert(entry.poses.end(), made);
    }
    found->lastFrame = frame;
    return *found;
  }

  static size_t bytesOf(cairo_surface_t* surface) {
    return surface ? size_t(cairo_image_surface_get_width(surface)) * size_t(cairo_image_surface_get_height(surface)) * 4 : 0;
  }

  // The drawing's raster at `turn`, in the room its least recently drawn poses leave when it
  // holds as many as it may; one with no surface when it is too large to keep.
  Pose rasterise(Entry& entry, const Graphics& graphics, const Turn& turn, uint64_t frame) {
    Pose pose{turn, nullptr, 0, 0, {}, frame};
    cairo_matrix_t m;
    cairo_matrix_init(&m, turn.xx, turn.yx, turn.xy, turn.yy, 0, 0);
    std::optional<PixelRect> box =
        rasterBox(graphics.reachThrough(Matrix{turn.xx, turn.yx, turn.xy, turn.yy, 0, 0}), kMostSide);
    if (!box) return pose;
    size_t bytes = size_t(box->width) * size_t(box->height) * 4;
    if (bytes > kBudgetBytes) return pose;
    const Pose* alike = poseAlike(entry, turn);
    while (Pose* oldest = leastRecentToDrop(entry, turn, bytes)) {
      // Art that turns or grows frame by frame is drawn again into a raster it had, when it fits
      // and no other drawing shows it.
      cairo_surface_t* old = oldest->surface;
      if (!alike && !pose.surface && old && cairo_surface_get_reference_count(old) == 1 &&
          cairo_image_surface_get_width(old) == box->width && cairo_image_surface_get_height(old) == box->height) {
        pose.surface = old;
        oldest->surface = nullptr;
        cairo_t* clear = cairo_create(old);
        cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clear);
        cairo_destroy(clear);
      } else {
        release(*oldest);
      }
      entry.poses.erase(entry.poses.begin() + (oldest - entry.poses.data()));
    }
    if (alike) {
      pose = *alike;
      pose.lastFrame = frame;
      cairo_surface_reference(pose.surface);
      return pose;
    }
    if (!pose.surface) {
      if (!makeRoom(bytes, frame)) return pose;
      cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box->width, box->height);
      if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return pose;
      }
      pose.surface = made;
      bytes_ += bytes;
    }
    paintInto(pose.surface, *box, m, [&graphics](cairo_t* rc) { paintGraphics(rc, graphics, 1.0); });
    ++rastersDrawn_;
    pose.offsetX = box->x;
    pose.offsetY = box->y;
    pose.opaqueCore = OpaqueCore::of(pose.surface, opaqueCore(pose.surface));
    return pose;
  }

  // Another drawing's raster of the same drawing at `turn`, if one is held.
  const Pose* poseAlike(const Entry& entry, const Turn& turn) const {
    for (const auto& [graphics, other] : entries_) {
      if (&other == &entry || other.drawingHash != entry.drawingHash || !(other.drawing == entry.drawing)) continue;
      for (const Pose& pose : other.poses) {
        if (pose.surface && pose.turn == turn) return &pose;
      }
    }
    return nullptr;
  }

  // The pose to drop before one of `bytes` at `turn` is kept: the least recently drawn when the
  // drawing holds as many poses as it may, or of those at another scale when they hold more
  // than is kept of them; none when there is room.
  static Pose* leastRecentToDrop(Entry& entry, const Turn& turn, size_t bytes) {
    size_t held = 0, otherScales = 0;
    Pose *oldest = nullptr, *oldestOtherScale = nullptr;
    for (Pose& pose : entry.poses) {
      held += bytesOf(pose.surface);
      if (!oldest || pose.lastFrame < oldest->lastFrame) oldest = &pose;
      if (sameScale(pose.turn, turn)) continue;
      otherScales += bytesOf(pose.surface);
      if (!oldestOtherScale || pose.lastFrame < oldestOtherScale->lastFrame) oldestOtherScale = &pose;
    }
    if (oldest && (entry.poses.size() >= kMostPoses || held + bytes > kMostPoseBytes)) return oldest;
    return otherScales > kMostOtherScaleBytes ? oldestOtherScale : nullptr;
  }

  // Whether two turns stretch alike, whatever their angles.
  static bool sameScale(const Turn& a, const Turn& b) {
    auto near = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max(std::abs(x), std::abs(y)); };
    return near(a.xx * a.xx + a.yx * a.yx, b.xx * b.xx + b.yx * b.yx) &&
           near(a.xy * a.xy + a.yy * a.yy, b.xy * b.xy + b.yy * b.yy);
  }

  // A large rectangle of opaque pixels in a raster, as wide as the opaque run of one of its rows
  // (a sky, a backdrop, the body of a hill or a card: what is drawn over from edge to edge); none
  // when it would be too small for a copy to save over drawing with alpha.
  static PixelRect opaqueCore(cairo_surface_t* surface) {
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (long(width) * height < kLeastOpaqueCopyPixels) return {};
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride); };
    auto opaque = [&](int y, int from, int to) {
      const uint32_t* pixels = row(y);
      return std::all_of(pixels + from, pixels + to, [](uint32_t p) { return p >= 0xff000000u; });
    };
    // A core large enough is at least this tall, so it crosses one of the rows this far apart,
    // and that row's longest run holds it: only those rows are searched, each grown up and down
    // for as long as the rows hold its run.
    int tallest = int((kLeastOpaqueCopyPixels + width - 1) / width);
    PixelRect best;
    for (int y = 0; y < height; y += tallest) {
      if (y >= best.y && y < best.y + best.height) continue;
      const uint32_t* pixels = row(y);
      int from = 0, to = 0;
      for (int x = 0; x < width;) {
        if (pixels[x] < 0xff000000u) {
          ++x;
          continue;
        }
        int start = x;
        while (x < width && pixels[x] >= 0xff000000u) ++x;
        if (x - start > to - from) from = start, to = x;
      }
      if (long(to - from) * height <= long(best.width) * best.height) continue;
      int top = y, bottom = y + 1;
      while (top > 0 && opaque(top - 1, from, to)) --top;
      while (bottom < height && opaque(bottom, from, to)) ++bottom;
      if (long(to - from) * (bottom - top) > long(best.width) * best.height) best = {from, top, to - from, bottom - top};
    }
    if (long(best.width) * best.height < kLeastOpaqueCopyPixels) return {};
    return best;
  }

  // Over budget, the poses longest unseen go first; those of this frame stay.
  bool makeRoom(size_t bytes, uint64_t frame) {
    while (bytes_ + bytes > kBudgetBytes) {
      Entry* holder = nullptr;
      std::vector<Pose>::iterator oldest;
      for (auto& [graphics, entry] : entries_) {
        for (auto it = entry.poses.begin(); it != entry.poses.end(); ++it) {
          if (it->surface && it->lastFrame < frame && (!holder || it->lastFrame < oldest->lastFrame)) {
            holder = &entry;
            oldest = it;
          }
        }
      }
      if (!holder) return false;
      release(*oldest);
      holder->poses.erase(oldest);
    }
    return true;
  }

  void release(Pose& pose) {
    if (!pose.surface) return;
    if (cairo_surface_get_reference_count(pose.surface) == 1) bytes_ -= bytesOf(pose.surface);
    cairo_surface_destroy(pose.surface);
    pose.surface = nullptr;
  }

  void releaseAll(Entry& entry) {
    for (Pose& pose : entry.poses) release(pose);
    entry.poses.clear();
  }

  std::unordered_map<const Graphics*, Entry> entries_;
  size_t bytes_ = 0;
  uint64_t rastersDrawn_ = 0;
};

// Groups that slide, fade or grow and shrink as one (a caption gliding in, a menu's tiles
// fading in, a picture popping up, a title shrinking into its corner) are drawn,
// while they do, from one raster of the whole group: copied to the nearest whole device pixel at
// the group's opacity, or scaled down from a raster at its full size while it grows or shrinks.
// That is one copy a frame rather than one for each member, the members drawn offscreen and
// faded, or the members drawn again at each size they pass. A group moves at an update that
// finds it moved, faded or scaled evenly (turned no other way), with its members as at the
// update before, or at the first update that finds it fading or scaling after it stood; it is
// drawn member by member as any other art once it stands, turns or changes. The update after
// one that drew a group moving draws its place again, so that a group come to rest is drawn
// member by member over all of it; partial and full redraws choose alike, by what the updates
// saw. Sliding, a group is worth its raster from a few members on; fading or scaling, from one.
// A container drawn whole (Container::drawnWhole) is drawn from its raster at every update and
// full redraw alike, standing or sliding, and drawn again into it when its members or its turn
// and scale change; it asks for no redraw of its own.
class GroupRasters {
 public:
  static constexpr size_t kLeastMembers = 4;
  // Members counted at every depth; a group of more is drawn member by member.
  static constexpr size_t kMostMembers = 256;
  static constexpr int kMostSide = 2048;
  static constexpr uint64_t kKeepFrames = 48;
  // How far past its raster's size a moving group is stretched rather than drawn again: a
  // picture popping up a little past its full size, a button beating, for the frame or two they
  // stand there. At rest a group is drawn afresh.
  static constexpr double kMostStretch = 1.2;

  GroupRasters() = default;
  GroupRasters(const GroupRasters&) = delete;
  GroupRasters& operator=(const GroupRasters&) = delete;
  ~GroupRasters() {
    for (auto& [id, group] : groups_) release(group);
  }

  // The device pixels drawn from a group raster, and whether they were drawn for its motion,
  // to be drawn again at the next update.
  struct Drawn {
    Rect rect;
    bool moving = false;
  };

  // Draws the object from its group raster when it is a moving group (`update` counts the
  // updates, 0 outside them) or one drawn whole; `paintMembers` draws its members into the
  // raster. Nothing drawn when the object is to be drawn member by member.
  Drawn draw(cairo_t* cr, const DisplayObject& object, double alpha, uint64_t frame, uint64_t update,
             StageWhite* white, const std::function<void(cairo_t*)>& paintMembers) {
    if (!mayHoldMembers(object)) return {};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Group& group = groups_[object.id()];
    group.lastFrame = frame;
    if (static_cast<const Container&>(object).drawnWhole()) return {drawWhole(cr, object, alpha, frame, white, paintMembers, m, group)};
    bool lookedInto = false;  // the members' signature taken just now
    if (update != 0 && group.seenUpdate != update) {
      group.moving = false;
      // Only a group that moved may move on: one standing still is not looked into, and its
      // first update in motion finds no members to compare with. Fading or scaling, it is
      // drawn from its raster from that first update on, with its members as they are then:
      // drawn member by member, its art would be drawn afresh at a scale it shows for one frame.
      bool moved = group.seenUpdate == 0 || !sameMatrix(m, group.seen) || alpha != group.seenAlpha;
      size_t members = moved ? signature(object, signature_) : 0;
      lookedInto = members > 0;
      bool firstInMotion = group.signature.empty();
      if (members > 0 && group.seenUpdate != 0 && (group.signature == signature_ || firstInMotion)) {
        std::optional<double> grown = evenScale(group.seen, m);
        bool slid = grown == 1.0 && (m.x0 != group.seen.x0 || m.y0 != group.seen.y0);
        bool faded = grown == 1.0 && alpha != group.seenAlpha;
        bool scaled = grown && *grown != 1.0;
        group.moving = scaled || faded || (!firstInMotion && slid && (alpha < 1 || members >= kLeastMembers));
      }
      if (members > 0) {
        group.signature = signature_;
      } else {
        group.signature.clear();
      }
      group.seen = m;
      group.seenAlpha = alpha;
      group.seenUpdate = update;
    }
    if (!group.moving || !sameMatrix(m, group.seen) || alpha != group.seenAlpha) return {};
    if (!lookedInto && (signature(object, signature_) == 0 || !(group.signature == signature_))) return {};
    std::optional<double> ofRaster = group.surface && group.rasterSignature == signature_
                                         ? evenScale(group.rasterTurn, m)
                                         : std::nullopt;
    if (!ofRaster || *ofRaster > kMostStretch) {
      // Drawn at the group's own full size when it is smaller than that, so that the sizes it
      // grows or shrinks through are all drawn from the one raster.
      double own = object.scaleX() == object.scaleY() && object.scaleX() > 0 ? object.scaleX() : 1.0;
      double toFull = own < 1 ? 1 / own : 1.0;
      cairo_matrix_t full = m;
      full.xx *= toFull, full.yx *= toFull, full.xy *= toFull, full.yy *= toFull;
      if (!rasterise(group, object, full, paintMembers)) return {};
      ofRaster = 1 / toFull;
    }
    group.movedFrame = frame;
    if (white) white->paintUnder(cr);
    int width = cairo_image_surface_get_width(group.surface), height = cairo_image_surface_get_height(group.surface);
    if (*ofRaster == 1.0) {
      double x = std::round(m.x0) + group.offsetX, y = std::round(m.y0) + group.offsetY;
      copyRaster(cr, group.surface, x, y, alpha);
      return {Rect::of(x, y, width, height), true};
    }
    if (!group.shrunk || !sameMatrix(group.shrunkFor, m)) {
      if (!shrinkInto(group, m, *ofRaster)) return {};
    }
    double x = group.shrunkX, y = group.shrunkY;
    copyRaster(cr, group.shrunk, x, y, alpha);
    return {Rect::of(x, y, cairo_image_surface_get_width(group.shrunk), cairo_image_surface_get_height(group.shrunk)),
            true};
  }

  // Forgets the groups not seen for a while, and the rasters of those long at rest.
  void endFrame(uint64_t frame) {
    for (auto& [id, group] : groups_) {
      if (group.surface && group.movedFrame + kKeepFrames < frame) release(group);
    }
    forgetUnseen(groups_, frame, kKeepFrames, release);
  }

 private:
  struct Group {
    // As the last update saw it.
    std::vector<uint64_t> signature;
    cairo_matrix_t seen{};
    double seenAlpha = 1;
    uint64_t seenUpdate = 0;
    bool moving = false;
    // The raster: of the members as `rasterSignature` has them, at the turn and scale of `rasterTurn`.
    std::vector<uint64_t> rasterSignature;
    cairo_matrix_t rasterTurn{};
    cairo_surface_t* surface = nullptr;
    int offsetX = 0, offsetY = 0;
    // The raster scaled to the group's size at `shrunkFor`, on whole device pixels from
    // (shrunkX, shrunkY): drawn once for an update, whatever part of it is redrawn, so that a
    // partial redraw shows what a full one does.
    cairo_surface_t* shrunk = nullptr;
    cairo_matrix_t shrunkFor{};
    int shrunkX = 0, shrunkY = 0;
    uint64_t lastFrame = 0, movedFrame = 0;
  };

  // A group drawn whole: from its raster while its members and its turn and scale stay as the
  // raster has them, drawn again into it when they change.
  Rect drawWhole(cairo_t* cr, const DisplayObject& object, double alpha, uint64_t frame, StageWhite* white,
                 const std::function<void(cairo_t*)>& paintMembers, const cairo_matrix_t& m, Group& group) {
    if (signature(object, signature_) == 0) return {};
    bool fits = group.surface && group.rasterSignature == signature_ && evenScale(group.rasterTurn, m) == 1.0;
    if (!fits && !rasterise(group, object, m, paintMembers)) return {};
    group.movedFrame = frame;
    if (white) white->paintUnder(cr);
    double x = std::round(m.x0) + group.offsetX, y = std::round(m.y0) + group.offsetY;
    copyRaster(cr, group.surface, x, y, alpha);
    return Rect::of(x, y, cairo_image_surface_get_width(group.surface), cairo_image_surface_get_height(group.surface));
  }

  static bool shrinkInto(Group& group, const cairo_matrix_t& m, double shrink) {
    int width = cairo_image_surface_get_width(group.surface), height = cairo_image_surface_get_height(group.surface);
    double left = m.x0 + group.offsetX * shrink, top = m.y0 + group.offsetY * shrink;
    int x = int(std::floor(left)), y = int(std::floor(top));
    int shrunkWidth = int(std::ceil(left + width * shrink)) - x + 1;
    int shrunkHeight = int(std::ceil(top + height * shrink)) - y + 1;
    cairo_surface_t* out = group.shrunk;
    if (!out || cairo_image_surface_get_width(out) != shrunkWidth || cairo_image_surface_get_height(out) != shrunkHeight) {
      releaseShrunk(group);
      out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, shrunkWidth, shrunkHeight);
      if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return false;
      }
      group.shrunk = out;
    }
    cairo_t* sc = cairo_create(out);
    cairo_set_operator(sc, CAIRO_OPERATOR_SOURCE);
    cairo_translate(sc, m.x0 - x, m.y0 - y);
    cairo_scale(sc, shrink, shrink);
    cairo_set_source_surface(sc, group.surface, group.offsetX, group.offsetY);
    cairo_pattern_set_filter(cairo_get_source(sc), CAIRO_FILTER_BILINEAR);
    cairo_paint(sc);
    cairo_destroy(sc);
    cairo_surface_flush(out);
    group.shrunkFor = m;
    group.shrunkX = x;
    group.shrunkY = y;
    return true;
  }

  static void releaseShrunk(Group& group) {
    if (group.shrunk) cairo_surface_destroy(group.shrunk);
    group.shrunk = nullptr;
  }

  static bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
  }

  // How many times `from`'s turn and scale `to` is, when it is that scaled evenly: the same
  // turn, grown or shrunk alike every way.
  static std::optional<double> evenScale(const cairo_matrix_t& from, const cairo_matrix_t& to) {
    if (to.xx == from.xx && to.yx == from.yx && to.xy == from.xy && to.yy == from.yy) return 1.0;
    double fromSize = std::hypot(std::hypot(from.xx, from.yx), std::hypot(from.xy, from.yy));
    double toSize = std::hypot(std::hypot(to.xx, to.yx), std::hypot(to.xy, to.yy));
    if (!(fromSize > 0) || !(toSize > 0)) return std::nullopt;
    double k = toSize / fromSize;
    auto near = [fromSize](double a, double b) { return std::abs(a - b) <= 1e-9 * fromSize; };
    if (!near(to.xx, k * from.xx) || !near(to.yx, k * from.yx) || !near(to.xy, k * from.xy) || !near(to.yy, k * from.yy)) {
      return std::nullopt;
    }
    return k;
  }

  // What a group's pixels depend on: its own drawing and each member at every depth, as it has
  // changed (a button among them drawn held down in the raster as it is on the stage). How many
  // members it has; none for what is no such group: a button held down, a clip of its own
  // pixels, one that holds masks, none or too many members.
  // A button held down is drawn smaller, and all it holds with it.
  static bool held(const DisplayObject& object) {
    auto* button = dynamic_cast<const Button*>(&object);
    return button && button->pressed();
  }

  static bool mayHoldMembers(const DisplayObject& object) {
    auto* container = dynamic_cast<const Container*>(&object);
    return container && !container->children().empty() && !held(object) &&
           !dynamic_cast<const Painted*>(&object) && !dynamic_cast<const Stage*>(&object);
  }

  static size_t signature(const DisplayObject& object, std::vector<uint64_t>& out) {
    if (!mayHoldMembers(object)) return 0;
    auto* container = static_cast<const Container*>(&object);
    out.clear();
    out.push_back(container->graphics().version());
    size_t members = 0;
    return addMembers(*container, out, members) ? members : 0;
  }

  static bool addMembers(const Container& holder, std::vector<uint64_t>& out, size_t& members) {
    for (const auto& member : holder.children()) {
      if (++members > kMostMembers || member->mask() || member->isMask()) {
        return false;
      }
      out.insert(out.end(), {member->id(), member->changeCount()});
      auto* inner = dynamic_cast<const Container*>(member.get());
      if (inner && !inner->children().empty()) {
        out.push_back(inner->graphics().version());
        if (!addMembers(*inner, out, members)) return false;
        out.push_back(0);  // where its members end
      }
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
    releaseShrunk(group);
  }

  std::unordered_map<uint64_t, Group> groups_;  // by object id
  std::vector<uint64_t> signature_;              // reused from draw to draw
};

}  // namespace engine::rasters
