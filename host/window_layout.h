#pragma once

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace host {

using engine::PixelRect;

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

// One density-independent pixel of a 640 x 360 phone screen, in window pixels: what the
// advertising network sizes its views in.
double densityPixel(int width, int height);

// The strip a banner takes at the bottom centre of a window: 320 x 50 density-independent pixels.
PixelRect bannerStrip(int width, int height);

// How a window lays the app out. While a banner shows, the stage is fitted into the window
// above the banner's strip, the letterbox's bars making the room, so that the banner covers
// nothing of the stage.
struct WindowLayout {
  Letterbox stage;
  bool bannerShows = false;
  PixelRect banner;  // the banner's strip while it shows

  static WindowLayout of(int width, int height, bool bannerShows);
  // The banner's strip in stage units (nothing while no banner shows): what of the stage's
  // plane it stands over. Laid out above it, the stage ends where the strip starts.
  engine::Rect bannerOnStage() const;
};

}  // namespace host
