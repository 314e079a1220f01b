// PNG and JPEG pictures into bitmaps, with libpng and libjpeg, held to DecodeLimits.
//
// Both libraries report a failure by calling back, and leave by longjmp; the functions that set
// the jump point hold nothing that needs destroying, and the state the callbacks change lives in
// their caller.
#include <cairo.h>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t
#include <jpeglib.h>
#include <png.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/bitmap.h"

namespace engine {

namespace {

bool startsWith(std::string_view bytes, std::string_view signature) {
  return bytes.substr(0, signature.size()) == signature;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xff\xd8\xff";

uint32_t bigEndian(std::string_view bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The first chunk of a PNG is its header, IHDR: width and height, four bytes each.
std::optional<PictureSize> pngSize(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return PictureSize{int(width), int(height)};
}

// A JPEG's size is in its first start-of-frame segment, found by walking the segments from the
// start-of-image marker; the scan data starts only after it.
std::optional<PictureSize> jpegSize(std::string_view bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
    auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end or scan before any frame
    size_t length = bigEndian(bytes, at + 2, 2);
    if (length < 2) return std::nullopt;
    bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return PictureSize{int(bigEndian(bytes, at + 7, 2)), int(bigEndian(bytes, at + 5, 2))};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

// CPU time the calling thread has spent, against a budget: a thread waiting for a core on a
// busy machine is not charged for the wait.
class CpuBudget {
 public:
  explicit CpuBudget(std::chrono::milliseconds budget) : deadline_(now() + budget) {}
  bool spent() const { return now() > deadline_; }

 private:
  static std::chrono::nanoseconds now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }
  std::chrono::nanoseconds deadline_;
};

std::string overBudget(const DecodeLimits& limits) {
  return "took more than " + std::to_string(limits.budget.count()) + " ms to decode";
}

std::string tooLarge(int width, int height, int maxSide) {
  return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels: at most " +
         std::to_string(maxSide) + " a side are decoded";
}

// The bytes of one pixel of a cairo ARGB32 surface, which is native-endian.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

void premultiply(cairo_surface_t* surface) {
  int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x], a = p >> 24;
      if (a == 255) continue;
      auto channel = [&](int shift) { return (((p >> shift) & 0xff) * a + 127) / 255 << shift; };
      row[x] = a << 24 | channel(16) | channel(8) | channel(0);
    }
  }
}

// Whether every chunk up to the end marker fits in the bytes there are. libpng sets aside the
// length a chunk claims before it reads it: a few bytes that claim a gigabyte would take one.
bool pngChunksFit(std::string_view bytes) {
  for (size_t at = kPngSignature.size(); at + 8 <= bytes.size();) {
    uint64_t length = bigEndian(bytes, at, 4);
    if (at + 12 + length > bytes.size()) return false;
    if (bytes.substr(at + 4, 4) == "IEND") return true;
    at += 12 + length;
  }
  return true;
}

struct PngDecode {
  std::string_view bytes;
  size_t at = 0;
  const DecodeLimits& limits;
  CpuBudget budget;
  std::string error;
  cairo_surface_t* surface = nullptr;
  std::vector<png_bytep> rows;
};

PngDecode& pngState(png_structp png) { return *static_cast<PngDecode*>(png_get_io_ptr(png)); }

void pngFail(png_structp png, const char* why) {
  auto& state = *static_cast<PngDecode*>(png_get_error_ptr(png));
  if (state.error.empty()) state.error = std::string("bad PNG: ") + why;
  png_longjmp(png, 1);
}

void pngIgnoreWarning(png_structp, const char*) {}

void pngCheckBudget(png_structp png) {
  auto& state = pngState(png);
  if (!state.budget.spent()) return;
  state.error = overBudget(state.limits);
  png_longjmp(png, 1);
}

void pngRead(png_structp png, png_bytep out, size_t length) {
  auto& state = pngState(png);
  if (state.bytes.size() - state.at < length) png_error(png, "the bytes end early");
  std::memcpy(out, state.bytes.data() + state.at, length);
  state.at += length;
  pngCheckBudget(png);
}

void pngRowDone(png_structp png, png_uint_32, int) { pngCheckBudget(png); }

bool runPng(png_structp png, png_infop info, PngDecode& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, pngRead);
  png_set_read_status_fn(png, pngRowDone);
  // Only the pixels and their transparency are used. The other chunks are passed over unread:
  // compressed text, say, could unpack to hundreds of times the bytes.
  static constexpr png_byte kUnused[] = "eXIf\0iCCP\0iTXt\0sPLT\0tEXt\0zTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width > png_uint_32(state.limits.maxSide) || height > png_uint_32(state.limits.maxSide)) {
    state.error = tooLarge(int(width), int(height), state.limits.maxSide);
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (kLittleEndian) {
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  state.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS) png_error(png, "no memory for the pixels");
  unsigned char* data = cairo_image_surface_get_data(state.surface);
  int stride = cairo_image_surface_get_stride(state.surface);
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = data + size_t(y) * stride;
  png_read_image(png, state.rows.data());
  png_read_end(png, nullptr);
  return true;
}

