/*
 * Lays text out with Pango and draws it through cairo, mostly by copying finished rasters. The
 * setters for text, format and box end in relayout(), which refills the field's one layout and
 * raises layoutVersion_. paint() joins that version with the device scale and turn into a key, and
 * poseFor() answers it from the field's own poses, from the store shared by all fields, or by
 * drawing anew through paintText(). Measuring, hit testing and drawing go through the same
 * alignShift() and outlineWidth(), so that they agree on where the ink lies.
 */
#include "engine/text_field.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/paint.h"
#include "engine/runtime.h"
#include "engine/text_markup.h"

namespace engine {

namespace {

// 72 dots an inch make a markup point one unit, so <font size> and the format agree.
constexpr double kResolution = 72;

// One context for every field: unhinted, so that text measures the same at every scale.
PangoContext* sharedContext() {
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(c, kResolution);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    return c;
  }();
  return context;
}

// The rasters text fields show, by what they show: a raster lives while a field holds it.
class SharedTextRasters {
 public:
  struct Raster {
    cairo_surface_t* surface;  // a new reference for the caller
    int x, y;
  };

  std::optional<Raster> find(const std::string& key) {
    auto it = rasters_.find(key);
    if (it == rasters_.end()) return std::nullopt;
    return Raster{cairo_surface_reference(it->second.surface), it->second.x, it->second.y};
  }

  // The store keeps no reference of its own: when the last field drops the surface, cairo runs the
  // callback below and the entry goes with it. If the key is already present, the earlier raster
  // stays and the new one is left unshared.
  void add(const std::string& key, Raster raster) {
    auto [it, added] = rasters_.emplace(key, raster);
    if (!added) return;
    // The pointer to the key stays good while the map grows, because a rehash of an unordered_map
    // does not move its elements.
    auto* forget = new Forget{this, &it->first};
    cairo_surface_set_user_data(raster.surface, &kForget, forget, [](void* data) {
      auto* f = static_cast<Forget*>(data);
      f->owner->rasters_.erase(*f->key);
      delete f;
    });
  }

 private:
  struct Forget {
    SharedTextRasters* owner;
    const std::string* key;
  };
  // Cairo tells user data apart by the address of this key, not by its content.
  static inline const cairo_user_data_key_t kForget{};
  std::unordered_map<std::string, Raster> rasters_;
};

uint64_t textRastersDrawn = 0;

SharedTextRasters& sharedTextRasters() {
  static auto* rasters = new SharedTextRasters;  // never destroyed: fields may outlive statics
  return *rasters;
}

bool isFontFile(const std::filesystem::path& path) {
  auto ext = path.extension().string();
  return ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF";
}

}  // namespace

void registerFonts(const std::string& folder, EventLog& log) {
  // Fontconfig's application fonts are the process's own; a folder is added to them once.
  static std::set<std::string> registered;
  // The folder is noted before it is read, so one that fails is reported once and not tried again.
  if (!registered.insert(folder).second) return;
  std::error_code failure;
  int added = 0;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the reason is logged below.
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    if (!entry.is_regular_file() || !isFontFile(entry.path())) continue;
    if (FcConfigAppFontAddFile(FcConfigGetCurrent(),
                               reinterpret_cast<const FcChar8*>(entry.path().c_str()))) {
      ++added;
    } else {
      log.write("fail fonts " + entry.path().string() + ": not a font fontconfig can read");
    }
  }
  if (failure) {
    log.write("fail fonts " + folder + ": " + failure.message());
  } else if (added == 0) {
    log.write("fail fonts " + folder + ": no font files");
  }
  if (added == 0) return;
  PangoFontMap* map = pango_cairo_font_map_get_default();
  // Pango caches its font choices. The map must drop them, and layouts on the shared context must
  // be told, before text set earlier can take up the new fonts.
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  pango_context_changed(sharedContext());
}

TextField::TextField(double width, double height, TextFormat format)
    : DisplayObject("TextField"),
      width_(width),
      height_(height),
      format_(std::move(format)),
      layout_(pango_layout_new(sharedContext())) {
  relayout();
}

// Each pose owns one reference to its surface. Another field showing the same raster holds its
// own, so the pixels last until the final one goes.
TextField::~TextField() {
  for (const Pose& pose : poses_) {
    if (pose.surface) cairo_surface_destroy(pose.surface);
  }
  g_object_unref(layout_);
}

void TextField::setText(std::string_view plain) {
  text_ = validText(plain);
  // An empty pangoMarkup_ is what sends relayout() down the plain path; left filled, it would
  // bring the old formatted text back.
  pangoMarkup_.clear();
  markupError_.clear();
  relayout();
}

