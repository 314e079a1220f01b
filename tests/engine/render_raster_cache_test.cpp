#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/raster_caches.h"
#include "engine/renderer.h"
#include "engine/text_field.h"
#include "tests/engine/render_support.h"

namespace engine::testing {
namespace {

// Draws the stage with one renderer kept across frames, as a host does.
std::shared_ptr<BitmapData> frame(Renderer& renderer, Stage& stage, double scale) {
  auto out = std::make_shared<BitmapData>(int(kStageWidth * scale), int(kStageHeight * scale));
  cairo_t* cr = cairo_create(out->surface());
  renderer.render(stage, cr, scale);
  cairo_destroy(cr);
  return out;
}

// How many pixels differ by more than `tolerance` in a channel.
long pixelsApart(const BitmapData& a, const BitmapData& b, int tolerance) {
  long apart = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) apart += channelDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance;
  }
  return apart;
}

int largestDifference(const BitmapData& a, const BitmapData& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) most = std::max(most, channelDistance(a.pixel(x, y), b.pixel(x, y)));
  }
  return most;
}

void buildStillArt(DrawingStage& s) {
  auto& backdrop = s.add<Shape>();  // opaque: its core a plain copy, its edges within pixels at 0.9
  backdrop.setPosition(600, 40);
  backdrop.graphics().beginFill(0x88ccee);
  backdrop.graphics().drawRect(0, 0, 301, 201);
  auto& banded = s.add<Shape>();  // opaque bands, as a sky: filled by runs of rows, with a sun's rows copied
  banded.setPosition(40, 420);
  for (int band = 0; band < 13; ++band) {
    banded.graphics().beginFill(band % 2 ? 0x3a7bd5 : 0xf0c419);
    banded.graphics().drawRect(0, band * 20, 440, 20);
    banded.graphics().endFill();
  }
  banded.graphics().beginFill(0xcc3355);
  banded.graphics().drawCircle(300, 150, 50);
  auto& tilted = s.add<Shape>();
  tilted.setPosition(200, 150);
  tilted.setRotation(17);
  tilted.graphics().lineStyle(12, 0x224488, 1.0, false);  // mitred corners reach past the stroke
  tilted.graphics().beginFill(0xffaa00);
  tilted.graphics().drawPolygon({{0, 0}, {220, 30}, {40, 60}});
  tilted.graphics().endFill();
  auto& faded = s.add<Container>();
  faded.setPosition(640, 360);
  faded.setAlpha(0.4);
  faded.graphics().beginFill(0x22aa44);
  faded.graphics().drawCircle(0, 0, 120);
  auto& ring = s.add<Shape>();
  ring.setPosition(1000, 500);
  ring.setScale(1.7);
  ring.graphics().lineStyle(0, 0x000000);  // a hairline, one device pixel at any scale
  ring.graphics().drawCircle(0, 0, 80);
}

// The stage painted straight from its vectors, with no raster in between.
std::shared_ptr<BitmapData> paintedDirectly(Stage& stage, double scale) {
  auto out = std::make_shared<BitmapData>(int(kStageWidth * scale), int(kStageHeight * scale), 0xffffff, 1.0);
  out->draw(stage, Matrix{scale, 0, 0, scale, 0, 0});
  return out;
}

// Vector art is copied from a raster, drawn once, frame after frame; what shows must be what
// drawing it directly shows.
TEST(RenderRasterCache, ArtFromItsRasterLooksAsDrawnDirectly) {
  for (double scale : {1.0, 1.5, 0.9}) {
    DrawingStage s;
    buildStillArt(s);
    Renderer renderer;
    frame(renderer, s.stage(), scale);
    auto copied = frame(renderer, s.stage(), scale);
    EXPECT_LE(largestDifference(*paintedDirectly(s.stage(), scale), *copied), 2) << "at scale " << scale;
  }
}

