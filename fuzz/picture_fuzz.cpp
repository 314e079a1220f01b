// libFuzzer target for the picture reader that promotion pictures from the network go through:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. fuzz/picture_fuzz.cpp engine/*.cpp \
//     $(pkg-config --cflags --libs cairo librsvg-2.0 pangocairo pangoft2 fontconfig gdk-pixbuf-2.0) \
//     -o picture_fuzz
// Whatever the bytes: no crash, a picture only within the size its header gave and at most 2048
// a side, and a reason whenever there is none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr int kMaxSide = 2048;
  auto header = engine::pictureSize(bytes);
  std::string why;
  auto picture = engine::BitmapData::decode(bytes, why, kMaxSide);
  if (!picture) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (!header || picture->width() > kMaxSide || picture->height() > kMaxSide) std::abort();
  if (picture->width() != header->width || picture->height() != header->height) std::abort();
  return 0;
}