void TextField::setHtmlText(std::string_view markup) {
  TextMarkup parsed = parseTextMarkup(markup);
  text_ = std::move(parsed.plain);
  pangoMarkup_ = std::move(parsed.pango);
  markupError_ = std::move(parsed.error);
  markupReported_ = false;
  reportMarkupError();
  relayout();
}

void TextField::setFormat(TextFormat format) {
  format_ = std::move(format);
  relayout();
}

void TextField::setBoxSize(double width, double height) {
  width_ = width;
  height_ = height;
  relayout();
}

// Must follow every change of text, format or box. The new version matches no stored key, so the
// old poses are not drawn again; they leave the list as poseFor() trims it.
void TextField::relayout() {
  markChanged();
  ++layoutVersion_;
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, format_.font.c_str());
  // A size of 0 becomes 1 and 5000 becomes 1000; NaN or infinity falls back to 24.
  double size = std::isfinite(format_.size) ? std::clamp(format_.size, 1.0, 1000.0) : 24.0;
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, format_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout_, font);
  pango_font_description_free(font);

  bool wrap = format_.wrap && width_ > 0 && std::isfinite(width_);
  // Pango counts in 1024ths of a unit, so the cap keeps the product within an int: 1e6 gives
  // 1,024,000,000. A width of -1 turns wrapping off, and alignShift() reads it back to know that.
  pango_layout_set_width(layout_, wrap ? int(std::min(width_, 1e6) * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  // Without a width, this only lines the rows up against the widest one; alignShift() then moves
  // the whole block within the box.
  pango_layout_set_alignment(layout_, format_.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                      : format_.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_LEFT);
  bool shown = false;
  if (!pangoMarkup_.empty()) {
    // The markup reader only writes what Pango reads; should Pango still refuse, show the text.
    GError* refused = nullptr;
    // Tried out first because pango_layout_set_markup reports bad markup only as a warning, which
    // would leave the layout with its previous text.
    if (pango_parse_markup(pangoMarkup_.c_str(), -1, 0, nullptr, nullptr, nullptr, &refused)) {
      pango_layout_set_markup(layout_, pangoMarkup_.c_str(), -1);
      shown = true;
    } else {
      g_error_free(refused);
    }
  }
  if (!shown) pango_layout_set_text(layout_, text_.c_str(), int(text_.size()));
}

double TextField::textWidth() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return double(logical.width) / PANGO_SCALE;
}

double TextField::textHeight() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return double(logical.height) / PANGO_SCALE;
}

Rect TextField::glyphBounds() const {
  PangoRectangle ink;
  pango_layout_get_extents(layout_, &ink, nullptr);
  // Empty text or text of spaces only has no ink, and gives an empty rectangle.
  if (ink.width <= 0 || ink.height <= 0) return {};
  return Rect::of(alignShift() + double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE,
                  double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE);
}

// One rectangle round all the ink, so gaps between letters and lines take the pointer too. It is
// cut to the box because paintText() clips there.
bool TextField::hitContent(Point local) const {
  Rect ink = glyphBounds().inflated(outlineWidth());
  return Rect{std::max(ink.left, 0.0), std::max(ink.top, 0.0), std::min(ink.right, width_),
              std::min(ink.bottom, height_)}
      .contains(local);
}

std::vector<PathCommand> TextField::glyphOutline() const {
  std::vector<PathCommand> out;
  // Cairo needs a target even to build a path; the path is not cut to its single pixel.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  cairo_translate(cr, alignShift(), 0);
  pango_cairo_layout_path(cr, layout_);
  // Cairo hands a path back in the current user space. Still under the translation, the copy would
  // lose the shift again: with a shift of 10, a point at 3 must come out as 13, not 3.
  cairo_identity_matrix(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  if (path->status == CAIRO_STATUS_SUCCESS) {
    // An element's length counts its header and its points, so the points start at d[1] and a
    // curve takes four entries.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t* d = &path->data[i];
      using Kind = PathCommand::Kind;
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
          out.push_back({Kind::Move, {d[1].point.x, d[1].point.y}, {}, {}});
          break;
        case CAIRO_PATH_LINE_TO:
          out.push_back({Kind::Line, {d[1].point.x, d[1].point.y}, {}, {}});
          break;
        case CAIRO_PATH_CURVE_TO:
          out.push_back({Kind::Cubic, {d[1].point.x, d[1].point.y}, {d[2].point.x, d[2].point.y},
                         {d[3].point.x, d[3].point.y}});
          break;
        case CAIRO_PATH_CLOSE_PATH:
          out.push_back({Kind::Close, {}, {}, {}});
          break;
      }
    }
  }
  cairo_path_destroy(path);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return out;
}

