#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "engine/svg_art.h"

namespace games::puzzle {

// A picture drawn as one flat colour through its own opacity: exactly the shape the picture
// covers at that box, for the shadows of the pieces.
class Silhouette : public engine::SvgArt {
 public:
  Silhouette(std::string picture, double width, double height, uint32_t rgb, double alpha);
  void paint(cairo_t* cr, double alpha) const override;

 private:
  uint32_t rgb_;
  double alpha_;
};

// A picture that a child drags: its origin is the top-left of its box, its size that of the box.
// While it is lifted it is drawn slightly larger around the point that holds it, over a soft
// shadow; its x and y stay as they are, and the lift is gone again before anything measures it.
class PuzzlePiece : public engine::Container {
 public:
  static constexpr double kLiftScale = 1.08;
  static constexpr double kGripRadius = 24;

  PuzzlePiece(std::string picture, double width, double height);

  const std::string& picture() const { return art_->picture(); }
  // `grab`: the point that holds the piece, in its own space.
  void lift(engine::Point grab);
  void settle();
  bool lifted() const { return !liftLayers_.empty(); }

 private:
  std::shared_ptr<engine::SvgArt> art_;
  std::vector<std::shared_ptr<engine::DisplayObject>> liftLayers_;  // the soft shadow and the grip
};

// Where a piece belongs: its silhouette at its box, never moved and never hit by the pointer.
class PieceShadow : public engine::Container {
 public:
  static constexpr uint32_t kColour = 0x5F5880;
  static constexpr double kAlpha = 1.0;  // the scene does not show through

  PieceShadow(std::string picture, double width, double height);
};

// A thing to find in the tap-to-find picture: a picture that stays where it is, with a ring
// round it once it is counted.
class FindTarget : public engine::Container {
 public:
  FindTarget(std::string picture, double size, double turn);
  void markFound();
  bool marked() const { return mark_->visible(); }

 private:
  std::shared_ptr<engine::Shape> mark_;
};

}  // namespace games::puzzle
