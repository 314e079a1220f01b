#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/bitmap.h"
#include "engine/renderer.h"
#include "tests/engine/render_support.h"

namespace engine {
namespace {

using testing::channelDistance;
using testing::DrawingStage;
using testing::expectMatchesGolden;

constexpr uint32_t kOpaqueWhite = 0xffffffff;

std::vector<Point> star(Point centre, double outer, double inner) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    double r = i % 2 ? inner : outer, angle = -M_PI / 2 + i * M_PI / 5;
    points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  return points;
}

void expectColor(const BitmapData& drawn, int x, int y, uint32_t argb, int tolerance = 6) {
  EXPECT_LE(channelDistance(drawn.pixel(x, y), argb), tolerance)
      << "at " << x << "," << y << ": " << std::hex << drawn.pixel(x, y) << " wanted " << argb;
}

TEST(RenderShapes, CurvesStrokesAndEvenOddFillsMatchTheGolden) {
  DrawingStage s;
  auto& g = s.add<Shape>().graphics();
  g.beginFill(0x3366cc);
  g.drawRect(40, 40, 300, 200);
  g.drawCircle(190, 140, 70);
  g.endFill();
  g.lineStyle(12, 0xe04040);
  g.moveTo(400, 60);
  g.curveTo(550, -40, 700, 220);
  g.lineStyle(24, 0x20a040, 1, false);
  g.moveTo(760, 80);
  g.cubicTo(860, -20, 960, 300, 1100, 100);
  g.lineStyle(8, 0x804000, 1, false);
  g.beginFill(0xffcc00);
  g.drawPolygon(star({250, 500}, 160, 70));
  g.endFill();
  g.noStroke();
  g.beginFill(0x9944cc);
  g.drawRoundRect(500, 380, 300, 200, 40);
  g.endFill();
  g.lineStyle(16, 0x000000, 0.5);
  g.beginFill(0x66ddee);
  g.drawEllipse(880, 380, 320, 220);
  g.endFill();

  auto drawn = s.draw(0.5);
  expectColor(*drawn, 95, 70, kOpaqueWhite);   // the hole the inner circle cuts
  expectColor(*drawn, 30, 30, 0xff3366cc);     // the frame around it
  expectColor(*drawn, 125, 250, 0xffffcc00);   // star body
  expectColor(*drawn, 325, 240, 0xff9944cc);   // round rect's middle
  expectColor(*drawn, 251, 191, kOpaqueWhite); // its rounded corner stays empty
  expectColor(*drawn, 520, 245, 0xff66ddee);   // ellipse fill
  expectColor(*drawn, 520, 187, 0xff7f7f7f, 12);  // half-opaque black stroke over white
  expectMatchesGolden(*drawn, "render_shapes");
}

TEST(RenderShapes, DrawnPixelsAgreeWithTheHitTest) {
  Shape shape;
  auto& g = shape.graphics();
  g.beginFill(0x000000);
  g.drawPolygon(star({60, 60}, 55, 25));
  g.drawCircle(60, 60, 12);
  g.endFill();
  g.lineStyle(6, 0x000000);
  g.moveTo(10, 110);
  g.curveTo(60, 60, 115, 115);
  g.cubicTo(90, 20, 30, 140, 5, 10);
  BitmapData drawn(128, 128);
  drawn.draw(shape);
  int compared = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      int alpha = drawn.alphaAt(x, y);
      if (alpha > 20 && alpha < 235) continue;  // edge pixels, partly covered
      bool hit = shape.hitContent({x + 0.5, y + 0.5});
      EXPECT_EQ(hit, alpha >= 235) << "at " << x << "," << y << " alpha " << alpha;
      ++compared;
    }
  }
  EXPECT_GT(compared, 128 * 128 * 3 / 4);
}

TEST(RenderShapes, OpacityNestingVisibilityAndPressedButtonsMatchTheGolden) {
  DrawingStage s;
  // Two overlapping squares under one half-opaque parent: the overlap is no darker.
  auto& faded = s.add<Container>();
  faded.setPosition(100, 100);
  faded.setAlpha(0.5);
  for (double at : {0.0, 100.0}) {
    auto& square = s.addTo<Shape>(faded);
    square.graphics().beginFill(0xff0000);
    square.graphics().drawRect(at, at, 200, 200);
    square.setPosition(0, 0);
  }
  // Half of half: a quarter.
  auto& outer = s.add<Container>();
  outer.setAlpha(0.5);
  outer.setPosition(500, 60);
  outer.setRotation(20);
  auto& inner = s.addTo<Container>(outer);
  inner.setAlpha(0.5);
  inner.setScale(2);
  auto& green = s.addTo<Shape>(inner);
  green.graphics().beginFill(0x00ff00);
  green.graphics().drawRect(0, 0, 100, 80);
  // A fill and its stroke at half opacity: the stroke does not show the fill through it.
  auto& ringed = s.add<Shape>();
  ringed.setPosition(150, 500);
  ringed.setAlpha(0.5);
  ringed.graphics().lineStyle(40, 0x0000ff);
  ringed.graphics().beginFill(0x0000ff);
  ringed.graphics().drawCircle(0, 0, 100);
  ringed.graphics().endFill();
  auto& hidden = s.add<Shape>();
  hidden.graphics().beginFill(0x000000);
  hidden.graphics().drawRect(0, 0, 1280, 720);
  hidden.setVisible(false);
  auto& button = s.add<Button>();
  button.setPosition(800, 400);
  auto& face = s.addTo<Shape>(button);
  face.graphics().beginFill(0xff8800);
  face.graphics().drawRect(0, 0, 400, 200);
  button.setPressed(true);

  auto drawn = s.draw(0.5);
  expectColor(*drawn, 70, 70, 0xffff8080);    // one square alone
  expectColor(*drawn, 120, 120, 0xffff8080);  // both squares: still half
  expectColor(*drawn, 75, 250, 0xff8080ff);   // ring fill
  expectColor(*drawn, 120, 250, 0xff8080ff);  // ring stroke over its own fill
  expectColor(*drawn, 401, 201, kOpaqueWhite);  // pressed button's former corner
  expectColor(*drawn, 500, 250, 0xffff8800);  // pressed button's middle
  expectColor(*drawn, 408, 206, 0xffff8800);  // 94% about the centre still covers here
  int quarterGreen = 0;
  for (int y = 0; y < drawn->height(); ++y) {
    for (int x = 0; x < drawn->width(); ++x) quarterGreen += channelDistance(drawn->pixel(x, y), 0xffbfffbf) <= 4;
  }
  EXPECT_GT(quarterGreen, 3000);  // 200 x 160 units at a quarter of a device pixel each, less edges
  expectMatchesGolden(*drawn, "render_alpha");
}

