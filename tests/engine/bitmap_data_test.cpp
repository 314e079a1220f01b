#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "tests/engine/picture_bytes.h"
#include "tests/engine/render_support.h"

namespace engine {
namespace {

using picture_test::JpegShape;
using picture_test::jpegBytes;
using picture_test::pngBytes;
using testing::channelDistance;

// Rows of unpremultiplied 0xAARRGGBB, top to bottom.
using Pixels = std::vector<std::vector<uint32_t>>;

Pixels pixelsOf(const BitmapData& bitmap) {
  Pixels out(bitmap.height(), std::vector<uint32_t>(bitmap.width()));
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) out[y][x] = bitmap.pixel(x, y);
  }
  return out;
}

// Cairo keeps colour premultiplied in 8 bits, so a half-transparent colour may come back a step
// off; hence the tolerance. A failed row count leaves this helper before the loops index rows that
// are not there, but the calling test goes on.
void expectPixels(const BitmapData& bitmap, const Pixels& want, int tolerance = 2) {
  Pixels got = pixelsOf(bitmap);
  ASSERT_EQ(got.size(), want.size());
  for (size_t y = 0; y < want.size(); ++y) {
    for (size_t x = 0; x < want[y].size(); ++x) {
      EXPECT_LE(channelDistance(got[y][x], want[y][x]), tolerance)
          << "at " << x << "," << y << ": " << std::hex << got[y][x] << " wanted " << want[y][x];
    }
  }
}

constexpr uint32_t R = 0xffff0000, B = 0xff0000ff, O = 0x00000000;

TEST(BitmapData, FillsWholeOrARectangle) {
  BitmapData bitmap(4, 4);
  expectPixels(bitmap, {{O, O, O, O}, {O, O, O, O}, {O, O, O, O}, {O, O, O, O}});
  bitmap.fill(0xff0000);
  bitmap.fillRect(Rect::of(1, 2, 2, 2), 0x0000ff);
  bitmap.fillRect(Rect::of(3, 0, 1, 1), 0x0000ff, 0.5);  // replaces, not blends
  // Half opacity is 0.5 * 255 = 127.5, expected as 0x80. Blended over the red, that corner would
  // have stayed opaque.
  expectPixels(bitmap, {{R, R, R, 0x800000ff}, {R, R, R, R}, {R, B, B, R}, {R, B, B, R}});
}

TEST(BitmapData, EraseCutsTheOtherBitmapsOpacityOut) {
  BitmapData card(4, 4, 0xff0000, 1.0);
  BitmapData brush(2, 2);
  brush.fillRect(Rect::of(0, 0, 1, 2), 0x123456, 1.0);
  brush.fillRect(Rect::of(1, 0, 1, 2), 0x123456, 0.5);
  // The opaque left column lands on card column 1 and the half-opaque one on column 2, in rows 1
  // and 2. The brush's colour plays no part in the result.
  card.erase(brush, {1, 1});
  card.erase(brush, {3, 3});  // hangs off the corner: only its overlap counts
  constexpr uint32_t H = 0x7fff0000;  // half the opacity taken
  expectPixels(card, {{R, R, R, R}, {R, O, H, R}, {R, O, H, R}, {R, R, R, O}});
}

TEST(BitmapData, EraseWithItselfEmptiesWhereItOverlaps) {
  BitmapData card(4, 4, 0xff0000, 1.0);
  // Moved 2 to the right, columns 0 and 1 land on columns 2 and 3 and cut them out; the other two
  // fall off the edge.
  card.erase(card, {2, 0});
  expectPixels(card, {{R, R, O, O}, {R, R, O, O}, {R, R, O, O}, {R, R, O, O}});
}

TEST(BitmapData, DrawsAShapeThroughTheGivenMatrix) {
  Shape square;
  square.setPosition(100, 100);  // its own transform is left out
  square.graphics().beginFill(0x0000ff);
  square.graphics().drawRect(0, 0, 1, 1);
  BitmapData bitmap(4, 4, 0xff0000, 1.0);
  // Twice the size and 1 to the right, the unit square covers x 1 to 3 and y 0 to 2. Had its own
  // position counted too, it would have missed the bitmap.
  bitmap.draw(square, Matrix{2, 0, 0, 2, 1, 0});
  expectPixels(bitmap, {{R, B, B, R}, {R, B, B, R}, {R, R, R, R}, {R, R, R, R}});
}

// A stroke as a brush makes it: 100 units wide, round ends and joins.
void brushStroke(Graphics& g, const std::vector<Point>& points) {
  g.lineStyle(100, 0xff0000, 1.0, true);
  g.moveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) g.lineTo(points[i].x, points[i].y);
}

