#pragma once

#include <memory>

#include "engine/bitmap.h"
#include "engine/display_object.h"

namespace games {

// The brush of a scratch cover: the path of every stroke since set-up (`eraserClip`) and the
// erasable bitmap it is cut out of, which masks the cover. The bitmap is opaque white except
// under the path, where it is clear.
//
// Brush edges are not antialiased, so the mask is the same whether each move cuts only its
// newest segment out (the default: a move costs the same however long the path has grown) or
// the whole mask is rebuilt from the path (fill the stroke bitmap clear, draw the path into it,
// fill the erasable bitmap white, erase the stroke bitmap out of it).
class ScratchMask {
 public:
  static constexpr int kSide = 800;
  enum class Update { Incremental, FullRebuild };

  explicit ScratchMask(Update update = Update::Incremental);
  // Both ways keep the same path and give the same mask, so the way can change at any move.
  void setUpdate(Update update) { update_ = update; }

  // The brush's line style, and the pen lifted to the point (brush units).
  void initEraser(double lineSize, engine::Point pen);
  // The pen to the point, with no line.
  void liftPen(engine::Point at);
  // A line from the pen to the point joins the path, and the mask follows. Points that are not
  // finite are ignored.
  void lineTo(engine::Point at);

  const std::shared_ptr<engine::BitmapData>& erasableBitmap() const { return erasable_; }
  const engine::BitmapData& drawnBitmap() const { return *drawn_; }
  const engine::Shape& eraserClip() const { return *eraserClip_; }

 private:
  void rebuild();
  void stamp(engine::Point from, engine::Point to);

  Update update_;
  double lineSize_ = 0;
  engine::Point pen_;
  std::shared_ptr<engine::Shape> eraserClip_;
  std::shared_ptr<engine::BitmapData> erasable_;
  std::shared_ptr<engine::BitmapData> drawn_;
  engine::Shape segment_;
};

}  // namespace games
