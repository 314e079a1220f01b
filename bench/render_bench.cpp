// What the renderer costs on a synthetic busy scene, beside the cost of copying one 1280 x 720
// ARGB frame buffer in the same run (the counter `x_memcpy`: how many such copies a frame is worth).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/bench_support.h"
#include "engine/art_library.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/svg_art.h"
#include "engine/text_field.h"

namespace {

using bench::FrameBufferCopy;
using bench::IdlePlatform;
using bench::QuietLog;
using Clock = bench::Clock;

// Pictures of about an emoji's make: gradients, strokes, a few dozen path nodes.
const char* kFlower = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffe066"/>
<stop offset="1" stop-color="#f08c00"/></radialGradient></defs>
<g fill="#ff6b9a"><ellipse cx="16" cy="6" rx="5" ry="6"/><ellipse cx="16" cy="26" rx="5" ry="6"/>
<ellipse cx="6" cy="16" rx="6" ry="5"/><ellipse cx="26" cy="16" rx="6" ry="5"/></g>
<circle cx="16" cy="16" r="6" fill="url(#g)" stroke="#c05000" stroke-width="0.8"/></svg>)svg";
const char* kHouse = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M4 15 L16 4 L28 15 Z" fill="#d9480f"/><rect x="7" y="15" width="18" height="14" fill="#ffd8a8"/>
<rect x="13" y="20" width="6" height="9" rx="1" fill="#7048e8"/>
<path d="M9 18 h3 v3 h-3 z M20 18 h3 v3 h-3 z" fill="#74c0fc" stroke="#1c7ed6" stroke-width="0.5"/></svg>)svg";

// The static is initialised on the first call only, so the files are written once however often
// the library re-enters the benchmark; later calls just hand back the path.
std::string pictureFolder() {
  static std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() / "sprout-render-bench";
    // A folder left by an earlier run is accepted as it is, and the streams below truncate the old
    // files. Each stream is a temporary that closes at the end of its statement, so both pictures
    // are complete before the path is returned.
    std::filesystem::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "flower.svg") << kFlower;
    std::ofstream(dir / "pictures" / "house.svg") << kHouse;
    return dir.string();
  }();
  return folder;
}

// Many shapes (fills, strokes, curves), faded groups, a few pictures and text fields.
void buildBusyScene(engine::Stage& stage) {
  using namespace engine;
  for (int i = 0; i < 300; ++i) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    // Thirteen tints. Channels may carry into each other, but the sum stays within 24 bits: the
    // largest, i % 13 = 12, gives 0xc0c0c0 + 0x3050a0 = 0xf11160.
    uint32_t colour = 0x101010u * uint32_t(i % 13) + 0x3050a0u;
    switch (i % 4) {
      case 0:
        g.beginFill(colour);
        g.drawCircle(0, 0, 20 + i % 30);
        break;
      case 1:
        g.lineStyle(4, 0x202020);
        g.beginFill(colour, 0.8);
        g.drawRoundRect(0, 0, 80, 50, 12);
        break;
      case 2:
        g.lineStyle(6 + i % 5, colour);
        g.moveTo(0, 0);
        g.curveTo(40, -60, 90, 10);
        g.cubicTo(120, 40, 150, -30, 180, 20);
        break;
      default:
        g.beginFill(colour);
        g.drawPolygon({{0, -30}, {28, 20}, {-28, 20}});
        break;
    }
    g.endFill();
    // 97 shares no factor with 1280, nor 53 with 720, so no two of the 300 shapes have the same x
    // or the same y. Shape 14, for one, wraps round to (78, 22).
    shape->setPosition((i * 97) % 1280, (i * 53) % 720);
    shape->setRotation(i * 7 % 360);
    stage.addChild(shape);
  }
  for (int i = 0; i < 12; ++i) {
    auto group = std::make_shared<Container>();
    group->setAlpha(0.7);
    group->setPosition(100 + i * 95, 600);
    // The squares overlap on purpose of the offsets: each is 50 wide but only 12 right and 8 down
    // from the last, so a group covers 86 x 74.
    for (int j = 0; j < 4; ++j) {
      auto piece = std::make_shared<Shape>();
      piece->graphics().beginFill(0x40c057);
      piece->graphics().drawRect(j * 12, j * 8, 50, 50);
      group->addChild(piece);
    }
    stage.addChild(group);
  }
  for (int i = 0; i < 6; ++i) {
    // The names must match the files pictureFolder() writes, less their extension. Each picture is
    // used three times.
    auto art = std::make_shared<SvgArt>(i % 2 ? "house" : "flower", 160, 160);
    art->setPosition(60 + i * 200, 200);
    stage.addChild(art);
  }
  for (int i = 0; i < 3; ++i) {
    auto text = std::make_shared<TextField>(400, 80, TextFormat{.size = 48, .align = TextAlign::Center});
    text->setText(i == 0 ? "A is for apple" : i == 1 ? "B is for bee" : "1 2 3 4 5");
    text->setPosition(440, 20 + i * 90);
    stage.addChild(text);
  }
}

// Setup stays outside the loop, and each pass reports its own time, so the yardstick copy can run
// between frames without counting towards them.
void BM_RenderBusyScene(benchmark::State& state) {
  // Declared before the runtime, so that they are destroyed after it.
  QuietLog log;
  IdlePlatform platform;
  engine::Runtime runtime(log, platform);
  runtime.art().setDirectory(pictureFolder());
  buildBusyScene(runtime.stage());
  int width = int(state.range(0)), height = width * 9 / 16;
  double scale = width / engine::kStageWidth;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  engine::Renderer renderer;
  renderer.render(runtime.stage(), cr, scale);  // pictures rasterised once, before timing

  FrameBufferCopy copy;
  double renderSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    renderer.render(runtime.stage(), cr, scale);
    // Makes cairo finish any pending drawing, so that its cost falls inside the frame being timed.
    cairo_surface_flush(surface);
    double frame = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(frame);
    renderSeconds += frame;
    // One copy per frame, made once the frame's time is taken. Both sums then cover the same
    // number of passes, and their ratio is mean frame over mean copy: 6 ms frames against 0.5 ms
    // copies give 12.
    copySeconds += copy.seconds();
  }
  state.counters["x_memcpy"] = renderSeconds / copySeconds;
  state.counters["memcpy_us"] = copySeconds / double(state.iterations()) * 1e6;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
// The arguments are frame widths, giving 1280 x 720 and 1920 x 1080. Manual time makes the library
// go by SetIterationTime, which every pass must therefore call.
BENCHMARK(BM_RenderBusyScene)->Arg(1280)->Arg(1920)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