// On the diagnostic channel of the runtime the field is shown in: at once when it is on the
// stage, else when it is first drawn.
void TextField::reportMarkupError() const {
  if (markupError_.empty() || markupReported_) return;
  Stage* s = stage();
  if (!s) return;
  // Set only once a stage is found, so an error from off the stage is kept for later, and a field
  // drawn every frame reports it once.
  markupReported_ = true;
  s->stageRuntime().log().write("fail text " + (name().empty() ? className() : name()) + ": " + markupError_ +
                                ", shown as plain text");
}

void TextField::paint(cairo_t* cr, double alpha) const {
  reportMarkupError();
  // Written as !(x > 0) so that a NaN size is turned away as well.
  if (text_.empty() || !(width_ > 0) || !(height_ > 0)) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_matrix_t turn = rasterTurn(m);
  // The key holds no position, so a field that merely moves keeps its raster.
  const Pose& pose = poseFor(RasterKey{layoutVersion_, turn.xx, turn.yx, turn.xy, turn.yy});
  cairo_save(cr);
  if (pose.surface) {
    // The raster is already in device pixels, so it is copied without any scale and at a whole
    // pixel, which keeps it from being resampled. With m.x0 at 10.6 and pose.x at -2, it lands at
    // 11 - 2 = 9.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pose.surface, std::round(m.x0) + pose.x, std::round(m.y0) + pose.y);
    cairo_paint_with_alpha(cr, alpha);
  } else {
    // Colours the markup sets are opaque: the field's opacity goes on the whole.
    if (alpha < 1) cairo_push_group(cr);
    paintText(cr);
    if (alpha < 1) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
}

uint64_t TextField::rastersDrawn() { return textRastersDrawn; }

// Keeps poses_ ordered by latest use, the front being the one drawn last. The reference returned
// holds only until the next call, which may reorder or shrink the list.
const TextField::Pose& TextField::poseFor(const RasterKey& key) const {
  auto found = std::find_if(poses_.begin(), poses_.end(), [&key](const Pose& pose) { return pose.key == key; });
  auto release = [](const Pose& pose) {
    if (pose.surface) cairo_surface_destroy(pose.surface);
  };
  // The second test is for an empty list, where begin() and end() are the same.
  if (found == poses_.begin() && found != poses_.end()) {
    // The count stops at kRestPaints, so the other poses are released once, on the sixth paint
    // alike. They must be released before the resize, since a Pose does not free its surface
    // itself.
    if (paintsAlike_ < kRestPaints && ++paintsAlike_ == kRestPaints) {
      std::for_each(poses_.begin() + 1, poses_.end(), release);
      poses_.resize(1);
    }
    return poses_.front();
  }
  paintsAlike_ = 1;
  if (found == poses_.end()) {
    // The newest goes to the front; a ninth pose pushes out the one unused for longest.
    poses_.insert(poses_.begin(), rasterise(key));
    if (poses_.size() > kMostPoses) {
      release(poses_.back());
      poses_.pop_back();
    }
  } else {
    // Moves the found pose to the front and keeps the order of the rest: A B C D with C found
    // becomes C A B D.
    std::rotate(poses_.begin(), found, found + 1);
  }
  return poses_.front();
}

TextField::Pose TextField::rasterise(const RasterKey& key) const {
  constexpr int kMostSide = 4096;
  std::string shown = sharedRasterKey(key);
  // The reference find() took passes to the pose, which poseFor() or the destructor releases.
  if (auto found = sharedTextRasters().find(shown)) return {key, found->surface, found->x, found->y};
  cairo_matrix_t turn;
  cairo_matrix_init(&turn, key.xx, key.yx, key.xy, key.yy, 0, 0);
  DeviceRaster raster = paintRaster(inkInBox(), turn, kMostSide, [this](cairo_t* rc) { paintText(rc); });
  ++textRastersDrawn;
  // A pose without a surface is stored as well, so paint() draws directly and the raster is not
  // attempted again while that pose is kept.
  if (!raster.surface) return {key};
  sharedTextRasters().add(shown, {raster.surface, raster.x, raster.y});
  return {key, raster.surface, raster.x, raster.y};
}

// Everything the pixels of the raster depend on: the text, its format and box, and the device
// scale and turn of the key.
std::string TextField::sharedRasterKey(const RasterKey& raster) const {
  // layoutVersion_ is left out, as each field counts its own. Zero bytes part the strings, so that
  // text "ab" without markup differs from "a" followed by "b"; validText() keeps them out of the
  // text. A new format member that changes pixels must be appended here, or fields would share
  // rasters that should differ.
  std::string key = text_;
  key += '\0';
  key += pangoMarkup_;
  key += '\0';
  key += format_.font;
  key += '\0';
  auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  for (double value : {format_.size, width_, height_, raster.xx, raster.yx, raster.xy, raster.yy}) {
    append(value);
  }
  append(format_.color);
  append(format_.align);
  append(format_.bold);
  append(format_.wrap);
  append(format_.outline);
  append(format_.outlineColor);
  return key;
}

// Unwrapped lines are placed in the box by the field, not by the layout.
double TextField::alignShift() const {
  // A wrapped layout has already been aligned by Pango across the box. Otherwise, text 120 wide in
  // a box of 200 moves by 40 when centred and 80 when right-aligned. Text wider than the box gives
  // a negative shift: 140 in 100, centred, starts at -20 and is cut on both sides.
  if (pango_layout_get_width(layout_) >= 0) return 0;
  double spare = width_ - textWidth();
  return format_.align == TextAlign::Center ? spare / 2 : format_.align == TextAlign::Right ? spare : 0;
}

// Where glyphs are drawn, within the box: a raster need hold no more.
Rect TextField::inkInBox() const {
  PangoRectangle ink;
  pango_layout_get_extents(layout_, &ink, nullptr);
  double shift = alignShift();
  Rect r = Rect::of(shift + double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
                    double(ink.height) / PANGO_SCALE)
               .inflated(1 + outlineWidth());
  return {std::max(r.left, 0.0), std::max(r.top, 0.0), std::min(r.right, width_), std::min(r.bottom, height_)};
}

// The text in the current cairo space, clipped to its box.
void TextField::paintText(cairo_t* cr) const {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_clip(cr);
  // Shifted only after the clip is set, since the box itself must not move with the text.
  cairo_translate(cr, alignShift(), 0);
  auto setColor = [cr](uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
  };
  if (double rim = outlineWidth(); rim > 0) {
    // The glyphs in the rim's colour round a small circle, under them: cairo strokes curves this
    // wide twenty times slower than it draws glyphs. The markup's own colours come off a copy
    // of the layout for it.
    PangoLayout* rimLayout = pango_layout_copy(layout_);
    if (PangoAttrList* attrs = pango_layout_get_attributes(rimLayout)) {
      // The list belongs to the layout, so a copy is filtered and then set. Only colour and its
      // opacity are removed; weight and size must stay, or the rim's glyphs would not match those
      // above them.
      PangoAttrList* plain = pango_attr_list_copy(attrs);
      auto isColour = [](PangoAttribute* a, gpointer) -> gboolean {
        return a->klass->type == PANGO_ATTR_FOREGROUND || a->klass->type == PANGO_ATTR_FOREGROUND_ALPHA;
      };
      // The filter moves the matching attributes into a list of their own, or returns null when
      // there are none.
      if (PangoAttrList* colours = pango_attr_list_filter(plain, isColour, nullptr)) pango_attr_list_unref(colours);
      pango_layout_set_attributes(rimLayout, plain);
      pango_attr_list_unref(plain);
    }
    setColor(format_.outlineColor);
    constexpr int kRimSteps = 12;
    for (int k = 0; k < kRimSteps; ++k) {
      // Twelve copies stand 30 degrees apart: a rim of 2 puts them at (2, 0), (1.73, 1), (1, 1.73)
      // and so on.
      double turn = k * 2 * std::numbers::pi / kRimSteps;
      cairo_move_to(cr, rim * std::cos(turn), rim * std::sin(turn));
      pango_cairo_show_layout(cr, rimLayout);
    }
    g_object_unref(rimLayout);
    // Back to the origin, or the fill would be drawn at the offset of the last rim copy.
    cairo_move_to(cr, 0, 0);
  }
  // Only the default colour: stretches that the markup coloured keep their own.
  setColor(format_.color);
  pango_cairo_show_layout(cr, layout_);
  cairo_restore(cr);
}

// A negative or non-finite outline counts as none, and 500 is held to 100.
double TextField::outlineWidth() const {
  return std::isfinite(format_.outline) ? std::clamp(format_.outline, 0.0, 100.0) : 0.0;
}

}  // namespace engine