cairo_surface_t* decodePng(std::string_view bytes, std::string& error, const DecodeLimits& limits) {
  if (!pngChunksFit(bytes)) {
    error = "bad PNG: a chunk runs past the end of the bytes";
    return nullptr;
  }
  PngDecode state{bytes, 0, limits, CpuBudget(limits.budget), {}, nullptr, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngFail, pngIgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool decoded = info && runPng(png, info, state);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) {
    error = state.error.empty() ? "bad PNG: no decoder" : state.error;
    if (state.surface) cairo_surface_destroy(state.surface);
    return nullptr;
  }
  premultiply(state.surface);
  cairo_surface_mark_dirty(state.surface);
  return state.surface;
}

struct JpegDecode {
  const DecodeLimits& limits;
  CpuBudget budget;
  std::string error;
  cairo_surface_t* surface = nullptr;
  std::vector<JSAMPLE> cmykRow;
  jpeg_progress_mgr progress{};
  jmp_buf failed;
};

JpegDecode& jpegState(j_common_ptr cinfo) { return *static_cast<JpegDecode*>(cinfo->client_data); }

void jpegFail(j_common_ptr cinfo) {
  auto& state = jpegState(cinfo);
  if (state.error.empty()) {
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    state.error = std::string("bad JPEG: ") + message;
  }
  std::longjmp(state.failed, 1);
}

// libjpeg goes on past data cut short or corrupt, with a warning, and shows grey in its place:
// a picture like that is refused.
void jpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) jpegFail(cinfo);
}

void jpegProgress(j_common_ptr cinfo) {
  auto& state = jpegState(cinfo);
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > state.limits.maxScans) {
    state.error = "bad JPEG: more than " + std::to_string(state.limits.maxScans) + " scans";
  } else if (state.budget.spent()) {
    state.error = overBudget(state.limits);
  } else {
    return;
  }
  std::longjmp(state.failed, 1);
}

// A CMYK JPEG as the programs that write them store it, inverted.
void cmykToArgb(const JSAMPLE* cmyk, uint32_t* out, int width) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    uint32_t k = cmyk[3];
    auto channel = [k](uint32_t c) { return (c * k + 127) / 255; };
    out[x] = 0xff000000u | channel(cmyk[0]) << 16 | channel(cmyk[1]) << 8 | channel(cmyk[2]);
  }
}

bool runJpeg(j_decompress_ptr cinfo, std::string_view bytes, JpegDecode& state) {
  if (setjmp(state.failed)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = &state.progress;
  jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width > JDIMENSION(state.limits.maxSide) || cinfo->image_height > JDIMENSION(state.limits.maxSide)) {
    state.error = tooLarge(int(cinfo->image_width), int(cinfo->image_height), state.limits.maxSide);
    return false;
  }
  bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(cinfo);
  int width = int(cinfo->output_width);
  state.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, int(cinfo->output_height));
  if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS) {
    state.error = "bad JPEG: no memory for the pixels";
    return false;
  }
  unsigned char* data = cairo_image_surface_get_data(state.surface);
  int stride = cairo_image_surface_get_stride(state.surface);
  if (cmyk) state.cmykRow.resize(size_t(width) * 4);
  while (cinfo->output_scanline < cinfo->output_height) {
    unsigned char* target = data + size_t(cinfo->output_scanline) * stride;
    JSAMPROW row = cmyk ? state.cmykRow.data() : target;
    jpeg_read_scanlines(cinfo, &row, 1);
    if (cmyk) cmykToArgb(row, reinterpret_cast<uint32_t*>(target), width);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

cairo_surface_t* decodeJpeg(std::string_view bytes, std::string& error, const DecodeLimits& limits) {
  JpegDecode state{limits, CpuBudget(limits.budget), {}, nullptr, {}, {}, {}};
  state.progress.progress_monitor = jpegProgress;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  errors.error_exit = jpegFail;
  errors.emit_message = jpegMessage;
  // Kept by the decoder's set-up, which clears the rest.
  cinfo.client_data = &state;
  bool decoded = runJpeg(&cinfo, bytes, state);
  jpeg_destroy_decompress(&cinfo);
  if (!decoded) {
    error = state.error;
    if (state.surface) cairo_surface_destroy(state.surface);
    return nullptr;
  }
  cairo_surface_mark_dirty(state.surface);
  return state.surface;
}

}  // namespace

std::optional<PictureSize> pictureSize(std::string_view bytes) {
  if (startsWith(bytes, kPngSignature)) return pngSize(bytes);
  if (startsWith(bytes, kJpegSignature)) return jpegSize(bytes);
  return std::nullopt;
}

std::shared_ptr<BitmapData> decodePicture(std::string_view bytes, std::string& error, const DecodeLimits& limits) {
  DecodeLimits bounded = limits;
  bounded.maxSide = std::min(bounded.maxSide, BitmapData::kMaxSide);
  bool png = startsWith(bytes, kPngSignature), jpeg = startsWith(bytes, kJpegSignature);
  auto size = pictureSize(bytes);
  if (!size) {
    error = bytes.empty() ? "no bytes"
            : png         ? "bad PNG: no picture header"
            : jpeg        ? "bad JPEG: no frame header"
                          : "not a PNG or JPEG picture";
    return nullptr;
  }
  if (size->width < 1 || size->height < 1 || size->width > bounded.maxSide || size->height > bounded.maxSide) {
    error = tooLarge(size->width, size->height, bounded.maxSide);
    return nullptr;
  }
  cairo_surface_t* surface = png ? decodePng(bytes, error, bounded) : decodeJpeg(bytes, error, bounded);
  if (!surface) return nullptr;
  return std::shared_ptr<BitmapData>(new BitmapData(surface));
}

}  // namespace engine
