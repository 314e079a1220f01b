#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bitmap.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace engine::testing {

class RecordingLog : public EventLog {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class NoPlatform : public Platform {
 public:
  void openUrl(const std::string&) override {}
  void quit() override {}
};

// A stage of its own runtime, to draw on.
struct DrawingStage {
  RecordingLog log;
  NoPlatform platform;
  Runtime runtime{log, platform};
  Stage& stage() { return runtime.stage(); }

  template <class T, class... Args>
  T& addTo(Container& parent, Args&&... args) {
    return static_cast<T&>(parent.addChild(std::make_shared<T>(std::forward<Args>(args)...)));
  }
  template <class T, class... Args>
  T& add(Args&&... args) {
    return addTo<T>(stage(), std::forward<Args>(args)...);
  }

  // The stage drawn at `scale` device pixels a unit into a fresh bitmap.
  std::shared_ptr<BitmapData> draw(double scale = 1.0) {
    auto out = std::make_shared<BitmapData>(int(kStageWidth * scale), int(kStageHeight * scale));
    cairo_t* cr = cairo_create(out->surface());
    Renderer().render(stage(), cr, scale);
    cairo_destroy(cr);
    return out;
  }
};

// `--update-golden` on the test binary's command line rewrites the golden pictures.
inline bool updatingGoldens() {
  for (const auto& arg : ::testing::internal::GetArgvs()) {
    if (arg == "--update-golden") return true;
  }
  return false;
}

inline int channelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  }
  return most;
}

// Compares with tests/engine/data/NAME.png: a pixel differs when a channel is off by more than
// 32; at most 1 in 500 may differ (antialiasing and glyph rasterising across library versions).
// A mismatch leaves the picture drawn as NAME.actual.png in the working directory.
inline void expectMatchesGolden(const BitmapData& drawn, const std::string& name) {
  std::string path = std::string(SPROUT_TEST_DATA) + "/" + name + ".png";
  if (updatingGoldens()) {
    ASSERT_EQ(cairo_surface_write_to_png(drawn.surface(), path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden picture " << path << " (run with --update-golden to draw it)";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto golden = decodePicture(bytes, error);
  ASSERT_TRUE(golden) << error;
  ASSERT_EQ(golden->width(), drawn.width());
  ASSERT_EQ(golden->height(), drawn.height());
  long differing = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (channelDistance(golden->pixel(x, y), drawn.pixel(x, y)) > 32) ++differing;
    }
  }
  long allowed = long(drawn.width()) * drawn.height() / 500;
  if (differing > allowed) cairo_surface_write_to_png(drawn.surface(), (name + ".actual.png").c_str());
  EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ; see " << name << ".actual.png";
}

}  // namespace engine::testing
