#pragma once

#include <string>

#include "engine/display_object.h"
#include "engine/paint.h"

namespace engine {

class ArtLibrary;

// A picture from the art library shown in a box of width x height: whole and centred at its own
// proportions, or stretched over the box. Its drawn pixels, for the pointer, are the picture's
// own (opacity above a small threshold), not the box.
class SvgArt : public DisplayObject, public Painted {
 public:
  enum class Fit { Contain, Stretch };
  // Below this opacity (of 255) a pixel does not take the pointer: soft edges and shadows.
  static constexpr int kHitAlpha = 16;

  SvgArt(std::string picture, double width, double height, Fit fit = Fit::Contain);

  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture);
  double boxWidth() const { return width_; }
  double boxHeight() const { return height_; }
  void setBoxSize(double width, double height);

  // Where the picture stands within the box; empty when it cannot be shown, or while the
  // object is off the stage (the pictures are its runtime's).
  Rect pictureRect() const;

  Rect contentBounds() const override { return Rect::of(0, 0, width_, height_); }
  bool hitContent(Point local) const override;
  void paint(cairo_t* cr, double alpha) const override;

 private:
  // The stage's art library, or nullptr off the stage.
  ArtLibrary* library() const;
  const Rect& placed() const;

  std::string picture_;
  double width_, height_;
  Fit fit_;
  mutable bool fitted_ = false;
  mutable Rect rect_;
};

}  // namespace engine