// A raster is copied to the nearest whole device pixel: art between pixels is not smeared.
TEST(RenderRasterCache, ArtLandsOnTheNearestWholePixel) {
  DrawingStage s;
  auto& box = s.add<Shape>();
  box.graphics().beginFill(0xff0000);
  box.graphics().drawRect(0, 0, 50, 50);
  box.setPosition(100.4, 100.6);
  Renderer renderer;
  auto drawn = frame(renderer, s.stage(), 1.0);
  EXPECT_EQ(drawn->pixel(100, 101), 0xffff0000u);
  EXPECT_EQ(drawn->pixel(149, 150), 0xffff0000u);
  EXPECT_EQ(drawn->pixel(99, 120), 0xffffffffu);
  EXPECT_EQ(drawn->pixel(120, 100), 0xffffffffu);
  EXPECT_EQ(drawn->pixel(150, 120), 0xffffffffu);
}

// A raster never outlives what it shows: redrawn, moved or turned art shows as it is now.
TEST(RenderRasterCache, ChangedMovedOrTurnedArtIsDrawnAsItIsNow) {
  DrawingStage s;
  auto& box = s.add<Shape>();
  box.graphics().beginFill(0xff0000);
  box.graphics().drawRect(0, 0, 100, 100);
  box.setPosition(100, 100);
  Renderer renderer;
  for (int i = 0; i < 3; ++i) frame(renderer, s.stage(), 1.0);

  box.graphics().clear();
  box.graphics().beginFill(0x0000ff);
  box.graphics().drawRect(0, 0, 100, 100);
  EXPECT_EQ(frame(renderer, s.stage(), 1.0)->pixel(150, 150), 0xff0000ffu);
  frame(renderer, s.stage(), 1.0);

  box.setPosition(400, 100);
  auto moved = frame(renderer, s.stage(), 1.0);
  EXPECT_EQ(moved->pixel(150, 150), 0xffffffffu);
  EXPECT_EQ(moved->pixel(450, 150), 0xff0000ffu);
  frame(renderer, s.stage(), 1.0);

  box.setRotation(90);
  auto turned = frame(renderer, s.stage(), 1.0);
  EXPECT_EQ(turned->pixel(450, 150), 0xffffffffu);
  EXPECT_EQ(turned->pixel(350, 150), 0xff0000ffu);
}

// A pose reached by another order of multiplying, as a group drawn at its full size from the
// scale it has shrunk to, lands a rounding step from the one drawn: it is the same pose.
TEST(RenderRasterCache, APoseReachedByAnotherRouteIsNotDrawnAgain) {
  Shape star;
  star.graphics().beginFill(0x3366cc);
  star.graphics().drawPolygon({{0, -40}, {40, 0}, {0, 40}, {-40, 0}});
  rasters::VectorRasters rasters;
  auto target = std::make_shared<BitmapData>(200, 200);
  constexpr double kShrunk = 0.9201000000000001;  // one of the scales whose inverse times it is not 1
  for (bool roundabout : {false, true}) {
    cairo_t* cr = cairo_create(target->surface());
    cairo_translate(cr, 100, 100);
    if (roundabout) {
      double full = kShrunk * (1 / kShrunk);
      ASSERT_NE(full, 1.0) << "the route must land off the pose for this to show anything";
      cairo_matrix_t m;
      cairo_matrix_init(&m, full, 0, 0, full, 100, 100);
      cairo_set_matrix(cr, &m);
    }
    rasters.draw(cr, star.graphics(), 1.0, 1, nullptr);
    cairo_destroy(cr);
  }
  EXPECT_EQ(rasters.rastersDrawn(), 1u);
}

