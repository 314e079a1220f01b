#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>

#include "engine/bitmap.h"
#include "engine/movie_clip.h"
#include "engine/paint.h"
#include "engine/redraw_check.h"
#include "engine/text_field.h"
#include "tests/engine/render_support.h"

namespace engine::testing {
namespace {

// A stage with one of each kind of thing that draws, and a check of its partial redraws.
struct Scene {
  DrawingStage s;
  Renderer renderer;
  // Members are initialised in the order they are declared, so the stage and the renderer must
  // stand above the check that is built from them.
  RedrawCheck check{s.runtime, renderer};
  Shape* box;
  Container* group;
  Shape* inner;
  TextField* text;
  Bitmap* picture;
  Button* button;
  Shape* masked;
  Shape* mask;
  Shape* loose;          // masked by a shape that stands on no stage
  // The stage does not hold this shape, so the scene keeps it for a change to move later.
  std::shared_ptr<Shape> looseMask;
  MovieClip* clip;
  Container* title;  // texts that may slide as one
  Shape* balloon;    // a drawing in two parts apart: a body and, below it, its string

  static void square(Graphics& g, uint32_t rgb, double size) {
    g.beginFill(rgb);
    g.drawRect(0, 0, size, size);
    g.endFill();
  }

  Scene() {
    box = &s.add<Shape>();
    square(box->graphics(), 0xcc2200, 80);
    // Fractions of a pixel, here and below, give blended edges, where a partial redraw that is cut
    // off or painted twice would show first.
    box->setPosition(100.5, 90.25);
    group = &s.add<Container>();
    group->setPosition(300, 100);
    // The circle and the polygon overlap inside a half-transparent group, so fading the group as a
    // whole and fading each part give different pixels.
    group->setAlpha(0.6);
    group->graphics().beginFill(0x2255aa);
    group->graphics().drawCircle(0, 0, 50);
    inner = &s.addTo<Shape>(*group);
    inner->graphics().lineStyle(9, 0x113311, 1.0, false);
    inner->graphics().drawPolygon({{0, 0}, {60, 20}, {10, 70}});
    text = &s.add<TextField>(300, 60, TextFormat{.size = 36});
    text->setText("a is for apple");
    text->setPosition(500, 60);
    picture = &s.add<Bitmap>(std::make_shared<BitmapData>(60, 40, 0x33aa33, 1.0));
    picture->setPosition(100, 300);
    picture->setRotation(12);
    button = &s.add<Button>();
    button->setPosition(400, 300);
    square(s.addTo<Shape>(*button).graphics(), 0xffaa00, 90);
    masked = &s.add<Shape>();
    square(masked->graphics(), 0x8800aa, 200);
    masked->setPosition(700, 300);
    mask = &s.add<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawCircle(0, 0, 60);
    // The circle reaches from 720 to 840 across and 320 to 440 down, well inside the square it
    // masks, so moving it uncovers some of the square and hides some.
    mask->setPosition(780, 380);
    masked->setMask(s.stage().childPtr(*mask));
    loose = &s.add<Shape>();
    square(loose->graphics(), 0x0088aa, 150);
    loose->setPosition(1000, 100);
    looseMask = std::make_shared<Shape>();
    looseMask->graphics().beginFill(0);
    looseMask->graphics().drawRect(0, 0, 60, 60);
    looseMask->setPosition(1010, 110);
    loose->setMask(looseMask);
    // Each square stands on one frame only, in a different place and grey, so a change of frame
    // takes one away and brings the other.
    TimelineBuilder frames(2);
    frames.place(1, "first", 1, 1, [] {
      auto shape = std::make_shared<Shape>();
      square(shape->graphics(), 0x444444, 40);
      return shape;
    });
    frames.place(2, "second", 2, 2, [] {
      auto shape = std::make_shared<Shape>();
      square(shape->graphics(), 0xaaaaaa, 40);
      shape->setPosition(50, 0);
      return shape;
    });
    auto made = std::make_shared<MovieClip>("Blinker", frames.build());
    made->setPosition(200, 500);
    clip = &static_cast<MovieClip&>(s.stage().addChild(made));
    clip->enterFirstFrame();
    // Left playing, the clip would change frames on a tick, and the test that expects a tick to
    // redraw nothing would fail.
    clip->stop();
    balloon = &s.add<Shape>();
    balloon->graphics().beginFill(0xdd3366);
    balloon->graphics().drawCircle(0, 0, 30);
    balloon->graphics().endFill();
    balloon->graphics().lineStyle(4, 0x333333);
    // The string starts at 32, below the circle's edge at 30, and runs down to 260. It is so thin
    // that a box round both parts would be mostly empty.
    balloon->graphics().moveTo(0, 32);
    balloon->graphics().curveTo(14, 100, -6, 180);
    balloon->graphics().curveTo(-14, 220, 6, 260);
    balloon->setPosition(1180.3, 380.6);
    title = &s.add<Container>();
    title->setPosition(560.7, 420.4);
    // The words lie almost on top of one another, each 2.3 right of and 1.7 below the last, so
    // their order and opacity matter. Colours run from black for the first to 0x6700fe for the
    // fourth.
    for (int i = 0; i < 4; ++i) {
      auto& word = s.addTo<TextField>(*title, 200, 50, TextFormat{.size = 30, .color = 0x2255aa * uint32_t(i)});
      word.setText("sprout");
      word.setPosition(0.6 + 2.3 * i, 0.45 + 1.7 * i);
      if (i == 0) word.setAlpha(0.3);
    }
  }
};

// One named way to alter a Scene. The test calls make twice on the same scene, so it must work
// from the state its own first call left: some changes toggle back, others go a step further.
struct Change {
  const char* name;
  std::function<void(Scene&)> make;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the bytes
// of the struct.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class RedrawAfter : public ::testing::TestWithParam<Change> {};

// Whatever changed, redrawing only the changed part gives the very pixels of a full redraw, and
// goes on doing so as the change is undone and once all stands still again.
TEST_P(RedrawAfter, MatchesAFullRedraw) {
  Scene scene;
  // Settles the untouched scene first, so that what a later check finds comes from the change.
  ASSERT_TRUE(scene.check.check());
  GetParam().make(scene);
  EXPECT_TRUE(scene.check.check());
  GetParam().make(scene);
  EXPECT_TRUE(scene.check.check());
  // Nothing changed since the last check, so this one catches a redraw that goes wrong only on a
  // still stage.
  EXPECT_TRUE(scene.check.check());
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(scene.s.log.lines.empty()) << scene.s.log.lines.front();
}

// The names become part of the test names through the lambda at the end, so they must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, RedrawAfter,
    ::testing::Values(
        Change{"Moved", [](Scene& c) { c.box->setPosition(c.box->x() + 33.3, c.box->y() + 7); }},
        Change{"Scaled", [](Scene& c) { c.group->setScale(c.group->scaleX() * 1.4); }},
        Change{"Turned", [](Scene& c) { c.picture->setRotation(c.picture->rotation() + 31); }},
        Change{"TurnedRoundALoop",
               [](Scene& c) {
                 // Twice round: the second time each turn is copied from the raster of the first.
                 for (int i = 0; i < 8; ++i) {
                   c.box->setRotation((i % 4) * 22.5);
                   c.inner->setRotation(-(i % 4) * 22.5);
                   // Each turn is checked inside the loop, as otherwise only the last one would be
                   // drawn. The turns are 0, 22.5, 45 and 67.5 degrees, then the same four again,
                   // with the inner shape turning the other way.
                   c.check.check();
                 }
               }},
        Change{"Faded", [](Scene& c) { c.group->setAlpha(c.group->alpha() > 0.5 ? 0.2 : 0.9); }},
        Change{"HiddenAndShown", [](Scene& c) { c.group->setVisible(!c.group->visible()); }},
        Change{"FlattenedToNothing", [](Scene& c) { c.box->setScaleX(c.box->scaleX() == 0 ? 1 : 0); }},
        Change{"ChildMovedInsideAGroup", [](Scene& c) { c.inner->setX(c.inner->x() + 45); }},
        Change{"Redrawn",
               [](Scene& c) {
                 auto& g = c.box->graphics();
                 g.clear();
                 g.beginFill(0x00ff00);
                 // The circle spans x 120 to 180 and the old square 0 to 80, so both the place
                 // left and the place taken must be redrawn.
                 g.drawCircle(150, 20, 30);
               }},
        Change{"DrawnOnto", [](Scene& c) { c.group->graphics().drawCircle(120, 80, 25); }},
        Change{"Retexted", [](Scene& c) { c.text->setText(c.text->text() + " and a bee"); }},
        Change{"Restyled",
               [](Scene& c) {
                 TextFormat f = c.text->format();
                 f.size += 10;
                 f.color = 0x990000;
                 c.text->setFormat(f);
               }},
        Change{"PixelsFilled",
               [](Scene& c) { c.picture->bitmapData().fillRect(Rect::of(10, 10, 20, 20), 0xff00ff); }},
        Change{"PixelsDrawnFromAShape",
               [](Scene& c) {
                 Shape dot;
                 dot.graphics().beginFill(0x000000);
                 dot.graphics().drawCircle(30, 20, 8);
                 // The dot stands on no stage, so the only sign of a change is the one the bitmap
                 // itself gives.
                 c.picture->bitmapData().draw(dot);
               }},
        Change{"PixelsDrawnInAPressedButton",
               [](Scene& c) {
                 // Far from the button's middle, where pressing moves it most.
                 auto& shown = c.s.addTo<Bitmap>(*c.button, std::make_shared<BitmapData>(40, 40, 0x0000ff, 1.0));
                 shown.setPosition(-300, -250);
                 c.button->setPressed(true);
                 // Draws the pressed button with its new picture first, so that the dot is the
                 // only change left for the test's own check.
                 c.check.check();
                 Shape dot;
                 dot.graphics().beginFill(0xffffff);
                 dot.graphics().drawCircle(38, 38, 6);
                 shown.bitmapData().draw(dot);
               }},
        Change{"OtherPixelsShown",
               [](Scene& c) { c.picture->setBitmapData(std::make_shared<BitmapData>(90, 30, 0x2222ff, 1.0)); }},
        Change{"ChildAdded",
               [](Scene& c) {
                 auto& added = c.s.addTo<Shape>(*c.group);
                 Scene::square(added.graphics(), 0x000000, 30);
                 added.setPosition(-70, 40);
               }},
        Change{"ChildRemoved", [](Scene& c) { c.s.stage().removeChild(*c.box); }},
        Change{"Restacked", [](Scene& c) { c.s.stage().setChildIndex(*c.button, 0); }},
        Change{"Pressed", [](Scene& c) { c.button->setPressed(!c.button->pressed()); }},
        Change{"MaskMoved", [](Scene& c) { c.mask->setPosition(c.mask->x() - 50, c.mask->y() + 30); }},
        Change{"MaskDropped", [](Scene& c) { c.masked->setMask(c.masked->mask() ? nullptr : c.s.stage().childPtr(*c.mask)); }},
        Change{"MaskOffTheStageMoved", [](Scene& c) { c.looseMask->setX(c.looseMask->x() + 40); }},
        Change{"NextFrame", [](Scene& c) { c.clip->gotoAndStop(c.clip->currentFrame() == 1 ? 2 : 1); }},
        Change{"GroupSlid",
               [](Scene& c) {
                 c.title->setPosition(c.title->x() + 7.3, c.title->y() - 3.1);
                 // Draws the first slide, so that the second starts from a group already on the
                 // move. The last step is left to the test's check.
                 c.check.check();
                 c.title->setPosition(c.title->x() + 7.3, c.title->y() - 3.1);
               }},
        Change{"GroupFadedIn",
               [](Scene& c) {
                 // A picture among its members, as a menu's tile has, and the last step at full opacity.
                 auto& shown = c.s.addTo<Bitmap>(*c.group, std::make_shared<BitmapData>(30, 20, 0xaa3300, 1.0));
                 shown.setPosition(20.4, -30.7);
                 for (double alpha : {0.1, 0.35, 0.6, 0.85}) {
                   c.group->setAlpha(alpha);
                   c.title->setAlpha(alpha);
                   // Each opacity is drawn in turn; the step to full opacity after the loop is
                   // left to the test.
                   c.check.check();
                 }
                 c.group->setAlpha(1);
                 c.title->setAlpha(1);
               }},
        Change{"GroupFadedAndChanged",
               [](Scene& c) {
                 c.group->setAlpha(0.4);
                 c.check.check();
                 c.group->setAlpha(0.5);
                 // Fading and changing inside at once: a picture of the group kept from the step
                 // before would show the inner shape in its old place.
                 c.inner->setX(c.inner->x() + 12.5);
               }},
        Change{"GroupSlidThenCrossed",
               [](Scene& c) {
                 for (int i = 0; i < 2; ++i) {
                   c.title->setX(c.title->x() - 9.2);
                   c.check.check();
                 }
                 // The box was added before the title and so lies under it. Moved there after two
                 // slides, it must be painted beneath the words, not over them.
                 c.box->setPosition(c.title->x() + 30.5, c.title->y() + 10.2);
               }},
        Change{"GroupSlidAndChanged",
               [](Scene& c) {
                 c.title->setX(c.title->x() + 5.5);
                 c.check.check();
                 c.title->setX(c.title->x() + 5.5);
                 // The cast holds because the scene puts only text fields into the title. One word
                 // grows while the group slides by the same step as before, so the old picture of
                 // the group cannot simply be moved.
                 auto& word = static_cast<TextField&>(*c.title->children()[2]);
                 word.setText(word.text() + "s");
               }},
        Change{"DrawingInPartsRoseAndTilted",
               [](Scene& c) {
                 c.balloon->setPosition(c.balloon->x() + 3.4, c.balloon->y() - 17.2);
                 // The second call turns it back to 0 but keeps rising, so it never returns to a
                 // place already drawn.
                 c.balloon->setRotation(c.balloon->rotation() == 0 ? 6 : 0);
               }},
        Change{"DrawingInPartsRedrawnAsOne",
               [](Scene& c) {
                 auto& g = c.balloon->graphics();
                 g.clear();
                 g.beginFill(0x3366dd);
                 // One rectangle from -30 to 270 down replaces the two parts, so the space beside
                 // the string now has to be painted too.
                 g.drawRect(-30, -30, 60, 300);
               }},
        Change{"MovedWhileHidden",
               [](Scene& c) {
                 c.group->setVisible(false);
                 c.s.runtime.tick();
                 c.inner->setY(c.inner->y() + 25);
                 // Checks with the group hidden, while the move inside it shows nowhere. Showing
                 // the group again must then bring the inner shape up in its new place.
                 c.check.check();
                 c.group->setVisible(true);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A stage on which nothing changed is not drawn at all; one change redraws about its own size.
TEST(Redraw, AStillStageDrawsNothingAndAChangeOnlyItsPart) {
  Scene scene;
  auto target = std::make_shared<BitmapData>(1280, 720);
  cairo_t* cr = cairo_create(target->surface());
  EXPECT_EQ(scene.renderer.update(scene.s.stage(), cr, 1.0, 0, 0, true).size(), 1u);
  EXPECT_TRUE(scene.renderer.update(scene.s.stage(), cr).empty());
  scene.s.runtime.tick();
  EXPECT_TRUE(scene.renderer.update(scene.s.stage(), cr).empty());
  scene.box->setX(scene.box->x() + 10);
  auto rects = scene.renderer.update(scene.s.stage(), cr);
  ASSERT_EQ(rects.size(), 1u);
  // The box is 80 wide and moved by 10, so its old and new places together span 90; the rest of
  // the 120 is room for edges. Its height stays 80.
  EXPECT_LT(rects[0].width, 100 + 10 + 10);
  EXPECT_LT(rects[0].height, 80 + 10);
  // A change is used up by the update that draws it.
  EXPECT_TRUE(scene.renderer.update(scene.s.stage(), cr).empty());
  cairo_destroy(cr);
}

// A drawing whose parts lie apart, moved, redraws where its parts stood and stand, not the
// space between them.
TEST(Redraw, ADrawingInPartsApartRedrawsOnlyItsParts) {
  Scene scene;
  auto target = std::make_shared<BitmapData>(1280, 720);
  cairo_t* cr = cairo_create(target->surface());
  scene.renderer.update(scene.s.stage(), cr, 1.0, 0, 0, true);
  scene.balloon->setX(scene.balloon->x() + 10);
  auto rects = scene.renderer.update(scene.s.stage(), cr);
  cairo_destroy(cr);
  // Right and bottom edges are left out, as a rectangle of width 10 at x 0 covers pixels 0 to 9.
  auto redrawn = [&rects](int x, int y) {
    return std::any_of(rects.begin(), rects.end(), [x, y](const PixelRect& r) {
      return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    });
  };
  EXPECT_TRUE(redrawn(1160, 380));  // the body
  EXPECT_TRUE(redrawn(1185, 500));  // the string
  // After the move the body reaches to about x 1220 and the string to about y 640, so one box
  // round both would contain this point. The string itself stays within 14 of x 1190.
  EXPECT_FALSE(redrawn(1216, 520)) << "beside the string, under the body's right side";
}

// A kind that paints from state of its own and forgets to say when that state changes: the
// stale pixels it leaves are what the check is there to catch.
class Gauge : public DisplayObject, public Painted {
 public:
  Gauge() : DisplayObject("Gauge") {}
  double level = 40;
  // The bounds stay the same whatever the level, so a change of level cannot be noticed from them.
  Rect contentBounds() const override { return Rect::of(0, 0, 200, 30); }
  void paint(cairo_t* cr, double alpha) const override {
    cairo_rectangle(cr, 0, 0, level, 30);
    cairo_set_source_rgba(cr, 0.1, 0.5, 0.2, alpha);
    cairo_fill(cr);
  }
};

TEST(Redraw, TheCheckCatchesAChangeNobodyReported) {
  Scene scene;
  auto& gauge = scene.s.add<Gauge>();
  gauge.setPosition(600, 600);
  ASSERT_TRUE(scene.check.check());
  gauge.level = 180;
  // The level went from 40 to 180 unreported, so the partial redraw leaves the old bar while the
  // full one paints the longer bar.
  EXPECT_FALSE(scene.check.check());
  ASSERT_EQ(scene.s.log.lines.size(), 1u);
  // rfind from position 0 compares the start of the line only. The tick is 0 because this test
  // runs none.
  EXPECT_EQ(scene.s.log.lines[0].rfind("fail redraw: tick 0: redrawing what changed leaves ", 0), 0u)
      << scene.s.log.lines[0];
  gauge.level = 90;
  // Once the change is reported, the gauge is painted again and the pixels left over from before
  // go too.
  gauge.markChanged();
  EXPECT_TRUE(scene.check.check());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Drawing a little into a large bitmap redraws about what was drawn, scaled and moved as the
// bitmap stands, and the picture still agrees with a full redraw.
TEST(Redraw, DrawingIntoABitmapRedrawsOnlyWhereItDrew) {
  DrawingStage s;
  Renderer renderer;
  auto pixels = std::make_shared<BitmapData>(800, 600);
  auto& shown = s.add<Bitmap>(pixels);
  shown.setPosition(100, 50);
  shown.setScale(0.5);
  auto target = std::make_shared<BitmapData>(1280, 720);
  cairo_t* cr = cairo_create(target->surface());
  renderer.update(s.stage(), cr, 1.0, 0, 0, true);

  Shape dab;
  dab.graphics().lineStyle(12, 0x0066ff);
  dab.graphics().moveTo(400, 300);
  dab.graphics().lineTo(440, 300);
  pixels->draw(dab);
  auto rects = renderer.update(s.stage(), cr);
  ASSERT_EQ(rects.size(), 1u);
  // The stroke runs from 400 to 440 with 6 more at each end, so 394 to 446 across and 294 to 306
  // down. At half size that is 26 by 6 on the stage.
  EXPECT_LT(rects[0].width, 40);  // 52 pixels of the bitmap across, at half their size
  EXPECT_LT(rects[0].height, 16);
  EXPECT_NEAR(rects[0].x, 100 + 394 / 2, 4);
  // This point is 420,300 in the bitmap, the middle of the stroke; the bitmap was clear there
  // before.
  EXPECT_TRUE(shown.hitTestPoint({100 + 210, 50 + 150}));
  // Cairo asks for a flush before the pixels of a surface are read directly.
  cairo_surface_flush(target->surface());
  auto whole = s.draw();
  for (int y = 140; y < 160; ++y) {
    for (int x = 290; x < 330; ++x) ASSERT_EQ(target->pixel(x, y), whole->pixel(x, y)) << x << "," << y;
  }
  cairo_destroy(cr);
}

// Erasing a little out of a bitmap that masks a drawing redraws about what was erased, and the
// picture agrees with a full redraw.
TEST(Redraw, ErasingALittleOutOfAMaskRedrawsOnlyThere) {
  DrawingStage s;
  Renderer renderer;
  RedrawCheck check{s.runtime, renderer};
  auto& cover = s.add<Shape>();
  cover.graphics().beginFill(0x8855cc);
  cover.graphics().drawRect(0, 0, 600, 500);
  cover.setPosition(300, 100);
  auto pixels = std::make_shared<BitmapData>(800, 800, 0xffffff, 1.0);
  auto mask = std::make_shared<Bitmap>(pixels);
  mask->setPosition(240, 0);
  s.stage().addChild(mask);
  cover.setMask(mask);
  auto target = std::make_shared<BitmapData>(1280, 720);
  cairo_t* cr = cairo_create(target->surface());
  renderer.update(s.stage(), cr, 1.0, 0, 0, true);

  Shape brush;
  brush.graphics().lineStyle(100, 0xff0000);
  brush.graphics().moveTo(300, 300);
  brush.graphics().lineTo(320, 310);
  pixels->erase(brush, {}, false);
  auto rects = renderer.update(s.stage(), cr);
  ASSERT_EQ(rects.size(), 1u);
  // The stroke is 100 thick and goes from 300,300 to 320,310, so it cuts 250 to 370 across and 250
  // to 360 down: 120 by 110. The mask stands at x 240 and is not scaled, which puts the left edge
  // at 490.
  EXPECT_LT(rects[0].width, 130);
  EXPECT_LT(rects[0].height, 120);
  EXPECT_NEAR(rects[0].x, 240 + 250, 4);
  cairo_destroy(cr);
  // The same brush, moved 100 right and 80 down by the matrix, makes a second cut for the
  // comparison with a full redraw.
  pixels->erase(brush, Matrix{1, 0, 0, 1, 100, 80}, false);
  EXPECT_TRUE(check.check());
  EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();
}

// Erasing where a masking bitmap is clear already changes none of its pixels: nothing is redrawn.
// Two erasures far apart in one frame are redrawn each on its own, at the window's own scale and
// at ones where the bitmap is resampled (only where it changed), and agree with a full redraw
// through a mask that resamples all of it.
TEST(Redraw, ErasingAMaskRedrawsOnlyWhatItUncovers) {
  for (double scale : {1.0, 0.8, 1.5}) {
    SCOPED_TRACE(scale);
    DrawingStage s;
    auto& cover = s.add<Container>();
    cover.graphics().beginFill(0x8855cc);
    cover.graphics().drawRect(0, 0, 600, 500);
    auto& stripe = s.addTo<Shape>(cover);
    stripe.graphics().beginFill(0x22aa66, 0.7);
    stripe.graphics().drawRect(0, 200, 600, 60);
    cover.setPosition(300, 100);
    auto pixels = std::make_shared<BitmapData>(800, 800, 0xffffff, 1.0);
    auto mask = std::make_shared<Bitmap>(pixels);
    mask->setPosition(240, 0);
    s.stage().addChild(mask);
    cover.setMask(mask);
    auto target = std::make_shared<BitmapData>(int(kStageWidth * scale), int(kStageHeight * scale));
    cairo_t* cr = cairo_create(target->surface());
    Renderer renderer;
    renderer.update(s.stage(), cr, scale, 0, 0, true);

    Shape brush;
    brush.graphics().lineStyle(100, 0xff0000);
    brush.graphics().moveTo(120, 160);
    brush.graphics().lineTo(140, 170);
    pixels->erase(brush, {}, false);
    pixels->erase(brush, Matrix{1, 0, 0, 1, 430, 300}, false);
    EXPECT_EQ(renderer.update(s.stage(), cr, scale).size(), 2u);
    cairo_surface_flush(target->surface());
    // Against a mask that resamples the pixels whole, as it has never seen them before.
    auto fresh = std::make_shared<Bitmap>(pixels);
    fresh->setPosition(240, 0);
    s.stage().addChild(fresh);
    cover.setMask(fresh);
    mask->setVisible(false);  // no longer a mask, it would show
    auto whole = s.draw(scale);
    for (int y = 0; y < whole->height(); ++y) {
      for (int x = 0; x < whole->width(); ++x) ASSERT_EQ(target->pixel(x, y), whole->pixel(x, y)) << x << "," << y;
    }
    cover.setMask(mask);
    mask->setVisible(true);
    s.stage().removeChild(*fresh);
    renderer.update(s.stage(), cr, scale);

    pixels->erase(brush, {}, false);
    pixels->erase(brush, Matrix{1, 0, 0, 1, 430, 300}, false);
    EXPECT_FALSE(s.stage().hasChanges());
    EXPECT_TRUE(renderer.update(s.stage(), cr, scale).empty());
    cairo_destroy(cr);
  }
}

}  // namespace
// A cover masked by a bitmap, with a part of its own standing on it (a numbered badge): rubbed
// away beside the part, the redraw there shows the part where it is still covered, as a full
// redraw does; rubbed away over it, the part goes with the cover.
TEST(Redraw, ErasingAMaskBesideAndOverAPartOfItsCoverAgreesWithAFullRedraw) {
  DrawingStage s;
  Renderer renderer;
  RedrawCheck check{s.runtime, renderer};
  auto& cover = s.add<Container>();
  cover.graphics().beginFill(0x8855cc);
  cover.graphics().drawRect(0, 0, 600, 500);
  auto& badge = s.addTo<Shape>(cover);
  badge.graphics().beginFill(0xffcc00);
  badge.graphics().drawCircle(0, 0, 22);
  badge.setPosition(130, 50);  // on the stage at (430, 150), in the bitmap at (190, 150)
  cover.setPosition(300, 100);
  auto pixels = std::make_shared<BitmapData>(800, 800, 0xffffff, 1.0);
  auto mask = std::make_shared<Bitmap>(pixels);
  mask->setPosition(240, 0);
  s.stage().addChild(mask);
  cover.setMask(mask);
  ASSERT_TRUE(check.check());

  Shape brush;
  brush.graphics().lineStyle(100, 0xff0000);
  brush.graphics().moveTo(0, 0);
  brush.graphics().lineTo(20, 0);
  pixels->erase(brush, Matrix{1, 0, 0, 1, 240, 200}, false);  // its box reaches over the badge
  EXPECT_TRUE(check.check());
  EXPECT_EQ(s.draw(1.0)->pixel(440, 160), 0xffffcc00u);
  pixels->erase(brush, Matrix{1, 0, 0, 1, 170, 140}, false);
  EXPECT_TRUE(check.check());
  EXPECT_EQ(s.draw(1.0)->pixel(430, 150), 0xffffffffu);
  EXPECT_TRUE(s.log.lines.empty()) << s.log.lines.front();
}

}  // namespace engine::testing