TEST(BitmapData, ErasingADrawingCutsWhatItCoversThroughTheMatrix) {
  Shape disc;
  disc.graphics().beginFill(0x00ff00, 0.5);
  disc.graphics().drawRect(0, 0, 1, 2);
  BitmapData card(4, 4, 0xff0000, 1.0);
  card.erase(disc, Matrix{1, 0, 0, 1, 1, 1});
  card.erase(disc, Matrix{1, 0, 0, 1, 3.5, -5});  // nothing of it on the card
  // A matrix of zeros has no inverse, and a cairo context given one goes into an error state, so
  // this case has to be caught before it reaches cairo.
  card.erase(disc, Matrix{0, 0, 0, 0, 0, 0});     // flat: nothing
  constexpr uint32_t H = 0x7fff0000;
  expectPixels(card, {{R, R, R, R}, {R, H, R, R}, {R, H, R, R}, {R, R, R, R}});
}

// Cutting a path out one segment at a time leaves what cutting the whole path out leaves, when
// edges are not antialiased: a brush can then stamp only its newest segment.
TEST(BitmapData, SegmentsErasedOneByOneMatchTheWholePathWithoutAntialiasing) {
  // The step from 60,160 to 61,161 is far shorter than the stroke is wide, and the path turns back
  // sharply and crosses itself.
  const std::vector<Point> path = {{10, 10}, {90, 40}, {60, 160}, {61, 161}, {190, 20}, {20, 190}, {150, 150}};
  Shape whole;
  brushStroke(whole.graphics(), path);
  BitmapData stroke(200, 200);
  stroke.draw(whole, {}, false);
  BitmapData rebuilt(200, 200, 0xffffff, 1.0);
  rebuilt.erase(stroke, {0, 0});

  BitmapData stamped(200, 200, 0xffffff, 1.0);
  Shape segment;
  for (size_t i = 1; i < path.size(); ++i) {
    // Without this the shape would gather the earlier segments and each stamp would cut the whole
    // path so far.
    segment.graphics().clear();
    // Both pieces that meet at a point end there in a round cap of radius 50, which fills the same
    // disc as the whole path's round join.
    brushStroke(segment.graphics(), {path[i - 1], path[i]});
    stamped.erase(segment, {}, false);
  }
  int cut = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(stamped.alphaAt(x, y), rebuilt.alphaAt(x, y)) << "at " << x << "," << y;
      cut += rebuilt.alphaAt(x, y) == 0;
    }
  }
  // Two untouched bitmaps would also agree, so more than half of the 40000 pixels must really have
  // been cut.
  EXPECT_GT(cut, 20000);
  EXPECT_EQ(rebuilt.alphaAt(199, 0) % 255, 0);  // every pixel either stays or goes
}

TEST(BitmapData, ABitmapMasksByItsAlpha) {
  Container scene;
  auto& blue = static_cast<Shape&>(scene.addChild(std::make_shared<Shape>()));
  blue.graphics().beginFill(0x0000ff);
  blue.graphics().drawRect(0, 0, 4, 4);
  auto coverage = std::make_shared<BitmapData>(4, 4);
  coverage->fillRect(Rect::of(0, 0, 1, 4), 0x00ff00, 1.0);
  coverage->fillRect(Rect::of(1, 1, 1, 2), 0x00ff00, 0.5);
  auto mask = std::make_shared<Bitmap>(coverage);
  scene.addChild(mask);  // in the tree, yet drawn only as the mask
  blue.setMask(mask);

  BitmapData drawn(4, 4);
  // The blue square keeps only the mask's opacity: full in column 0, half in rows 1 and 2 of
  // column 1, none elsewhere. The mask's green does not show.
  drawn.draw(scene);
  constexpr uint32_t H = 0x800000ff;
  expectPixels(drawn, {{B, O, O, O}, {B, H, O, O}, {B, H, O, O}, {B, O, O, O}});

  // A point hits when the pixel it falls in has some opacity: 0.5,3.9 is pixel 0,3 and opaque,
  // 1.2,1.2 is pixel 1,1 and half opaque, while 1.5,0.5 falls in the clear pixel 1,0.
  EXPECT_TRUE(mask->hitContent({0.5, 3.9}));
  EXPECT_TRUE(mask->hitContent({1.2, 1.2}));
  EXPECT_FALSE(mask->hitContent({1.5, 0.5}));
  EXPECT_FALSE(mask->hitContent({-0.5, 0.5}));
  EXPECT_FALSE(mask->hitContent({4.0, 0.5}));
  // Converting a double this large to int is undefined in C++, so the range must be tested before
  // the conversion.
  EXPECT_FALSE(mask->hitContent({1e300, 0.5}));
}

