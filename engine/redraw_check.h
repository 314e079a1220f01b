#pragma once

#include <cairo.h>

#include "engine/renderer.h"
#include "engine/runtime.h"

namespace engine {

// After every tick, brings one picture up to date by redrawing only what changed, draws another
// whole, and reports on the diagnostic channel (`fail redraw: ...`) where the two differ: a
// change the stage's tracking missed leaves stale pixels in the first. For tests; it costs a
// full redraw a tick. The stage is drawn at a letterboxed scale, as a window would show it.
class RedrawCheck {
 public:
  static constexpr double kScale = 0.8, kOffsetX = 3, kOffsetY = 5;

  RedrawCheck(Runtime& runtime, Renderer& renderer);
  ~RedrawCheck();
  RedrawCheck(const RedrawCheck&) = delete;
  RedrawCheck& operator=(const RedrawCheck&) = delete;

  // Compares once; whether the two pictures agree.
  bool check();
  long ticksChecked() const { return checked_; }

 private:
  Runtime& runtime_;
  Renderer& renderer_;
  cairo_surface_t* partial_;
  cairo_surface_t* full_;
  bool first_ = true;
  long checked_ = 0;
};

}  // namespace engine
