#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display_object.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/paint.h"

typedef struct _PangoLayout PangoLayout;

namespace engine {

// Makes every font file in the folder (Andika's regular and bold) known to the text fields,
// once per folder. A folder with no fonts is reported on the log; text then falls back to
// whatever fonts the system has.
void registerFonts(const std::string& folder, EventLog& log);

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font = "Andika";
  double size = 24;  // units per em
  uint32_t color = 0x000000;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  bool wrap = false;  // wrap at the box's width; otherwise lines run on and are cut at the box
  double outline = 0;  // units of rim in outlineColor round every glyph, under it; 0: none
  uint32_t outlineColor = 0xFFFFFF;
};

// Text in a box of width x height, laid out once per change and drawn from its top-left. The
// pointer takes it only where its glyphs are (their bounds, rim included), never over the empty
// rest of its box: a box laid out roomy must not stand over what lies beside its text.
class TextField : public DisplayObject, public Painted {
 public:
  TextField(double width, double height, TextFormat format = {});
  ~TextField() override;

  // The text shown: markup removed, entities decoded, line breaks as "\n".
  const std::string& text() const { return text_; }
  void setText(std::string_view plain);
  // Formatted text (see text_markup.h); source that is not well formed shows as it stands.
  void setHtmlText(std::string_view markup);
  // Why the last markup was shown as plain text; empty when it was well formed.
  const std::string& markupError() const { return markupError_; }

  const TextFormat& format() const { return format_; }
  void setFormat(TextFormat format);
  double boxWidth() const { return width_; }
  double boxHeight() const { return height_; }
  void setBoxSize(double width, double height);

  // The size the laid-out text takes, in units.
  double textWidth() const;
  double textHeight() const;
  // The box the glyphs' own ink covers, in the field's space (a letter's body, no line spacing).
  Rect glyphBounds() const;
  // The glyphs' outlines as a path in the field's space, to draw as a vector shape of its own.
  std::vector<PathCommand> glyphOutline() const;

  Rect contentBounds() const override { return Rect::of(0, 0, width_, height_); }
  bool hitContent(Point local) const override;
  void paint(cairo_t* cr, double alpha) const override;
  // How many text rasters all fields have drawn: what their caching spared, for tests.
  static uint64_t rastersDrawn();

 private:
  // The key of the raster the text was last drawn into: its layout and its device scale and turn.
  struct RasterKey {
    uint64_t layout = 0;
    double xx = 0, yx = 0, xy = 0, yy = 0;
    bool operator==(const RasterKey&) const = default;
  };

  void relayout();
  double alignShift() const;
  Rect inkInBox() const;
  double outlineWidth() const;
  void paintText(cairo_t* cr) const;
  // A raster of the text at one device scale and turn.
  struct Pose {
    RasterKey key;
    cairo_surface_t* surface = nullptr;  // null: too large for one, drawn directly
    int x = 0, y = 0;                    // raster origin from the field's, device pixels
  };
  const Pose& poseFor(const RasterKey& key) const;
  Pose rasterise(const RasterKey& key) const;
  std::string sharedRasterKey(const RasterKey& key) const;

  double width_, height_;
  TextFormat format_;
  std::string text_;
  std::string pangoMarkup_;  // empty: the text is plain
  void reportMarkupError() const;

  std::string markupError_;
  mutable bool markupReported_ = false;
  PangoLayout* layout_;
  uint64_t layoutVersion_ = 0;
  // Text is drawn once into a raster and copied from it to the nearest whole device pixel until
  // its text, format, box or device scale changes. Fields that show the same text in the same
  // format and box at the same device scale share one raster. While a field keeps changing
  // scale (a card that squashes as it hops) it keeps the rasters of its last few scales, most
  // recent first, and comes back to them. Drawn alike this many times in a row it is at rest and
  // keeps only one: a hop holds one squash for a frame or three.
  static constexpr size_t kMostPoses = 8;
  static constexpr int kRestPaints = 6;
  mutable std::vector<Pose> poses_;
  mutable int paintsAlike_ = 0;
};

}  // namespace engine