TEST(RenderShapes, AMaskShowsItsObjectOnlyUnderItsPixelsAndIsNotDrawnItself) {
  DrawingStage s;
  auto& stripes = s.add<Container>();
  stripes.setPosition(200, 100);
  for (int i = 0; i < 10; ++i) {
    stripes.graphics().beginFill(i % 2 ? 0x2288ff : 0xff2288);
    stripes.graphics().drawRect(i * 80, 0, 80, 500);
    stripes.graphics().endFill();
  }
  // The mask stands in another branch, moved and scaled there; it is drawn in magenta that
  // must show nowhere.
  auto& holder = s.add<Container>();
  holder.setPosition(600, 350);
  holder.setScale(2);
  auto mask = std::make_shared<Shape>();
  mask->graphics().beginFill(0x00ff00);
  mask->graphics().drawCircle(0, 0, 100);
  holder.addChild(mask);
  stripes.setMask(mask);
  EXPECT_TRUE(mask->isMask());

  auto drawn = s.draw(0.5);
  expectColor(*drawn, 300, 175, 0xff2288ff);  // centre: inside the circle, on a blue stripe
  expectColor(*drawn, 120, 70, kOpaqueWhite);  // stripes outside the circle are cut off
  expectColor(*drawn, 300, 70, kOpaqueWhite);  // above the circle, inside the stripes' box
  for (int y = 0; y < drawn->height(); ++y) {
    for (int x = 0; x < drawn->width(); ++x) {
      ASSERT_GT(channelDistance(drawn->pixel(x, y), 0xff00ff00), 80) << "mask drawn at " << x << "," << y;
    }
  }
  expectMatchesGolden(*drawn, "render_mask");

  stripes.setMask(nullptr);
  EXPECT_FALSE(mask->isMask());
  expectColor(*s.draw(0.5), 300, 175, 0xff00ff00);  // no longer a mask: drawn like any shape
}

TEST(RenderShapes, WritePngGivesTheWholeStageOnWhite) {
  DrawingStage s;
  auto& dot = s.add<Shape>();
  dot.graphics().beginFill(0x000000);
  dot.graphics().drawRect(1270, 710, 10, 10);
  Renderer renderer;
  std::string path = ::testing::TempDir() + "render_stage.png";
  ASSERT_TRUE(renderer.writePng(s.stage(), path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1280);
  EXPECT_EQ(cairo_image_surface_get_height(png), 720);
  cairo_surface_flush(png);
  auto pixelAt = [&](int x, int y) {
    auto* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    return reinterpret_cast<uint32_t*>(row)[x];
  };
  EXPECT_EQ(pixelAt(0, 0), kOpaqueWhite);
  EXPECT_EQ(pixelAt(1275, 715), 0xff000000u);
  cairo_surface_destroy(png);
  std::remove(path.c_str());

  EXPECT_FALSE(renderer.writePng(s.stage(), "/nonexistent-folder/stage.png"));
}

TEST(RenderShapes, DegenerateTransformsDrawNothingAndSpoilNothing) {
  DrawingStage s;
  auto& flat = s.add<Shape>();
  flat.graphics().beginFill(0x000000);
  flat.graphics().drawRect(0, 0, 100, 100);
  flat.setScaleX(0);
  auto& wild = s.add<Shape>();
  wild.graphics().beginFill(0x000000);
  wild.graphics().drawRect(0, 0, 100, 100);
  wild.setX(std::nan(""));
  auto& after = s.add<Shape>();
  after.graphics().beginFill(0x0000ff);
  after.graphics().drawRect(200, 200, 100, 100);
  auto drawn = s.draw();
  expectColor(*drawn, 50, 50, kOpaqueWhite);
  expectColor(*drawn, 250, 250, 0xff0000ff);
}

}  // namespace
}  // namespace engine
