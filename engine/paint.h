#pragma once

#include <cairo.h>

#include "engine/display_object.h"

namespace engine {

// A display object that draws its own pixels with cairo (bitmaps, text, pictures). It draws in
// its own space, with the transform and clip already set, at the opacity given.
class Painted {
 public:
  virtual ~Painted() = default;
  virtual void paint(cairo_t* cr, double alpha) const = 0;
};

// Draws the object's own content and its visible subtree into the current cairo space, its own
// transform, opacity and mask left out: the one routine behind the stage and bitmap drawing.
void paintSubtree(cairo_t* cr, const DisplayObject& object);

// A vector drawing with even-odd fills and its strokes, every colour's opacity times `alpha`.
void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha = 1.0);

}  // namespace engine
