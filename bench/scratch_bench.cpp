// What one move of a finger rubbing a scratch cover costs early on (move 10) and late (move
// 2,000), with the mask stamped one segment a move and, side by side in the same run, rebuilt
// from the whole path every move. Counters: `move10_us`, `move2000_us`, `growth` (move 2,000 over
// move 10), and `x_memcpy` (move 2,000 in copies of one 1280 x 720 frame buffer, timed alongside).
// Then the whole of a move on the letter a's screen as the window has it: the pointer event, the
// mask, and the redraw of what changed; and a frame of that screen while the a is written along
// its strokes, with its tick.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/bench_support.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_mask.h"
#include "games/scratch/scratch_members.h"
#include "host/session.h"
#include "shell/root_timeline.h"

namespace {

using bench::Clock;
using bench::FrameBufferCopy;
using games::ScratchMask;

struct Move {
  engine::Point at;
  bool lifted;  // the finger came down here after leaving the surface
};

// A child rubbing the letter a on its cover: round the bowl and down the stem, again and again,
// a little off the line each time, lifting the finger every few strokes. Points in the clip's
// units, a few units apart as a pointer reports them.
std::vector<Move> rubbingPath(int moves) {
  const std::vector<engine::Point> bowl = {{516, 148}, {404, 130}, {300, 176}, {258, 300},
                                           {290, 420}, {372, 458}, {460, 390}, {510, 260}};
  const std::vector<engine::Point> stem = {{556, 122}, {552, 330}, {580, 490}};
  std::vector<Move> out;
  int pass = 0;
  while (int(out.size()) < moves) {
    const auto& line = pass % 2 == 0 ? bowl : stem;
    double wobble = 14 * std::sin(pass * 1.3), drift = 9 * std::cos(pass * 0.7);
    bool lifted = true;
    for (size_t i = 1; i < line.size() && int(out.size()) < moves; ++i) {
      engine::Point a = line[i - 1], b = line[i];
      int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 6));
      for (int n = 0; n < steps && int(out.size()) < moves; ++n) {
        double t = double(n) / steps;
        double jitter = 3 * std::sin((out.size() + pass) * 0.9);
        out.push_back(
            {{a.x + (b.x - a.x) * t + wobble + jitter, a.y + (b.y - a.y) * t + drift - jitter}, lifted});
        lifted = false;
      }
    }
    ++pass;
  }
  return out;
}

