// compare_shots: the same screenshots made by two builds (tools/gallery's folders), compared
// pixel by pixel.
//
//   compare_shots FOLDER OTHER_FOLDER
//
// For each PNG of FOLDER it prints, when the one of the same name in OTHER_FOLDER differs, how
// many pixels differ and by how many levels (of 255, in any channel) at most; then the screen
// with the most pixels differing and the one with the largest difference in level. A screen
// differs by more than antialiasing noise when more than 0.1% of its pixels differ at all, when
// more than 0.001% of them (9 of a 1280 x 720 screen: a stray edge pixel or two, where the two
// processors' compositing rounds apart) differ by more than 2 levels, or when any differs by
// more than 16; the program then fails, as it does when a screen is missing from OTHER_FOLDER,
// of another size, or cannot be read.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kNoiseLevels = 2;
constexpr double kNoiseShare = 0.001;
constexpr double kStrayShare = 0.00001;  // of the pixels, beyond kNoiseLevels
constexpr int kStrayLevels = 16;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface readPng(const fs::path& path) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return Surface(nullptr, &cairo_surface_destroy);
  // Whatever format the file had, four bytes a pixel, so that both are read alike.
  Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s.get()),
                                          cairo_image_surface_get_height(s.get())),
               &cairo_surface_destroy);
  cairo_t* cr = cairo_create(argb.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s.get(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(argb.get());
  return argb;
}

struct Difference {
  std::string name;
  long pixels = 0;  // differing at all
  long strays = 0;  // differing by more than kNoiseLevels
  long total = 0;
  int levels = 0;  // the largest difference in any channel
  double share() const { return total ? double(pixels) / double(total) : 0; }
  bool beyondNoise() const {
    return share() > kNoiseShare || double(strays) > kStrayShare * double(total) || levels > kStrayLevels;
  }
};

Difference compare(const std::string& name, cairo_surface_t* a, cairo_surface_t* b) {
  Difference d{name};
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  const int strideA = cairo_image_surface_get_stride(a), strideB = cairo_image_surface_get_stride(b);
  const unsigned char* rowsA = cairo_image_surface_get_data(a);
  const unsigned char* rowsB = cairo_image_surface_get_data(b);
  d.total = long(width) * height;
  for (int y = 0; y < height; ++y) {
    const unsigned char* pa = rowsA + long(y) * strideA;
    const unsigned char* pb = rowsB + long(y) * strideB;
    for (int x = 0; x < width; ++x) {
      int most = 0;
      for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(pa[4 * x + c]) - int(pb[4 * x + c])));
      if (most > 0) ++d.pixels;
      if (most > kNoiseLevels) ++d.strays;
      d.levels = std::max(d.levels, most);
    }
  }
  return d;
}

void print(const char* heading, const Difference& d) {
  std::printf("%s%s: %ld of %ld pixels differ (%.4f%%), by %d level%s at most, %ld by more than %d%s\n", heading,
              d.name.c_str(), d.pixels, d.total, 100 * d.share(), d.levels, d.levels == 1 ? "" : "s", d.strays,
              kNoiseLevels, d.beyondNoise() ? ": beyond antialiasing noise" : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: compare_shots FOLDER OTHER_FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1], other = argv[2];
  std::vector<fs::path> shots;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  }
  if (ec || shots.empty()) {
    std::cerr << "compare_shots: no screenshots in " << folder << '\n';
    return 2;
  }
  std::sort(shots.begin(), shots.end());
  bool failed = false;
  std::vector<Difference> differing;
  for (const auto& shot : shots) {
    const std::string name = shot.stem().string();
    Surface a = readPng(shot), b = readPng(other / shot.filename());
    if (!a || !b) {
      std::printf("%s: cannot be read in %s\n", name.c_str(), (a ? other : folder).c_str());
      failed = true;
      continue;
    }
    if (cairo_image_surface_get_width(a.get()) != cairo_image_surface_get_width(b.get()) ||
        cairo_image_surface_get_height(a.get()) != cairo_image_surface_get_height(b.get())) {
      std::printf("%s: the two are of different sizes\n", name.c_str());
      failed = true;
      continue;
    }
    Difference d = compare(name, a.get(), b.get());
    if (d.pixels == 0) continue;
    print("", d);
    failed = failed || d.beyondNoise();
    differing.push_back(d);
  }
  std::printf("compare_shots: %zu screens, %zu differ\n", shots.size(), differing.size());
  if (!differing.empty()) {
    auto byPixels = [](const Difference& x, const Difference& y) { return x.pixels < y.pixels; };
    auto byLevels = [](const Difference& x, const Difference& y) {
      return x.levels < y.levels || (x.levels == y.levels && x.pixels < y.pixels);
    };
    print("the most pixels: ", *std::max_element(differing.begin(), differing.end(), byPixels));
    print("the largest difference: ", *std::max_element(differing.begin(), differing.end(), byLevels));
  }
  return failed ? 1 : 0;
}