TEST(Bitmap, IsSizedByItsPixelsAndSharesThem) {
  auto shared = std::make_shared<BitmapData>(30, 20, 0x00ff00, 1.0);
  Bitmap a(shared), b(shared);
  EXPECT_EQ(a.className(), "Bitmap");
  EXPECT_DOUBLE_EQ(a.contentBounds().width(), 30);
  EXPECT_DOUBLE_EQ(a.contentBounds().height(), 20);
  // Cleared through the shared pixels, not through either Bitmap, and yet seen by hitContent.
  shared->fillRect(Rect::of(0, 0, 10, 10), 0, 0);
  EXPECT_FALSE(b.hitContent({5, 5}));
  EXPECT_TRUE(b.hitContent({15, 5}));
  Bitmap empty(nullptr);
  EXPECT_TRUE(empty.contentBounds().empty());
  EXPECT_FALSE(empty.hitContent({0, 0}));
}

TEST(BitmapData, OversizedBitmapsAreEmpty) {
  BitmapData huge(BitmapData::kMaxSide + 1, 10);
  EXPECT_EQ(huge.width(), 0);
  EXPECT_EQ(huge.height(), 0);
  BitmapData negative(-3, 4);
  EXPECT_EQ(negative.width(), 0);
  // Filling a bitmap without pixels must do nothing, and reading outside one gives 0.
  huge.fill(0xffffff);
  EXPECT_EQ(huge.pixel(0, 0), 0u);
}

TEST(BitmapData, DecodesPngAndJpeg) {
  BitmapData source(3, 2, 0x00ff00, 1.0);
  source.fillRect(Rect::of(0, 0, 1, 1), 0xff0000, 0.5);
  std::string error;
  auto png = decodePicture(pngBytes(source), error);
  ASSERT_TRUE(png) << error;
  expectPixels(*png, pixelsOf(source));

  auto jpeg = decodePicture(jpegBytes(16, 8, 0x2080c0), error);
  ASSERT_TRUE(jpeg) << error;
  EXPECT_EQ(jpeg->width(), 16);
  EXPECT_EQ(jpeg->height(), 8);
  EXPECT_LE(channelDistance(jpeg->pixel(7, 3), 0xff2080c0), 4);
}

// The kinds of JPEG a server may send that are sound, each of one colour all over.
TEST(BitmapData, DecodesEveryKindOfSoundJpeg) {
  struct Case {
    const char* name;
    JpegShape shape;
    uint32_t shows;
  };
  const Case cases[] = {
      {"baseline", {}, 0xff2080c0},
      {"progressive", {.progressive = true}, 0xff2080c0},
      {"arithmetic-coded", {.arithmetic = true}, 0xff2080c0},
      {"arithmetic-coded progressive", {.progressive = true, .arithmetic = true}, 0xff2080c0},
      {"CMYK", {.cmyk = true}, 0xff2080c0},
      {"grey, in 64 scans", {.scans = 64}, 0xff808080},
  };
  for (const Case& c : cases) {
    std::string error;
    auto picture = decodePicture(jpegBytes(40, 24, 0x2080c0, c.shape), error);
    ASSERT_TRUE(picture) << c.name << ": " << error;
    EXPECT_EQ(picture->width(), 40) << c.name;
    EXPECT_EQ(picture->height(), 24) << c.name;
    EXPECT_LE(channelDistance(picture->pixel(21, 13), c.shows), 4) << c.name << ": " << std::hex << picture->pixel(21, 13);
  }
}

std::string zlibbed(const std::string& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            uLong(bytes.size()), 9);
  packed.resize(size);
  return packed;
}