// A drawing's poses: the rasters of the turns and scales it was drawn at lately. Each frame
// draws the star at one pose; `drawn` is how many rasters the whole run draws.
TEST(RenderRasterCache, ADrawingIsRasterisedOncePerPoseItComesBackTo) {
  using rasters::VectorRasters;
  struct Pose {
    double degrees, scale;
  };
  auto loop = [](int poses, int cycles) {
    std::vector<Pose> frames;
    for (int i = 0; i < poses * cycles; ++i) frames.push_back({(i % poses) * 7.0, 1});
    return frames;
  };
  std::vector<Pose> growing;
  for (int i = 0; i < 30; ++i) growing.push_back({0, 1 + i * 0.15});
  growing.push_back(growing.front());
  std::vector<Pose> hopping;  // a card's squashes, some 330 pixels across: about 3 MB of poses
  for (int round = 0; round < 2; ++round) {
    for (int step : {0, 1, 2, 3, 3, 2, 1, 0, -1, -2, -3, -3, -2, -1}) hopping.push_back({0, 4 + 0.08 * step});
  }
  std::vector<Pose> awayTooLong{{10, 1}};
  for (uint64_t i = 0; i <= VectorRasters::kKeepFrames; ++i) awayTooLong.push_back({20, 1});
  awayTooLong.push_back({10, 1});
  struct Case {
    const char* name;
    std::vector<Pose> frames;
    uint64_t drawn;
  };
  const Case cases[] = {
      {"a turning loop, three times round", loop(12, 3), 12},
      {"the longest loop kept", loop(int(VectorRasters::kMostPoses), 2), VectorRasters::kMostPoses},
      {"a loop of more turns than are kept", loop(int(VectorRasters::kMostPoses) + 1, 2),
       2 * (VectorRasters::kMostPoses + 1)},
      {"growing, then back to where it began", growing, 31},
      {"a large drawing hopping through its squashes, twice", hopping, 7},
      {"a turn not drawn for the keep span", awayTooLong, 3},
  };
  for (const Case& c : cases) {
    Shape star;
    star.graphics().beginFill(0x3366cc);
    star.graphics().drawPolygon({{0, -40}, {10, -10}, {40, 0}, {10, 10}, {0, 40}, {-10, 10}, {-40, 0}, {-10, -10}});
    VectorRasters rasters;
    auto target = std::make_shared<BitmapData>(200, 200);
    std::map<std::pair<double, double>, std::vector<uint32_t>> shown;  // the pixels of each pose
    uint64_t frame = 0;
    for (const Pose& pose : c.frames) {
      cairo_t* cr = cairo_create(target->surface());
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_translate(cr, 100, 100);
      cairo_rotate(cr, pose.degrees * std::numbers::pi / 180);
      cairo_scale(cr, pose.scale, pose.scale);
      rasters.draw(cr, star.graphics(), 1.0, ++frame, nullptr);
      rasters.endFrame(frame);
      cairo_destroy(cr);
      cairo_surface_flush(target->surface());
      std::vector<uint32_t> pixels;
      for (int y = 0; y < target->height(); ++y) {
        for (int x = 0; x < target->width(); ++x) pixels.push_back(target->pixel(x, y));
      }
      auto [seen, first] = shown.try_emplace({pose.degrees, pose.scale}, pixels);
      EXPECT_TRUE(first || seen->second == pixels) << c.name << ": the pose at " << pose.degrees << " degrees";
    }
    EXPECT_EQ(rasters.rastersDrawn(), c.drawn) << c.name;
    EXPECT_LE(rasters.bytesHeld(), VectorRasters::kMostPoseBytes) << c.name;

    // Redrawn, the drawing keeps none of the poses of what it was: it holds what a cache that
    // never saw it before holds.
    star.graphics().drawCircle(0, 0, 12);
    VectorRasters fresh;
    for (VectorRasters* cache : {&rasters, &fresh}) {
      cairo_t* cr = cairo_create(target->surface());
      cairo_translate(cr, 100, 100);
      cache->draw(cr, star.graphics(), 1.0, ++frame, nullptr);
      cairo_destroy(cr);
    }
    EXPECT_EQ(rasters.rastersDrawn(), c.drawn + 1) << c.name;
    EXPECT_EQ(rasters.bytesHeld(), fresh.bytesHeld()) << c.name;
  }
}

