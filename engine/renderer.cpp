#include "engine/renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/bitmap.h"
#include "engine/paint.h"
#include "engine/raster_caches.h"

namespace engine {

namespace {

using rasters::GroupRasters;
using rasters::StageWhite;
using rasters::VectorRasters;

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

// Whether all the object shows is its own vector drawing: drawn from a raster, that is one layer
// however many paths it has, and its opacity goes into the copy.
bool drawnFromOneRaster(const DisplayObject& object) {
  return !hasVisibleChildren(object) && !dynamic_cast<const Painted*>(&object);
}

// The device box round a local box, under the current matrix.
Rect deviceBox(cairo_t* cr, const Rect& local) {
  double xs[4] = {local.left, local.right, local.left, local.right};
  double ys[4] = {local.top, local.top, local.bottom, local.bottom};
  Rect device;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    device.add(Point{xs[i], ys[i]});
  }
  return device;
}

// Limits drawing, and with it the size of offscreen groups, to the device pixels of a local box.
bool clipTo(cairo_t* cr, const Rect& local) {
  if (local.empty()) return false;
  const Rect device = deviceBox(cr, local);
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

// Where moving groups were drawn from their rasters in an update (stage units), for the next
// update to draw again.
struct MovingGroups {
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
                       StageWhite* white = nullptr, GroupRasters* groups = nullptr, MovingGroups* moving = nullptr)
      : cr_(cr), rasters_(rasters), frame_(frame), cull_(cull), white_(white), groups_(groups), moving_(moving) {}

  // Own content and visible children; the object's own transform, opacity and mask are the
  // caller's. `alpha` reaches the content only when it is a single layer.
  void subtree(const DisplayObject& object, double alpha) {
    if (const Graphics* graphics = graphicsOf(object); graphics && !graphics->unseen()) {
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
      GroupRasters::Drawn drawn =
          groups_->draw(cr_, object, alpha, frame_, moving_ ? moving_->update : 0, white_,
                        [&](cairo_t* rc) { TreePainter(rc, rasters_, frame_).subtree(object, 1.0); });
      if (!drawn.rect.empty()) {
        if (moving_ && drawn.moving) moving_->add(drawn.rect, object);
        return;
      }
    }
    cairo_save(cr_);
    pressedLook(object);
    if (alpha >= 1 || singleLayer(object) || (rasters_ && drawnFromOneRaster(object))) {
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
  // stands where the tree puts it, wherever that is relative to the object. Offscreen drawing
  // covers the box round the clip: where the clip is rectangles far apart (a finger, and a hint
  // moving elsewhere), each is drawn on its own, so that no group spans the space between them.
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
    std::vector<cairo_rectangle_t> apart = rectanglesApart();
    if (apart.empty()) {
      maskedWithin(object, mask, maskToObject, alpha);
    } else {
      cairo_matrix_t user;
      cairo_get_matrix(cr_, &user);
      for (const cairo_rectangle_t& r : apart) {
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        cairo_clip(cr_);
        cairo_set_matrix(cr_, &user);
        maskedWithin(object, mask, maskToObject, alpha);
        cairo_restore(cr_);
      }
    }
    cairo_restore(cr_);
  }

  // The clip's device rectangles when they cover less than half the box round them; else none.
  std::vector<cairo_rectangle_t> rectanglesApart() {
    cairo_matrix_t user;
    cairo_get_matrix(cr_, &user);
    cairo_identity_matrix(cr_);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    cairo_set_matrix(cr_, &user);
    std::vector<cairo_rectangle_t> out;
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles > 1) {
      Rect box;
      double area = 0;
      for (int i = 0; i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        box.add(Rect::of(r.x, r.y, r.width, r.height));
        area += r.width * r.height;
      }
      if (area * 2 < box.width() * box.height())
        out.assign(list->rectangles, list->rectangles + list->num_rectangles);
    }
    cairo_rectangle_list_destroy(list);
    return out;
  }

  void maskedWithin(const DisplayObject& object, const DisplayObject& mask, const Matrix& maskToObject,
                    double alpha) {
    ++maskDepth_;
    cairo_pattern_t* content = rasterOnly(object);
    const bool contentInDevice = content != nullptr;
    if (!content) {
      cairo_push_group(cr_);
      cairo_save(cr_);
      pressedLook(object);
      subtree(object, 1.0);
      cairo_restore(cr_);
      content = cairo_pop_group(cr_);
    }

    // A bitmap that is all its mask shows masks with its own pixels, not drawn offscreen first.
    auto* bitmap = dynamic_cast<const Bitmap*>(&mask);
    const bool pixelsAsMask = bitmap && !mask.mask() && mask.alpha() >= 1;
    cairo_pattern_t* coverage;
    if (pixelsAsMask) {
      cairo_save(cr_);
      applyMatrix(cr_, maskToObject);
      coverage = bitmap->devicePattern(cr_);
      cairo_restore(cr_);
    } else {
      cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
      cairo_save(cr_);
      applyMatrix(cr_, maskToObject);
      withEffects(mask, std::min(mask.alpha(), 1.0));
      cairo_restore(cr_);
      coverage = cairo_pop_group(cr_);
    }
    --maskDepth_;

    if (alpha < 1) cairo_push_group(cr_);
    if (contentInDevice) {
      cairo_matrix_t user;
      cairo_get_matrix(cr_, &user);
      cairo_identity_matrix(cr_);
      cairo_set_source(cr_, content);
      cairo_set_matrix(cr_, &user);
    } else {
      cairo_set_source(cr_, content);
    }
    if (pixelsAsMask) {
      cairo_save(cr_);
      cairo_identity_matrix(cr_);
      cairo_mask(cr_, coverage);
      cairo_restore(cr_);
    } else {
      cairo_mask(cr_, coverage);
    }
    if (alpha < 1) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(coverage);
  }

  // What a masked object shows where it is redrawn, when that is its own drawing's raster alone
  // (a cover whose other parts stand elsewhere): that raster, as a pattern of device space, to be
  // masked straight from rather than drawn offscreen first. None otherwise.
  cairo_pattern_t* rasterOnly(const DisplayObject& object) {
    const Graphics* graphics = graphicsOf(object);
    auto* button = dynamic_cast<const Button*>(&object);
    if (!rasters_ || !graphics || graphics->unseen() || dynamic_cast<const Painted*>(&object) ||
        (button && button->pressed()))
      return nullptr;
    if (auto* container = dynamic_cast<const Container*>(&object)) {
      cairo_matrix_t user;
      cairo_get_matrix(cr_, &user);
      cairo_identity_matrix(cr_);
      double left, top, right, bottom;
      cairo_clip_extents(cr_, &left, &top, &right, &bottom);
      cairo_set_matrix(cr_, &user);
      const Rect clip{left, top, right, bottom};
      for (const auto& child : container->children()) {
        if (!child->visible() || child->isMask()) continue;
        Rect local = child->localMatrix().apply(child->localBounds());
        if (local.empty()) continue;
        // A device pixel or two of rounding and antialiasing round what it draws.
        if (deviceBox(cr_, local).inflated(2).intersects(clip)) return nullptr;
      }
    }
    return rasters_->devicePattern(cr_, *graphics, frame_);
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
  MovingGroups* moving_;
  int maskDepth_ = 0;
};

}  // namespace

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
  MovingGroups moving{seeMotion ? ++cache_->updates : 0, scale, dx, dy, {}};
  TreePainter(cr, &cache_->rasters, cache_->frames, cull ? &only : nullptr, &white, &cache_->groups, &moving)
      .subtree(stage, 1.0);
  white.paintUnder(cr);  // nothing was drawn
  cache_->rasters.endFrame(cache_->frames);
  cache_->groups.endFrame(cache_->frames);
  cairo_restore(cr);
  return std::move(moving.places);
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
