#pragma once

#include "engine/geometry.h"

namespace host {

// Where the stage sits in a window of width x height pixels: as large as fits, centred, on
// whole pixels; the rest are bars.
struct Letterbox {
  double scale = 1;
  double dx = 0;
  double dy = 0;

  static Letterbox fit(int width, int height);
  // A window pixel in stage units, held to the stage's edges: a finger in a bar still drags
  // what it holds along the edge rather than out of sight.
  engine::Point toStage(double px, double py) const;
};

}  // namespace host