// Two drawings alike (a screen's backdrop and the next screen's) share one raster, which neither
// draws into again for itself: here the first, large enough that its second pose takes the room
// of its first, turns a quarter so that it would redraw that raster, of the same size, in place.
// The bytes of a shared raster are counted once, and none are left once both are forgotten.
TEST(RenderRasterCache, DrawingsAlikeShareOneRasterThatNeitherRedrawsForItself) {
  using rasters::VectorRasters;
  auto draw = [](Graphics& g, uint32_t rgb) {
    g.beginFill(rgb);
    g.drawRect(-650, -650, 1300, 1300);
    g.beginFill(0xcc3355);
    g.drawCircle(-500, -500, 80);  // a quarter turn moves it to another corner
  };
  Shape turning, standing, other;
  draw(turning.graphics(), 0x3366cc);
  draw(standing.graphics(), 0x3366cc);
  draw(other.graphics(), 0x44aa66);
  auto target = std::make_shared<BitmapData>(1400, 1400);
  auto show = [&](VectorRasters& rasters, const Shape& shape, double degrees, uint64_t frame) {
    cairo_t* cr = cairo_create(target->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, 700, 700);
    cairo_rotate(cr, degrees * std::numbers::pi / 180);
    rasters.draw(cr, shape.graphics(), 1.0, frame, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(target->surface());
    std::vector<uint32_t> pixels;
    for (int y = 0; y < target->height(); ++y) {
      for (int x = 0; x < target->width(); ++x) pixels.push_back(target->pixel(x, y));
    }
    return pixels;
  };
  VectorRasters alone;
  auto upright = show(alone, standing, 0, 1);
  const size_t oneRaster = alone.bytesHeld();

  VectorRasters rasters;
  show(rasters, turning, 0, 1);
  show(rasters, standing, 0, 1);
  EXPECT_EQ(rasters.rastersDrawn(), 1u);
  EXPECT_EQ(rasters.bytesHeld(), oneRaster);
  show(rasters, other, 0, 1);
  EXPECT_EQ(rasters.rastersDrawn(), 2u) << "a drawing of another colour is another raster";

  show(rasters, turning, 90, 2);
  EXPECT_TRUE(show(rasters, standing, 0, 2) == upright) << "the standing drawing shows what it showed, not the turned one";
  EXPECT_EQ(rasters.rastersDrawn(), 3u);

  rasters.endFrame(3 + VectorRasters::kKeepFrames);
  EXPECT_EQ(rasters.bytesHeld(), 0u);
}

// A group of texts that slides or fades is drawn from one raster of it while it does; what shows
// is what its members show now, at the group's opacity now, whatever changed in them meanwhile.
TEST(RenderRasterCache, ASlidingOrFadingGroupShowsItsMembersAsTheyAreNow) {
  struct Change {
    const char* name;
    std::function<void(Container&)> make;
  };
  auto member = [](Container& group, int i) -> TextField& { return static_cast<TextField&>(*group.children()[i]); };
  const Change changes[] = {
      {"nothing", [](Container&) {}},
      {"text", [&](Container& g) { member(g, 1).setText("tree"); }},
      {"format", [&](Container& g) { member(g, 1).setFormat(TextFormat{.size = 30, .color = 0xcc0000}); }},
      {"faded", [&](Container& g) { member(g, 2).setAlpha(0.2); }},
      {"hidden", [&](Container& g) { member(g, 3).setVisible(false); }},
      {"moved", [&](Container& g) { member(g, 0).setX(60); }},
      {"held", [](Container& g) { static_cast<Button&>(*g.children()[5]).setPressed(true); }},
      {"added", [&](Container& g) {
         auto more = std::make_shared<TextField>(200, 50, TextFormat{.size = 30});
         more->setText("leaf");
         more->setPosition(0, 150);
         g.addChild(more);
       }},
  };
  // Changed on the last update, or on the one before, so that the group moves on with it.
  for (bool fading : {false, true}) {
    for (int changedAt : {2, 3}) {
      for (const Change& change : changes) {
        DrawingStage s;
        auto& group = s.add<Container>();
        for (int i = 0; i < 4; ++i) {
          auto& word = s.addTo<TextField>(group, 200, 50, TextFormat{.size = 30});
          word.setText("sprout");
          word.setPosition(10 * i, 30 * i);
        }
        // A picture among them, as a menu's tile has one, and a button holding a drawing.
        s.addTo<Bitmap>(group, std::make_shared<BitmapData>(40, 30, 0x22aa44, 1.0)).setPosition(150, 20);
        auto& key = s.addTo<Button>(group);
        key.setPosition(300, 40);
        auto& face = s.addTo<Shape>(key);
        face.graphics().beginFill(0xaa3366);
        face.graphics().drawRect(0, 0, 120, 80);
        Renderer renderer;
        auto target = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
        cairo_t* cr = cairo_create(target->surface());
        for (int step = 0; step < 4; ++step) {
          if (fading) {
            group.setPosition(100, 100);
            group.setAlpha(0.2 + 0.2 * step);
          } else {
            group.setPosition(100.3 + 20.4 * step, 100.6);  // between pixels, as the members are not
          }
          if (step == changedAt) change.make(group);
          renderer.update(s.stage(), cr, 1.0, 0, 0, step == 0);
        }
        cairo_surface_flush(target->surface());
        // Moving, a member between pixels within the group (the button held, drawn smaller about
        // its middle) may stand a pixel off along its edges.
        EXPECT_LE(pixelsApart(*s.draw(), *target, 64), 300)
            << (fading ? "fading, " : "sliding, ") << change.name << " at update " << changedAt;
        // Come to rest, it is drawn member by member over all of its place.
        renderer.update(s.stage(), cr, 1.0, 0, 0, false);
        cairo_destroy(cr);
        cairo_surface_flush(target->surface());
        EXPECT_LE(largestDifference(*s.draw(), *target), 2)
            << (fading ? "fading, " : "sliding, ") << change.name << " at rest, changed at update " << changedAt;
      }
    }
  }
}

// A group that grows or shrinks (a picture popping up, a title shrinking into its corner, with
// groups within it and a member changed on the way) is drawn from one raster while it does: each
// update's partial redraw shows what a full one does, and once it rests it shows what drawing
// it afresh shows, at the window's scale.
TEST(RenderRasterCache, AGroupGrowingOrShrinkingShowsAsDrawnAfreshOnceAtRest) {
  struct Motion {
    const char* name;
    std::vector<double> scales;
  };
  const Motion motions[] = {{"popping up", {0.2, 0.6, 1.0, 1.15, 1.08, 1.0}},
                            {"shrinking", {1.0, 0.9, 0.75, 0.6, 0.5, 0.45, 0.42}}};
  constexpr double kScale = 0.8;
  for (const Motion& motion : motions) {
    DrawingStage s;
    auto& group = s.add<Container>();
    group.setPosition(500, 300);
    auto& card = s.addTo<Container>(group);
    card.graphics().beginFill(0xffcc66);
    card.graphics().drawRoundRect(-150, -90, 300, 180, 30);
    auto& word = s.addTo<TextField>(card, 260, 80, TextFormat{.size = 48, .color = 0x224488});
    word.setText("sprout");
    word.setPosition(-120, -40);
    s.addTo<Bitmap>(group, std::make_shared<BitmapData>(40, 30, 0x22aa44, 1.0)).setPosition(100, 60);
    Renderer renderer;
    auto partial = std::make_shared<BitmapData>(int(kStageWidth * kScale), int(kStageHeight * kScale));
    auto full = std::make_shared<BitmapData>(int(kStageWidth * kScale), int(kStageHeight * kScale));
    cairo_t* partialCr = cairo_create(partial->surface());
    cairo_t* fullCr = cairo_create(full->surface());
    for (size_t step = 0; step < motion.scales.size() + 2; ++step) {
      if (step < motion.scales.size()) group.setScale(motion.scales[step]);
      if (step == 3) word.setText("tree");
      renderer.update(s.stage(), partialCr, kScale, 0, 0, step == 0);
      renderer.render(s.stage(), fullCr, kScale);
      cairo_surface_flush(partial->surface());
      cairo_surface_flush(full->surface());
      EXPECT_EQ(largestDifference(*partial, *full), 0) << motion.name << ", update " << step;
      // On the way, sizes are scaled from the one raster: apart from what drawing afresh shows
      // only along edges, where resampling softens them.
      EXPECT_LE(pixelsApart(*s.draw(kScale), *partial, 64), 1000) << motion.name << ", update " << step;
    }
    cairo_destroy(partialCr);
    cairo_destroy(fullCr);
    EXPECT_LE(largestDifference(*s.draw(kScale), *partial), 2) << motion.name << ", at rest";
  }
}

// A group at (500, 300) of a word and a small picture beside it.
Container& addWordGroup(DrawingStage& s, const char* words) {
  auto& group = s.add<Container>();
  group.setPosition(500, 300);
  s.addTo<TextField>(group, 260, 80, TextFormat{.size = 48}).setText(words);
  s.addTo<Bitmap>(group, std::make_shared<BitmapData>(40, 30, 0x22aa44, 1.0)).setPosition(100, 60);
  return group;
}

// A group growing a little past the size of its raster, as a button beating or a picture
// popping past its full size, is stretched from that raster while it moves: nothing of it is
// drawn again.
TEST(RenderRasterCache, AGroupGrowingALittlePastItsRasterIsStretchedNotDrawnAgain) {
  DrawingStage s;
  auto& group = addWordGroup(s, "go");
  s.addTo<Bitmap>(group, std::make_shared<BitmapData>(30, 30, 0x2244aa, 1.0)).setPosition(-100, 60);
  s.addTo<Bitmap>(group, std::make_shared<BitmapData>(20, 30, 0xaa4422, 1.0)).setPosition(0, 90);
  Renderer renderer;
  auto target = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
  cairo_t* cr = cairo_create(target->surface());
  uint64_t drawnBefore = 0;
  const double beat[] = {1.0, 1.0, 1.05, 1.1, 1.16, 1.1, 1.05};
  for (size_t step = 0; step < std::size(beat); ++step) {
    group.setScale(beat[step]);
    if (step == 4) drawnBefore = TextField::rastersDrawn();
    renderer.update(s.stage(), cr, 1.0, 0, 0, step == 0);
  }
  cairo_destroy(cr);
  EXPECT_EQ(TextField::rastersDrawn(), drawnBefore) << "the text drawn again as the group grew past its raster";
}

// Turned, a drawing reaches where its own points turned reach, and a stroke and a pixel round
// them: every pixel it paints lies there, and a disc turned an eighth of a turn reaches little
// further than upright, not as far as the box round its turned box.
TEST(RenderRasterCache, ATurnedDrawingReachesNoFurtherThanItsTurnedPoints) {
  struct Drawing {
    const char* name;
    std::function<void(Graphics&)> draw;
  };
  const Drawing drawings[] = {
      {"a disc", [](Graphics& g) { g.beginFill(0x3366cc); g.drawCircle(10, -20, 50); }},
      {"mitred square-capped zigzag",
       [](Graphics& g) {
         g.lineStyle(12, 0x000000, 1.0, false);
         g.moveTo(-60, 40);
         g.lineTo(-20, -50);
         g.lineTo(20, 40);
         g.lineTo(60, -50);
       }},
      {"a thick round-capped line",
       [](Graphics& g) {
         g.lineStyle(30, 0x884422);
         g.moveTo(-50, 10);
         g.lineTo(50, 10);
       }},
      // Its first curve starts where the pen stands, at the drawing's origin.
      {"a leaf drawn from the origin",
       [](Graphics& g) {
         g.beginFill(0x33aa44);
         g.lineStyle(5, 0x114422);
         g.cubicTo(30, -90, 100, -60, 90, 10);
         g.curveTo(40, 30, 0, 0);
       }},
  };
  for (const Drawing& drawing : drawings) {
    Graphics g;
    drawing.draw(g);
    for (double degrees : {0.0, 15.0, 45.0, 80.0, 200.0}) {
      double a = degrees * std::numbers::pi / 180, k = 1.5;
      Matrix m{k * std::cos(a), k * std::sin(a), -k * std::sin(a), k * std::cos(a), 200, 200};
      BitmapData target(400, 400);
      cairo_t* cr = cairo_create(target.surface());
      cairo_matrix_t cm;
      cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
      cairo_set_matrix(cr, &cm);
      paintGraphics(cr, g);
      cairo_destroy(cr);
      cairo_surface_flush(target.surface());
      Rect painted;
      for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
          if (target.pixel(x, y) >> 24) painted.add(Rect::of(x, y, 1, 1));
        }
      }
      Rect reach = g.reachThrough(m);
      ASSERT_TRUE(painted.holdsPoints()) << drawing.name;
      EXPECT_TRUE(reach.left <= painted.left && reach.top <= painted.top && reach.right >= painted.right &&
                  reach.bottom >= painted.bottom)
          << drawing.name << " at " << degrees << " degrees paints outside its reach";
      if (std::string(drawing.name) == "a disc") {
        EXPECT_LE(reach.width(), painted.width() * 1.15) << "at " << degrees << " degrees";
      }
    }
  }
}

