#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/bitmap.h"
#include "engine/movie_clip.h"
#include "games/paint/paint_art.h"
#include "games/paint/paint_pens.h"
#include "games/paint/paint_pictures.h"

namespace games::paint {

// A colourable region of a page (`M1` .. `M20`): a white area, and its strokes as its children.
// A tap's stroke is a fill: a box round the region, laid into the raster through the region's part of it.
// A stroke's pixels go segment by segment into the page's raster as it grows, clipped to the
// part of the region no higher region covers, so a frame copies one raster whatever the strokes
// on it. The stroke keeps its vector path, not drawn again itself, so that the region's part of
// the raster can be drawn anew when a stroke is taken away.
class PaintRegion : public StillClip {
 public:
  explicit PaintRegion(const Outline& outline);

  // The raster the region's strokes show in; `toInk` takes region coordinates to its pixels.
  void inkInto(std::shared_ptr<engine::BitmapData> ink, const engine::Matrix& toInk);
  // Draws one segment, in region coordinates, into the raster.
  void inkSegment(engine::Point from, engine::Point to, uint32_t colour, double thickness);
  // Makes the stroke a fill of the region in the colour, and draws it into the raster.
  void inkFill(engine::Graphics& stroke, uint32_t colour);
  // Wipes the region's part of the raster and draws the strokes it holds there again.
  void redrawInk();

 private:
  // The region's part of the raster: its area less the regions stacked above it, in the
  // raster's pixels from `shownAt_`. Made at the first stroke: by then every region stands.
  const engine::BitmapData& shownArea();
  void drawClipped();
  void fillShown(uint32_t colour);

  std::shared_ptr<engine::BitmapData> ink_;
  engine::Matrix toInk_;
  std::shared_ptr<engine::BitmapData> shown_;
  engine::Point shownAt_;
  // Off the display tree: `segment_`, masked by the region's part of the raster.
  std::shared_ptr<engine::Container> clipped_;
  std::shared_ptr<engine::Shape> segment_;
};

// The colouring page: twenty regions under the outline `black`, seventeen pens, undo
// (`Retreat`) and clear (`Clear_page`), and the feedback clips `ms`, `ms2`, `ms3`. It stands as
// the root's `paint` at the stage origin, unscaled.
class PaintPage : public engine::MovieClip {
 public:
  explicit PaintPage(const PaintPicture& picture);

  void startPencilTool(engine::Event& event);
  void drawPencilTool(engine::Event& event);
  void stopPencilTool(engine::Event& event);
  void boardOut(engine::Event& event);
  // Registered as "fl_MOUSE_OVER", "F_hitTestPoint", "fl_Retreat" and "fl_Clear_page".
  void regionEntered(engine::Event& event);
  void outlineCrossed(engine::Event& event);
  void undoPressed(engine::Event& event);
  void clearPressed(engine::Event& event);
  // The pen handlers: `fl_MouseOverHandler` for pen 1, `fl_MouseOverHandler_2` .. `_17`.
  void choosePen(int k);

  void describeFields(nlohmann::json& out) const override;
  // The raster every stroke of the page shows in, above the regions and below the outline.
  const engine::BitmapData& ink() const { return *ink_; }

  // The driver's fields show these as "Array_list", "pencilDraw", "BOARD", "Can_Drw" and "pen_".
  std::vector<std::shared_ptr<engine::Shape>> strokes;
  std::shared_ptr<engine::Shape> currentStroke;
  std::weak_ptr<PaintRegion> activeRegion;
  bool penDown = false;
  double lineSize = kLineSize;
  uint32_t currentColor = kStartColour;
  int chosenPen = 0;  // 0 before any pen is chosen

 private:
  void setUp();
  engine::Point inRegion(const engine::DisplayObject& region, engine::Point stagePoint) const;
  // The region that holds the stroke by its name, or nullptr.
  PaintRegion* regionOf(const engine::Shape& stroke) const;
  void playFeedback(std::string_view clip);
  // Once a visit, when at least half the regions hold a stroke: the page counts as coloured.
  void countColouredPage();

  std::shared_ptr<engine::BitmapData> ink_;
  engine::Point drawnTo_;
  uint32_t strokeColour_ = kStartColour;
  // Pressed on a region and not moved since: a release there is a tap.
  bool stillPress_ = false;
  bool colouredCounted_ = false;
};

}  // namespace games::paint
