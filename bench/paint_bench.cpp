// What colouring costs: a frame of a colouring page drawn afresh with 1,000 strokes of 200
// segments on it against the empty page, and a frame in which the finger extends a stroke at its
// 5,000th segment against its 10th, and a tap that fills the largest region with the frame that
// shows it. Each figure stands beside the cost of copying one full
// 1280 x 720 frame buffer in the same run (`x_memcpy`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/stage.h"
#include "games/paint/paint_page.h"
#include "shell/root_timeline.h"

namespace {

using bench::App;
using bench::Frame;
using bench::FrameBufferCopy;
using bench::report;
using Clock = bench::Clock;
using engine::Point;

constexpr double kCircle = 8;  // strokes go round in circles this wide, inside their region

// The butterfly page, its playhead on the frame that sets it up.
games::paint::PaintPage& openPage(App& app) {
  app.session->runtime().stopAllSounds();
  app.session->root().gotoAndStop(3, "Scene 10");
  app.session->runtime().tick();
  return app.session->root().child<games::paint::PaintPage>("paint");
}

// A point of the region with room around it for a stroke's circles.
Point roomIn(engine::Stage& stage, const engine::DisplayObject& region) {
  engine::Rect box = region.boundsIn(nullptr);
  for (double y = box.top; y <= box.bottom; y += 4) {
    for (double x = box.left; x <= box.right; x += 4) {
      bool fits = stage.targetAt({x, y}) == &region;
      for (int i = 0; i < 8 && fits; ++i) {
        double a = i * std::numbers::pi / 4;
        fits = stage.targetAt({x + 2 * kCircle * std::cos(a), y + 2 * kCircle * std::sin(a)}) == &region;
      }
      if (fits) return {x, y};
    }
  }
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

Point onCircle(Point centre, int step) {
  double a = step * 0.3;
  return {centre.x + kCircle * std::cos(a), centre.y + kCircle * std::sin(a)};
}

// A finger down at the centre, then round it for `segments` moves.
void drawStroke(engine::Stage& stage, Point centre, int segments) {
  stage.pointerDown(centre);
  for (int s = 0; s < segments; ++s) stage.pointerMove(onCircle(centre, s));
}

// The butterfly page in a 1280 x 720 frame, and a point of its largest region, the paper, with
// room round it.
struct OnThePaper {
  Frame frame{1280, 720};
  FrameBufferCopy copy;
  App app;
  games::paint::PaintPage& page = openPage(app);
  engine::Stage& stage = app.session->stage();
  Point centre = roomIn(stage, page.child("M1"));
};

// The page with `range(0)` strokes of 200 segments, the regions taken in turn, drawn afresh each
// frame as after the window is uncovered.
void BM_PaintPageFullFrame(benchmark::State& state) {
  Frame frame(int(state.range(1)), int(state.range(2)));
  FrameBufferCopy copy;
  App app;
  auto& page = openPage(app);
  engine::Stage& stage = app.session->stage();
  std::vector<Point> spots;
  for (int k = 1; k <= games::paint::kRegionCount; ++k) spots.push_back(roomIn(stage, page.child("M" + std::to_string(k))));
  for (int64_t i = 0; i < state.range(0); ++i) {
    Point at = spots[size_t(i) % spots.size()];
    drawStroke(stage, at, 200);
    stage.pointerUp(at);
  }
  app.session->runtime().tick();
  double frameSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    app.session->runtime().tick();
    app.session->renderer().render(stage, frame.cr, frame.scale);
    cairo_surface_flush(frame.surface);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    frameSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
  }
  report(state, frameSeconds, copySeconds, state.iterations());
  state.counters["strokes"] = double(page.strokes.size());
}
BENCHMARK(BM_PaintPageFullFrame)
    ->ArgNames({"strokes", "w", "h"})
    ->Args({0, 1280, 720})
    ->Args({20, 1280, 720})
    ->Args({1000, 1280, 720})
    ->Args({0, 1920, 1080})
    ->Args({1000, 1920, 1080})
    ->UseManualTime();

// One move of the finger that extends a stroke, then the frame that shows it (only what changed
// is redrawn), with the stroke standing at `range(0)` segments; it is begun again once it has
// grown by a hundred more. The stroke is in the largest region, the paper.
void BM_PaintStrokeSegment(benchmark::State& state) {
  const int from = int(state.range(0));
  OnThePaper paper;
  auto& [frame, copy, app, page, stage, centre] = paper;
  drawStroke(stage, centre, from);
  frame.draw(*app.session);
  int step = from;
  double frameSeconds = 0, copySeconds = 0, moveSeconds = 0, drawSeconds = 0;
  for (auto _ : state) {
    if (step >= from + 100) {
      state.PauseTiming();
      stage.pointerUp(centre);
      drawStroke(stage, centre, from);
      step = from;
      frame.draw(*app.session);
      state.ResumeTiming();
    }
    auto start = Clock::now();
    stage.pointerMove(onCircle(centre, step++));
    auto moved = Clock::now();
    app.session->runtime().tick();
    auto ticked = Clock::now();
    frame.draw(*app.session);
    auto drawn = Clock::now();
    moveSeconds += std::chrono::duration<double>(moved - start).count();
    drawSeconds += std::chrono::duration<double>(drawn - ticked).count();
    double took = std::chrono::duration<double>(drawn - start).count();
    frameSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
  }
  report(state, frameSeconds, copySeconds, state.iterations());
  state.counters["move_us"] = benchmark::Counter(moveSeconds * 1e6 / double(state.iterations()));
  state.counters["draw_us"] = benchmark::Counter(drawSeconds * 1e6 / double(state.iterations()));
}
BENCHMARK(BM_PaintStrokeSegment)->ArgNames({"segment"})->Arg(10)->Arg(5000)->UseManualTime();

// A tap that fills the largest region, the paper, and the frame that shows it; undo takes the
// fill back, untimed, before the next. `tap_us` is the press and release alone, the fill drawn.
void BM_PaintFillTap(benchmark::State& state) {
  OnThePaper paper;
  auto& [frame, copy, app, page, stage, at] = paper;
  const Point undo = page.child("Retreat").localToGlobal({0, 0});
  frame.draw(*app.session);
  double frameSeconds = 0, copySeconds = 0, tapSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    stage.pointerDown(at);
    stage.pointerUp(at);
    auto tapped = Clock::now();
    app.session->runtime().tick();
    frame.draw(*app.session);
    auto drawn = Clock::now();
    tapSeconds += std::chrono::duration<double>(tapped - start).count();
    double took = std::chrono::duration<double>(drawn - start).count();
    frameSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
    state.PauseTiming();
    stage.pointerDown(undo);
    stage.pointerUp(undo);
    app.session->runtime().tick();
    frame.draw(*app.session);
    state.ResumeTiming();
  }
  report(state, frameSeconds, copySeconds, state.iterations());
  state.counters["tap_us"] = benchmark::Counter(tapSeconds * 1e6 / double(state.iterations()));
  state.counters["strokes"] = double(page.strokes.size());
}
BENCHMARK(BM_PaintFillTap)->UseManualTime();

}  // namespace
