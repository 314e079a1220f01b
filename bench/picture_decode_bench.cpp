// What decoding a picture from the promotion server costs: the largest sound ones the exit panel
// takes (2048 pixels a side), beside pictures made to trap a decoder, which are refused.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/bitmap.h"
#include "tests/engine/picture_bytes.h"

namespace {

using picture_test::jpegBytes;

void decode(benchmark::State& state, const std::string& bytes, bool sound) {
  for (auto _ : state) {
    std::string error;
    auto picture = engine::decodePicture(bytes, error, {.maxSide = 2048});
    if (bool(picture) != sound) state.SkipWithError(sound ? error.c_str() : "a trap decoded");
    benchmark::DoNotOptimize(picture);
  }
}

std::string cutShort(std::string jpeg) {
  size_t scan = jpeg.find("\xff\xda");
  return jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
}

BENCHMARK_CAPTURE(decode, baseline_2048, jpegBytes(2048, 2048), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, progressive_2048, jpegBytes(2048, 2048, 0x2080c0, {.progressive = true}), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, grey_64_scans_2048, jpegBytes(2048, 2048, 0x808080, {.scans = 64}), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, png_2048, picture_test::pngBytes(engine::BitmapData(2048, 2048, 0x336699, 1.0)), true)
    ->Unit(benchmark::kMillisecond);
// Arithmetic-coded, 8 x 6, a scan with no data: it kept the last decoder busy for minutes.
BENCHMARK_CAPTURE(decode, trap_arithmetic_197_bytes, picture_test::corpusPicture("arithmetic-197.jpg"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, trap_cut_short_2048, cutShort(jpegBytes(2048, 2048)), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, trap_100_scans, jpegBytes(64, 48, 0x808080, {.scans = 100}), false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
