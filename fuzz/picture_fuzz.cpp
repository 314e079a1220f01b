// The picture reader that promotion pictures from the network go through.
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
  auto picture = engine::decodePicture(bytes, why, {.maxSide = kMaxSide});
  if (!picture) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (!header || picture->width() > kMaxSide || picture->height() > kMaxSide) std::abort();
  if (picture->width() != header->width || picture->height() != header->height) std::abort();
  return 0;
}