// A group that stood and starts to shrink (a title going to its corner) is drawn from its raster
// from its first update in motion: its text is drawn at no size it shows for one frame only.
TEST(RenderRasterCache, AGroupStartingToShrinkIsDrawnFromItsRasterAtOnce) {
  DrawingStage s;
  auto& group = addWordGroup(s, "Sprout");
  // Something moving over it while it stands has it redrawn where it stands.
  auto& spark = s.add<Bitmap>(std::make_shared<BitmapData>(30, 30, 0xffee55, 1.0));
  Renderer renderer;
  auto target = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
  cairo_t* cr = cairo_create(target->surface());
  for (int step = 0; step < 3; ++step) {
    spark.setPosition(520 + 10 * step, 300);
    renderer.update(s.stage(), cr, 1.0, 0, 0, step == 0);
  }
  uint64_t drawnBefore = TextField::rastersDrawn();
  auto full = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
  for (double scale : {0.92, 0.85, 0.78, 0.7}) {
    group.setScale(scale);
    renderer.update(s.stage(), cr, 1.0, 0, 0, false);
    cairo_surface_flush(target->surface());
    cairo_t* fullCr = cairo_create(full->surface());
    renderer.render(s.stage(), fullCr);
    cairo_destroy(fullCr);
    cairo_surface_flush(full->surface());
    EXPECT_EQ(largestDifference(*target, *full), 0) << "partial and full redraws at scale " << scale;
  }
  cairo_destroy(cr);
  // The group's raster is made at its full size, where the text's raster is the one it stood with.
  EXPECT_EQ(TextField::rastersDrawn(), drawnBefore) << "the text drawn afresh at a size of the way";
}

