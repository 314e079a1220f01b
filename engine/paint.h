#pragma once

#include <cairo.h>

#include <functional>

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

// A raster of what `paint` draws over the local box, at the turn and scale of `turn` (its
// translation left out), on whole device pixels with one to spare on each side. Null when the
// box is empty or the raster would be more than `mostSide` pixels on a side; `x`, `y` are where
// its top-left pixel stands, from the drawing's own origin.
struct DeviceRaster {
  cairo_surface_t* surface = nullptr;
  int x = 0, y = 0;
};
// The turn and scale of a device matrix (translation left out), each part to the nearest 2^-32:
// what rasters of a pose are keyed by. The same pose reached by another order of multiplying
// (a group drawn at its full size from a shrunk one) comes out one rounding step away, and would
// otherwise be drawn again.
cairo_matrix_t rasterTurn(const cairo_matrix_t& device);

DeviceRaster paintRaster(const Rect& local, const cairo_matrix_t& turn, int mostSide,
                         const std::function<void(cairo_t*)>& paint);

// A vector drawing with even-odd fills and its strokes, every colour's opacity times `alpha`.
void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha = 1.0);

}  // namespace engine
