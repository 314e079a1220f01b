#include <gtest/gtest.h>

#include <cmath>

#include "engine/art_library.h"
#include "engine/svg_art.h"
#include "tests/engine/render_support.h"

namespace engine {
namespace {

using testing::channelDistance;
using testing::DrawingStage;
using testing::expectMatchesGolden;
using testing::RecordingLog;

// Each runtime has its own library of pictures, reporting to the runtime's log.
struct PictureStage : DrawingStage {
  PictureStage() {
    runtime.art().setDirectory(SPROUT_TEST_DATA);
    // Drops whatever was logged up to here, so that a test can count its own lines from zero.
    log.lines.clear();
  }
  ArtLibrary& library() { return runtime.art(); }
};

TEST(SvgArt, PicturesFitTheirBoxesAndMatchTheGolden) {
  PictureStage s;
  auto& contained = s.add<SvgArt>("badge", 300, 400);  // a 2:1 picture in a tall box: centred
  contained.setPosition(40, 40);
  auto& stretched = s.add<SvgArt>("badge", 300, 400, SvgArt::Fit::Stretch);
  stretched.setPosition(380, 40);
  auto& turned = s.add<SvgArt>("badge", 400, 200);
  turned.setPosition(820, 260);
  turned.setRotation(30);
  turned.setAlpha(0.5);
  auto& small = s.add<SvgArt>("square", 50, 50);
  small.setPosition(1200, 640);

  Rect r = contained.pictureRect();
  EXPECT_DOUBLE_EQ(r.left, 0);
  // The width is what limits a 2:1 picture here: 300 wide makes it 150 high, and the 250 units
  // left over are split into 125 above and 125 below.
  EXPECT_DOUBLE_EQ(r.top, 125);
  EXPECT_DOUBLE_EQ(r.width(), 300);
  EXPECT_DOUBLE_EQ(r.height(), 150);
  EXPECT_DOUBLE_EQ(stretched.pictureRect().height(), 400);

  auto drawn = s.draw(0.5);
  EXPECT_EQ(drawn->pixel(612, 332), 0xff22aa44u);  // whole device pixels, unblurred
  // This device pixel is stage point (300, 120), 80 units down a box whose picture starts at 125.
  EXPECT_LE(channelDistance(drawn->pixel(150, 60), 0xffffffff), 2);  // the contained box's empty top
  expectMatchesGolden(*drawn, "render_svg");
}

TEST(SvgArt, TheHitFollowsThePicturesOwnPixels) {
  PictureStage s;
  auto& badge = s.add<SvgArt>("badge", 200, 200);  // picture at y 50..150, ring centred at (50, 100)
  EXPECT_TRUE(badge.hitContent({50 + 36, 100}));   // on the ring
  EXPECT_FALSE(badge.hitContent({50, 100}));       // the ring's hole
  EXPECT_TRUE(badge.hitContent({150, 120}));       // the triangle
  EXPECT_FALSE(badge.hitContent({112, 60}));       // beside the triangle's tip
  EXPECT_FALSE(badge.hitContent({150, 20}));       // the box above the picture
  // The bounds are those of the whole box, 200 high, although the picture fills and answers hits
  // in only 100 of it.
  EXPECT_DOUBLE_EQ(badge.contentBounds().height(), 200);
  EXPECT_EQ(badge.className(), "SvgArt");
}

TEST(SvgArt, EachPictureIsReadOnceAndDrawnOncePerSize) {
  PictureStage s;
  auto library = [&]() -> ArtLibrary& { return s.library(); };
  // Read before the first badge exists, so the one parse counts whether it happens at construction
  // or at the draw.
  int parses = library().parses();
  for (int i = 0; i < 20; ++i) s.add<SvgArt>("badge", 120, 60).setPosition(i * 60, 100);
  s.draw();
  EXPECT_EQ(library().parses(), parses + 1);
  // Read after the first draw, so the five frames that follow must all reuse its raster.
  int rasterisations = library().rasterisations();
  for (int frame = 0; frame < 5; ++frame) s.draw();
  EXPECT_EQ(library().rasterisations(), rasterisations);
  s.draw(2.0);  // another display scale: drawn anew, once
  s.draw(2.0);
  EXPECT_EQ(library().rasterisations(), rasterisations + 1);
  EXPECT_EQ(library().parses(), parses + 1);
}

// Each of the library's caches keeps within its budget, letting the least recently used go
// first and counting them; a raster let go is drawn again when it is asked for.
TEST(ArtLibrary, ItsCachesKeepWithinTheirBudgetsAndCountWhatTheyLetGo) {
  struct Cache {
    const char* name;
    int bytesPerPixel;
    cairo_surface_t* (ArtLibrary::*draw)(const std::string&, int, int);
    ArtLibrary::CacheStats (ArtLibrary::*stats)() const;
  };
  for (const Cache& c : {Cache{"rasters", 4, &ArtLibrary::raster, &ArtLibrary::rasterStats},
                         Cache{"masks", 1, &ArtLibrary::mask, &ArtLibrary::maskStats}}) {
    PictureStage s;
    ArtLibrary& library = s.library();
    // Four rasters of this side, or smaller, fit in the budget; a fifth does not.
    int side = int(std::sqrt(double((library.*c.stats)().budgetBytes) / 4 / c.bytesPerPixel));
    auto draw = [&](int n) { return (library.*c.draw)("badge", n, n - 1); };
    for (int i = 0; i < 6; ++i) ASSERT_NE(draw(side - i), nullptr) << c.name;
    ArtLibrary::CacheStats stats = (library.*c.stats)();
    EXPECT_LE(stats.bytes, stats.budgetBytes) << c.name;
    EXPECT_EQ(stats.evictions, 2u) << c.name;
    EXPECT_EQ(stats.held, 4u) << c.name;
    int drawn = library.rasterisations();
    draw(side - 5);
    EXPECT_EQ(library.rasterisations(), drawn) << c.name << ": the latest is kept";
    draw(side);
    EXPECT_EQ(library.rasterisations(), drawn + 1) << c.name << ": the oldest was let go";
  }
}

TEST(SvgArt, MissingAndBrokenPicturesAreReportedOnceAndDrawNothing) {
  PictureStage s;
  auto& artLog = s.log;
  s.add<SvgArt>("nosuch", 200, 200);
  s.add<SvgArt>("broken", 200, 200).setX(300);
  // Joined to the pictures folder this would lead back to the real badge, so the failure shows
  // that the name itself is refused.
  s.add<SvgArt>("../pictures/badge", 200, 200);
  s.add<SvgArt>("nosuch", 200, 200).setX(600);
  auto drawn = s.draw();
  s.draw();
  for (int y = 0; y < 200; y += 7) {
    for (int x = 0; x < 800; x += 7) ASSERT_EQ(drawn->pixel(x, y), 0xffffffffu) << x << "," << y;
  }
  // Four objects drawn twice give three lines, because the second "nosuch" adds none.
  ASSERT_EQ(artLog.lines.size(), 3u);
  EXPECT_EQ(artLog.lines[0],
            "fail picture nosuch: no file " + std::string(SPROUT_TEST_DATA) + "/pictures/nosuch.svg");
  // A starts-with test: the reason after the prefix is left open.
  EXPECT_EQ(artLog.lines[1].rfind("fail picture broken: unreadable SVG: ", 0), 0u) << artLog.lines[1];
  EXPECT_EQ(artLog.lines[2], "fail picture ../pictures/badge: not a picture name");
  EXPECT_FALSE(s.stage().childAt(0).hitContent({100, 100}));
}

}  // namespace
}  // namespace engine
