// What a frame of the app costs, each figure beside the cost of copying one full 1280 x 720
// frame buffer in the same run (the counter `x_memcpy`: how many such copies a frame is worth).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/scenes.h"
#include "bench/bench_support.h"
#include "host/session.h"
#include "shell/root_timeline.h"
#include "stickers/stickers_room.h"

namespace {

using bench::App;
using bench::Frame;
using bench::FrameBufferCopy;
using bench::report;
using bench::tickAndDraw;
using Clock = bench::Clock;

// Tick and draw the start-up animation from launch to its last frame, over and over.
void BM_StartUpFrame(benchmark::State& state) {
  Frame frame(int(state.range(0)), int(state.range(1)));
  FrameBufferCopy copy;
  auto app = std::make_unique<App>();
  double frameSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    if (app->session->root().currentScene().name != app::nameOf(app::SceneId::StartUp)) {
      state.PauseTiming();
      app = std::make_unique<App>();
      state.ResumeTiming();
    }
    auto start = Clock::now();
    app->session->runtime().tick();
    frame.draw(*app->session);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    frameSeconds += took;
    copySeconds += copy.seconds();
    state.SetIterationTime(took);
  }
  report(state, frameSeconds, copySeconds, state.iterations());
}
BENCHMARK(BM_StartUpFrame)->ArgNames({"w", "h"})->Args({1280, 720})->Args({1920, 1080})->UseManualTime();

// A still menu: the home screen, ticked and drawn.
void BM_MenuFrame(benchmark::State& state) {
  Frame frame(int(state.range(0)), int(state.range(1)));
  App app;
  engine::Runtime& runtime = app.session->runtime();
  for (int i = 0; i < 100; ++i) runtime.tick();
  runtime.stopAllSounds();
  app.session->root().gotoAndStop(2, app::nameOf(app::SceneId::Home));
  runtime.tick();
  tickAndDraw(state, frame, *app.session);
}
BENCHMARK(BM_MenuFrame)->ArgNames({"w", "h"})->Args({1280, 720})->Args({1920, 1080})->UseManualTime();

// From nothing to the first picture: the session (sound manifest, root timeline) and one draw.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  FrameBufferCopy copy;
  double frameSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    {
      App app;
      Frame frame(1280, 720);
      frame.draw(*app.session);
      double took = std::chrono::duration<double>(Clock::now() - start).count();
      frameSeconds += took;
      state.SetIterationTime(took);
    }
    copySeconds += copy.seconds();
  }
  report(state, frameSeconds, copySeconds, state.iterations());
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The yardstick on its own.
void BM_FrameBufferCopy(benchmark::State& state) {
  FrameBufferCopy copy;
  for (auto _ : state) state.SetIterationTime(copy.seconds());
}
BENCHMARK(BM_FrameBufferCopy)->UseManualTime();

// The twelve-piece shadow puzzle while a finger drags a lifted piece round in circles over the
// other pieces and shadows, ticked and drawn each move.
void BM_PuzzleDragFrame(benchmark::State& state) {
  Frame frame(int(state.range(0)), int(state.range(1)));
  App app;
  engine::Runtime& runtime = app.session->runtime();
  runtime.stopAllSounds();
  app.session->root().gotoAndStop(6, app::nameOf(app::SceneId::PuzzleFruit));
  runtime.tick();
  engine::Stage& stage = app.session->stage();
  auto& piece = app.session->root().child<engine::Container>("puzzle").child("shapeA1");
  engine::Rect box = piece.boundsIn(nullptr);
  stage.pointerDown({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  tickAndDraw(state, frame, *app.session, [&stage](int k) {
    double turn = 0.05 * k;
    stage.pointerMove({500 + 250 * std::cos(turn), 400 + 220 * std::sin(turn)});
  });
}
BENCHMARK(BM_PuzzleDragFrame)->ArgNames({"w", "h"})->Args({1280, 720})->Args({1920, 1080})->UseManualTime();

// A new sticker flying to the book over a letter lesson at rest, one flight after another.
void BM_StickerFlightFrame(benchmark::State& state) {
  Frame frame(int(state.range(0)), int(state.range(1)));
  App app;
  engine::Runtime& runtime = app.session->runtime();
  auto& root = app.session->root();
  root.gotoAndStop(app::itemFrame(app::SceneId::Letters, 1), app::nameOf(app::SceneId::Letters));
  for (int i = 0; i < 400; ++i) runtime.tick();
  frame.draw(*app.session);
  const auto& sticker = app::stickers().front();
  tickAndDraw(state, frame, *app.session, [&](int k) {
    if (k % stickers::StickerFlight::kFrames == 0) root.addChild(std::make_shared<stickers::StickerFlight>(sticker));
  });
}
BENCHMARK(BM_StickerFlightFrame)->ArgNames({"w", "h"})->Args({1280, 720})->UseManualTime();

// The sticker book with every sticker earned, a page turned each second (24 frames).
void BM_StickerBookFrame(benchmark::State& state) {
  Frame frame(int(state.range(0)), int(state.range(1)));
  App app;
  for (const auto& s : app::stickers()) app.session->progress().record(s.activity, s.item);
  engine::Runtime& runtime = app.session->runtime();
  auto& root = app.session->root();
  root.gotoAndStop(app::itemFrame(app::SceneId::Stickers, 0), app::nameOf(app::SceneId::Stickers));
  runtime.tick();
  frame.draw(*app.session);
  tickAndDraw(state, frame, *app.session, [&](int k) {
    if (k % engine::kFramesPerSecond == 0) {
      const int page = (k / engine::kFramesPerSecond + 1) % app::kStickerPages;
      root.gotoAndStop(app::itemFrame(app::SceneId::Stickers, page), app::nameOf(app::SceneId::Stickers));
    }
  });
}
BENCHMARK(BM_StickerBookFrame)->ArgNames({"w", "h"})->Args({1280, 720})->UseManualTime();

}  // namespace