double secondsOf(ScratchMask& mask, const Move& move) {
  auto start = Clock::now();
  if (move.lifted) {
    mask.liftPen(move.at);
  } else {
    mask.lineTo(move.at);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Replays the path once a run; the figures are the medians of the drawing moves around move 10
// and around move 2,000 (a lone move is too short to time alone). Between the two windows the
// path is laid down by stamping, which leaves the same path and mask, so that rebuilding is
// timed where it is measured and not two thousand times over.
void BM_ScratchMove(benchmark::State& state, ScratchMask::Update update) {
  constexpr int kEarly = 10, kLate = 2000, kHalfWindow = 6;
  const auto path = rubbingPath(kLate + kHalfWindow + 1);
  FrameBufferCopy yardstick;
  std::vector<double> early, late, copies;
  for (auto _ : state) {
    ScratchMask mask(update);
    mask.initEraser(100, path.front().at);
    std::vector<double> earlyRun, lateRun;
    for (int n = 1; n < int(path.size()); ++n) {
      bool nearEarly = std::abs(n - kEarly) <= kHalfWindow, nearLate = std::abs(n - kLate) <= kHalfWindow;
      mask.setUpdate(nearEarly || nearLate ? update : ScratchMask::Update::Incremental);
      double seconds = secondsOf(mask, path[n]);
      if (path[n].lifted) continue;
      if (nearEarly) earlyRun.push_back(seconds);
      if (nearLate) lateRun.push_back(seconds);
    }
    early.push_back(median(earlyRun));
    late.push_back(median(lateRun));
    copies.push_back(yardstick.seconds());
    state.SetIterationTime(late.back());
    benchmark::DoNotOptimize(mask.erasableBitmap()->pixel(400, 300));
  }
  double move10 = median(early), move2000 = median(late);
  state.counters["move10_us"] = move10 * 1e6;
  state.counters["move2000_us"] = move2000 * 1e6;
  state.counters["growth"] = move2000 / move10;
  state.counters["x_memcpy"] = move2000 / median(copies);
}

BENCHMARK_CAPTURE(BM_ScratchMove, incremental, ScratchMask::Update::Incremental)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScratchMove, full_rebuild, ScratchMask::Update::FullRebuild)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Moves over the letter a's screen, each drawn at once into a window-sized frame.
void BM_ScratchScreenMove(benchmark::State& state) {
  const int width = int(state.range(0)), height = width * 9 / 16;
  bench::QuietLog log;
  bench::IdlePlatform platform;
  host::Options options;
  host::Session session(options, log, platform);
  session.root().gotoAndStop(4, "Scene 6");
  session.runtime().tick();
  session.runtime().tick();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const double scale = width / engine::kStageWidth;
  session.renderer().update(session.stage(), cr, scale, 0, 0, true);
  const auto path = rubbingPath(4000);
  const engine::Point at = games::scratch_art::kClipAt;
  auto onStage = [&](const Move& m) { return engine::Point{m.at.x + at.x, m.at.y + at.y}; };
  session.stage().pointerDown(onStage(path.front()));
  FrameBufferCopy yardstick;
  double moveSeconds = 0, copySeconds = 0;
  size_t n = 1;
  for (auto _ : state) {
    auto start = Clock::now();
    session.stage().pointerMove(onStage(path[n]));
    session.renderer().update(session.stage(), cr, scale);
    cairo_surface_flush(surface);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    moveSeconds += took;
    copySeconds += yardstick.seconds();
    state.SetIterationTime(took);
    n = n + 1 < path.size() ? n + 1 : 1;
  }
  state.counters["move_us"] = moveSeconds * 1e6 / double(state.iterations());
  state.counters["x_memcpy"] = moveSeconds / copySeconds;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_ScratchScreenMove)
    ->ArgName("w")
    ->Arg(1280)
    ->Arg(1920)
    ->Iterations(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A frame of the letter a's screen while a finger writes the a along its strokes, as the window
// bench's finger does: never lifted, about 40 units a move, a little to one side on each time
// over; one tick and the redraw of what changed, into a 1280 x 720 frame.
void BM_ScratchTraceFrame(benchmark::State& state) {
  bench::Frame frame(1280, 720);
  bench::App app;
  host::Session& session = *app.session;
  session.runtime().stopAllSounds();
  session.root().gotoAndStop(4, "Scene 6");
  session.runtime().tick();
  session.runtime().tick();
  frame.draw(session);
  std::vector<engine::Point> letter;
  const engine::Point clip = games::scratch_art::kClipAt;
  for (const auto& stroke : games::scratch_art::guideStrokes(games::kScratchMembers[0].item)) {
    for (engine::Point p : stroke) letter.push_back({p.x + clip.x, p.y + clip.y});
  }
  double length = 0;
  for (size_t i = 1; i < letter.size(); ++i) length += std::hypot(letter[i].x - letter[i - 1].x, letter[i].y - letter[i - 1].y);
  auto writing = [&](int k) {
    double at = std::fmod(k * 40.0, length), aside = 8 * std::sin(int(k * 40.0 / length) * 1.7);
    for (size_t i = 1; i < letter.size(); ++i) {
      double segment = std::hypot(letter[i].x - letter[i - 1].x, letter[i].y - letter[i - 1].y);
      if (at <= segment && segment > 0) {
        double t = at / segment;
        return engine::Point{letter[i - 1].x + (letter[i].x - letter[i - 1].x) * t + aside,
                             letter[i - 1].y + (letter[i].y - letter[i - 1].y) * t - aside};
      }
      at -= segment;
    }
    return letter.back();
  };
  session.stage().pointerDown(writing(0));
  bench::tickAndDraw(state, frame, session, [&](int k) { session.stage().pointerMove(writing(k + 1)); });
}
BENCHMARK(BM_ScratchTraceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