// The stage's white is left out under an opaque backdrop only where the backdrop covers all
// that is drawn: whatever the picture held before shows nowhere, not even along the backdrop's
// edges where the window's scale leaves them part of a pixel.
TEST(RenderRasterCache, AnOpaqueBackdropStandsInForTheWhiteOnlyWhereItCovers) {
  for (double scale : {1.0, 0.903}) {
    for (double width : {kStageWidth, kStageWidth / 2}) {
      DrawingStage s;
      auto& backdrop = s.add<Shape>();
      backdrop.graphics().beginFill(0x3366aa);
      backdrop.graphics().drawRect(0, 0, width, kStageHeight);
      Renderer renderer;
      auto drawnOver = [&](uint32_t before) {
        auto drawn = std::make_shared<BitmapData>(int(kStageWidth * scale) + 2, int(kStageHeight * scale) + 2, before, 1.0);
        cairo_t* cr = cairo_create(drawn->surface());
        renderer.render(s.stage(), cr, scale);
        cairo_destroy(cr);
        cairo_surface_flush(drawn->surface());
        return drawn;
      };
      for (int i = 0; i < 2; ++i) {
        auto overRed = drawnOver(0xff0000), overWhite = drawnOver(0xffffff);
        EXPECT_EQ(overRed->pixel(100, 100), 0xff3366aau) << scale << ", " << width;
        int stageRight = int(std::round(kStageWidth * scale)), stageBottom = int(std::round(kStageHeight * scale));
        for (int y = 0; y < stageBottom; y += 7) {
          for (int edge : {0, int(width * scale) - 1, int(width * scale), int(width * scale) + 1}) {
            int x = std::min(edge, stageRight - 1);
            ASSERT_EQ(overRed->pixel(x, y), overWhite->pixel(x, y)) << scale << ", " << width << " at " << x << ", " << y;
          }
        }
        for (int x = 0; x < stageRight; x += 7) {
          ASSERT_EQ(overRed->pixel(x, stageBottom - 1), overWhite->pixel(x, stageBottom - 1)) << scale << ", " << width;
        }
        if (scale == 1.0) {
          EXPECT_EQ(overRed->pixel(1000, 400), width == kStageWidth ? 0xff3366aau : 0xffffffffu) << width;
        }
      }
    }
  }
}