// One PNG chunk: the length of its data, its type and data, and the CRC of those.
std::string pngChunk(const std::string& type, const std::string& data) {
  auto bigEndian = [](uLong v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string chunk = type + data;
  return bigEndian(data.size()) + chunk +
         bigEndian(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
}

// libpng's forms beyond cairo's own: grey with opacity, a palette, and a colour made clear.
TEST(BitmapData, DecodesGreyPaletteAndColourKeyedPngs) {
  auto written = [](png_uint_32 format, const std::vector<png_byte>& pixels, const std::vector<png_byte>& colours) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = format;
    image.colormap_entries = png_uint_32(colours.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = colours.empty() ? nullptr : colours.data();
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map);
    return bytes;
  };
  std::string error;
  auto grey = decodePicture(written(PNG_FORMAT_GA, {200, 255, 100, 128}, {}), error);
  ASSERT_TRUE(grey) << error;
  expectPixels(*grey, {{0xffc8c8c8, 0x80646464}});
  auto palette = decodePicture(written(PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {255, 0, 0, 255, 0, 0, 255, 64}), error);
  ASSERT_TRUE(palette) << error;
  expectPixels(*palette, {{0x400000ff, 0xffff0000}});
  // Red and blue pixels, 8 bits a channel, and blue the clear colour.
  std::string keyed = std::string("\x89PNG\r\n\x1a\n", 8) +
                      pngChunk("IHDR", std::string("\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 13)) +
                      pngChunk("tRNS", std::string("\0\0\0\0\0\xff", 6)) +
                      pngChunk("IDAT", zlibbed(std::string("\0\xff\0\0\0\0\xff", 7))) + pngChunk("IEND", "");
  auto clear = decodePicture(keyed, error);
  ASSERT_TRUE(clear) << error;
  expectPixels(*clear, {{0xffff0000, 0x00000000}});
}

// Compressed text that would unpack to 2 GB, in a PNG of 2 MB: it is passed over unread.
TEST(BitmapData, APngsTextIsNotUnpacked) {
  // A keyword, its end and the compression method, then the text.
  std::string framed = pngChunk("zTXt", std::string("k\0\0", 3) + zlibbed(std::string(7'900'000, 'a')));
  std::string png = pngBytes(BitmapData(2, 2, 0x336699, 1.0));
  std::string texts;
  while (texts.size() < 1'900'000) texts += framed;
  png.insert(33, texts);  // after the signature and the header chunk
  std::string error;
  auto picture = decodePicture(png, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixel(1, 1), 0xff336699u);
}

// Pictures that a decoder would show in part, with grey where the data is missing or wrong, or
// that would keep it busy: each is refused, saying why.
TEST(BitmapData, CutOrCorruptOrEndlessJpegsAreRefused) {
  std::string jpeg = jpegBytes(256, 256, 0x2080c0);
  size_t scan = jpeg.find("\xff\xda");
  std::string junkBeforeEnd = jpeg;
  junkBeforeEnd.insert(jpeg.size() - 2, "\x12\x34\x56");
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"cut short in its scan", jpeg.substr(0, scan + (jpeg.size() - scan) / 2), "Premature end"},
      {"junk before its end", junkBeforeEnd, "Corrupt JPEG data"},
      {"65 scans", jpegBytes(40, 24, 0x808080, {.scans = 65}), "more than 64 scans"},
      // Found by fuzzing: it kept the last decoder busy for minutes.
      {"arithmetic-coded, with no scan data", picture_test::corpusPicture("arithmetic-197.jpg"), "bad JPEG"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.bytes.size(), 100u) << c.name;
    std::string error;
    EXPECT_EQ(decodePicture(c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
}

TEST(BitmapData, ADecodeOverItsBudgetFails) {
  BitmapData source(64, 64, 0x336699, 1.0);
  for (const std::string& bytes : {pngBytes(source), jpegBytes(64, 64), jpegBytes(64, 64, 0x808080, {.scans = 20})}) {
    std::string error;
    EXPECT_TRUE(decodePicture(bytes, error)) << error;
    EXPECT_EQ(decodePicture(bytes, error, {.budget = std::chrono::milliseconds(0)}), nullptr);
    EXPECT_EQ(error, "took more than 0 ms to decode");
  }
}

TEST(BitmapData, BadBytesGiveNothingAndSayWhy) {
  BitmapData source(8, 8, 0x336699, 1.0);
  std::string png = pngBytes(source);
  struct Case {
    std::string name;
    std::string bytes;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"empty", "", "no bytes"},
      {"text", "<html>not found</html>", "not a PNG or JPEG picture"},
      {"truncated png", png.substr(0, png.size() / 2), "bad PNG"},
      {"png signature only", png.substr(0, 8), "bad PNG"},
      {"jpeg signature then junk", std::string("\xff\xd8\xff\xe0") + std::string(200, 'x'), "bad JPEG"},
      // A few bytes that claim 1.6 GB would have the decoder set that much aside before reading.
      {"a chunk longer than the bytes", png.substr(0, png.size() - 12) + std::string("\x60\x00\x00\x00tEXtkey\0v", 13),
       "bad PNG: a chunk runs past the end"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(decodePicture(c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace engine
