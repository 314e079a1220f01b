#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/bitmap.h"
#include "engine/movie_clip.h"
#include "games/paint/paint_pens.h"
#include "games/paint/paint_pictures.h"

namespace games::paint {

// A colourable region of a page (`M1` .. `M20`): a white area, the raster its strokes show in,
// and the strokes themselves as its children. A stroke's pixels are drawn into the raster
// segment by segment as it grows, clipped to the region's area, so a frame copies one raster
// whatever the strokes on it; the stroke keeps its vector path, not drawn again itself, so
// that the raster can be drawn anew when a stroke is taken away.
class PaintRegion : public engine::MovieClip {
 public:
  explicit PaintRegion(const Outline& outline);

  // Draws one segment, in region coordinates, into the raster.
  void inkSegment(engine::Point from, engine::Point to, uint32_t colour, double thickness);
  // Draws every stroke the region holds into an empty raster.
  void redrawInk();
  const engine::BitmapData& ink() const { return *ink_; }

 private:
  void drawClipped();

  std::shared_ptr<engine::BitmapData> ink_;
  engine::Matrix toInk_;
  // Off the display tree: `segment_` masked by a copy of the region's area.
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
  void fl_MOUSE_OVER(engine::Event& event);
  void F_hitTestPoint(engine::Event& event);
  void fl_Retreat(engine::Event& event);
  void fl_Clear_page(engine::Event& event);
  // The pen handlers: `fl_MouseOverHandler` for pen 1, `fl_MouseOverHandler_2` .. `_17`.
  void choosePen(int k);

  void describeFields(nlohmann::json& out) const override;

  std::vector<std::shared_ptr<engine::Shape>> Array_list;
  std::shared_ptr<engine::Shape> pencilDraw;
  std::weak_ptr<PaintRegion> BOARD;
  bool Can_Drw = false;
  double lineSize = kLineSize;
  uint32_t currentColor = kStartColour;
  int pen_ = 0;

 private:
  void setUp();
  engine::Point inRegion(const engine::DisplayObject& region, engine::Point stagePoint) const;
  // The region that holds the stroke by its name, or nullptr.
  PaintRegion* regionOf(const engine::Shape& stroke) const;
  void playFeedback(std::string_view clip);

  engine::Point drawnTo_;
  uint32_t strokeColour_ = kStartColour;
};

}  // namespace games::paint