// What a group's member paints, counted: how often it is drawn.
class CountedPaint : public DisplayObject, public Painted {
 public:
  CountedPaint() : DisplayObject("CountedPaint") {}
  Rect contentBounds() const override { return Rect::of(0, 0, 60, 40); }
  void paint(cairo_t* cr, double alpha) const override {
    ++paints;
    cairo_set_source_rgba(cr, 0.8, 0.2, 0.3, alpha);
    cairo_rectangle(cr, 0, 0, 60, 40);
    cairo_fill(cr);
  }
  mutable int paints = 0;
};

// A group drawn whole (a sticker on a page) is drawn into its raster once and copied from it
// wherever it is redrawn, standing or sliding, until a member changes; a redraw shows what a
// full one does, and once drawn it asks for no redraw of its own.
TEST(RenderRasterCache, AGroupDrawnWholeIsCopiedFromOneRasterUntilAMemberChanges) {
  DrawingStage s;
  auto& group = s.add<Container>();
  group.setDrawnWhole(true);
  group.setPosition(400.4, 300.3);
  auto& counted = s.addTo<CountedPaint>(group);
  auto& disc = s.addTo<Shape>(group);
  disc.graphics().beginFill(0x2255aa);
  disc.graphics().drawCircle(70, 20, 25);
  auto& spark = s.add<Bitmap>(std::make_shared<BitmapData>(30, 30, 0xffee55, 1.0));
  Renderer renderer;
  auto target = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
  cairo_t* cr = cairo_create(target->surface());
  auto matchesFull = [&](const char* when) {
    cairo_surface_flush(target->surface());
    auto full = frame(renderer, s.stage(), 1.0);
    EXPECT_EQ(largestDifference(*target, *full), 0) << "partial and full redraws " << when;
  };
  renderer.update(s.stage(), cr, 1.0, 0, 0, true);
  EXPECT_EQ(counted.paints, 1);
  EXPECT_TRUE(renderer.update(s.stage(), cr, 1.0, 0, 0, false).empty()) << "a group standing redrawn for itself";
  for (int step = 0; step < 3; ++step) {
    spark.setPosition(410 + 12 * step, 305);
    renderer.update(s.stage(), cr, 1.0, 0, 0, false);
  }
  matchesFull("with something moving over it");
  group.setPosition(430.7, 310.2);
  renderer.update(s.stage(), cr, 1.0, 0, 0, false);
  matchesFull("once it slid");
  // Each full redraw above copied it too.
  EXPECT_EQ(counted.paints, 1) << "a member drawn again while the group stayed as it was";
  disc.setX(80);
  renderer.update(s.stage(), cr, 1.0, 0, 0, false);
  matchesFull("once a member moved");
  EXPECT_EQ(counted.paints, 2) << "the group not drawn again as a member changed";
  cairo_destroy(cr);
}

}  // namespace
}  // namespace engine::testing
