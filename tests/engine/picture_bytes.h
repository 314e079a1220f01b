#pragma once

#include <cairo.h>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bitmap.h"

namespace picture_test {

// The PNG that cairo writes of the bitmap.
inline std::string pngBytes(const engine::BitmapData& bitmap) {
  std::string out;
  cairo_surface_write_to_png_stream(
      bitmap.surface(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// How a test JPEG is written. `scans` above 1 makes a progressive grey one of that many scans
// (2 to 127): the DC, the 63 AC coefficients in bands, then refinements of the first ones.
struct JpegShape {
  int scans = 1;
  bool progressive = false;  // libjpeg's own progression, in colour
  bool arithmetic = false;
  bool cmyk = false;
};

inline std::vector<jpeg_scan_info> greyScans(int count) {
  std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
  int bands = std::min(count - 1, 63), refined = std::max(count - 64, 0);
  for (int band = 0, first = 1; band < bands; ++band) {
    int last = band == bands - 1 ? 63 : first + (63 - first + 1) / (bands - band) - 1;
    scans.push_back({1, {0}, first, last, 0, band < refined ? 1 : 0});
    first = last + 1;
  }
  for (int band = 0; band < refined; ++band) scans.push_back({1, {0}, 1 + band, 1 + band, 1, 0});
  return scans;
}

// A JPEG of one colour all over, written by libjpeg.
inline std::string jpegBytes(int width, int height, uint32_t rgb = 0x3366cc, const JpegShape& shape = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  bool grey = shape.scans > 1;
  cinfo.input_components = grey ? 1 : shape.cmyk ? 4 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : shape.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  cinfo.arith_code = shape.arithmetic;
  if (shape.progressive) jpeg_simple_progression(&cinfo);
  std::vector<jpeg_scan_info> scans;
  if (grey) {
    scans = greyScans(shape.scans);
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(width) * cinfo.input_components);
  uint8_t r = rgb >> 16 & 0xff, g = rgb >> 8 & 0xff, b = rgb & 0xff;
  for (int x = 0; x < width; ++x) {
    JSAMPLE* p = row.data() + size_t(x) * cinfo.input_components;
    if (grey) {
      p[0] = g;
    } else {
      p[0] = r, p[1] = g, p[2] = b;
      if (shape.cmyk) p[3] = 255;  // stored inverted, as the programs that write CMYK do
    }
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// A picture of the fuzz corpus (fuzz/corpus/picture), by its file name.
inline std::string corpusPicture(const std::string& name) {
  std::ifstream in(std::string(SPROUT_PICTURE_CORPUS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace picture_test
