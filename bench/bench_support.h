#pragma once

// What every bench here shares: a log and a platform that do nothing, the app on them, a window's
// frame to draw it into, and the yardstick that frame costs are divided by.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/runtime.h"
#include "host/session.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class QuietLog : public engine::EventLog {
 public:
  void write(std::string_view) override {}
};

class IdlePlatform : public engine::Platform {
 public:
  void openUrl(const std::string&) override {}
  void quit() override {}
};

// One frame buffer copied, timed; the yardstick every figure here is divided by.
class FrameBufferCopy {
 public:
  FrameBufferCopy() : from_(kBytes, 0x5a), to_(kBytes) {}
  // In cache: copied again straight after the copy before.
  double seconds() {
    auto start = Clock::now();
    std::memcpy(to_.data(), from_.data(), kBytes);
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  // After a frame's sleep, as a window writes its frame buffer once a frame: what the machine's
  // memory costs when it has gone cold, for reading the figures beside the yardstick.
  double secondsAfterSleep() {
    std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / engine::kFramesPerSecond));
    return seconds();
  }

 private:
  static constexpr size_t kBytes = 1280 * 720 * 4;
  std::vector<unsigned char> from_, to_;
};

// A window-sized surface the stage is drawn into, at the letterbox scale the window would use;
// as in the window, each frame redraws only what changed since the one before.
struct Frame {
  Frame(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)),
        scale(std::min(width / engine::kStageWidth, height / engine::kStageHeight)) {}
  ~Frame() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void draw(host::Session& session) {
    session.renderer().update(session.stage(), cr, scale);
    cairo_surface_flush(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  double scale;
};

struct App {
  QuietLog log;
  IdlePlatform platform;
  host::Options options;
  std::unique_ptr<host::Session> session = std::make_unique<host::Session>(options, log, platform);
};

inline void report(benchmark::State& state, double frameSeconds, double copySeconds, int64_t frames) {
  state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6 / double(frames));
  state.counters["memcpy_us"] = benchmark::Counter(copySeconds * 1e6 / double(frames));
  state.counters["x_memcpy"] = benchmark::Counter(frameSeconds / copySeconds);
}

// Each iteration: `step` (a finger's move, or nothing), one tick and one draw, timed beside a
// frame-buffer copy.
inline void tickAndDraw(benchmark::State& state, Frame& frame, host::Session& session,
                        const std::function<void(int)>& step = {}) {
  FrameBufferCopy copy;
  double frameSeconds = 0, copySeconds = 0;
  int k = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (step) step(k++);
    session.runtime().tick();
    frame.draw(session);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    frameSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
  }
  report(state, frameSeconds, copySeconds, state.iterations());
}

}  // namespace bench
