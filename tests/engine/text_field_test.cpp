#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/text_field.h"
#include "tests/engine/render_support.h"

namespace engine {
namespace {

using testing::channelDistance;
using testing::DrawingStage;
using testing::expectMatchesGolden;
using testing::RecordingLog;

constexpr const char* kSystemAndika = "/usr/share/fonts/truetype/andika";

// Text fields report to the log their fonts were registered with, for the whole process.
RecordingLog& textLog() {
  static RecordingLog log;
  static bool registered = (registerFonts(kSystemAndika, log), true);
  (void)registered;
  return log;
}

// Horizontal extent of the non-white pixels in a band of rows.
Rect inkIn(const BitmapData& drawn, int top, int bottom) {
  Rect ink;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (channelDistance(drawn.pixel(x, y), 0xffffffff) > 60) ink.add(Point{double(x), double(y)});
    }
  }
  return ink;
}

TEST(TextField, ShowsPlainAndFormattedTextAndGivesThePlainTextBack) {
  textLog();
  TextField field(300, 50);
  EXPECT_EQ(field.className(), "TextField");
  field.setHtmlText("<b>A</b> is for <font color=\"#ff0000\">apple</font><br>&amp; ant");
  EXPECT_EQ(field.text(), "A is for apple\n& ant");
  EXPECT_EQ(field.markupError(), "");
  field.setText("<b>plain</b>");
  EXPECT_EQ(field.text(), "<b>plain</b>");
}

// A letter in a box far larger than it, over a button: the pointer reaches the text's clip just
// inside the ink that is drawn, and the button beneath just outside it, in the box as beyond it.
TEST(TextField, ThePointerTakesItOnlyWhereItsGlyphsAre) {
  textLog();
  struct Case {
    const char* name;
    TextFormat format;
    const char* text;
  };
  const Case cases[] = {
      {"left", TextFormat{.size = 100, .bold = true}, "a"},
      {"centred", TextFormat{.size = 100, .align = TextAlign::Center}, "b"},
      {"right", TextFormat{.size = 100, .align = TextAlign::Right}, "c"},
      {"with its rim", TextFormat{.size = 100, .color = 0x0000ff, .outline = 8, .outlineColor = 0xff0000}, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingStage s;
    auto& button = s.add<Container>();
    button.setName("button");
    button.graphics().beginFill(0xffffff);
    button.graphics().drawRect(0, 0, kStageWidth, kStageHeight);
    button.graphics().endFill();
    auto& label = s.add<Container>();
    label.setName("label");
    auto& field = s.addTo<TextField>(label, 1000.0, 400.0, c.format);
    field.setPosition(140, 160);
    field.setText(c.text);

    Rect ink = inkIn(*s.draw(), 0, int(kStageHeight));
    ASSERT_FALSE(ink.empty());
    auto hit = [&](Point p) {
      DisplayObject* target = s.stage().targetAt(p);
      return target ? target->name() : "";
    };
    const double midX = (ink.left + ink.right) / 2, midY = (ink.top + ink.bottom) / 2;
    constexpr double kIn = 3, kOut = 6;
    for (Point p : {Point{midX, midY}, Point{ink.left + kIn, midY}, Point{ink.right - kIn, midY},
                    Point{midX, ink.top + kIn}, Point{midX, ink.bottom - kIn}}) {
      EXPECT_EQ(hit(p), "label") << p.x << ", " << p.y;
    }
    for (Point p : {Point{ink.left - kOut, midY}, Point{ink.right + kOut, midY}, Point{midX, ink.top - kOut},
                    Point{midX, ink.bottom + kOut}, Point{150, 170}, Point{1130, 550}}) {
      EXPECT_EQ(hit(p), "button") << p.x << ", " << p.y;
    }
    field.setText("");
    EXPECT_EQ(hit({midX, midY}), "button");
  }
}

// Reported once, on the log of the runtime that shows the field: at once on the stage, or when
// a field given its text off the stage is first drawn.
TEST(TextField, MalformedMarkupShowsAsItStandsAndIsReported) {
  textLog();
  DrawingStage s;
  auto& field = s.add<TextField>(300, 50);
  field.setName("caption");
  field.setHtmlText("<b>cat");
  EXPECT_EQ(field.text(), "<b>cat");
  EXPECT_EQ(field.markupError(), "<b> left open");
  ASSERT_EQ(s.log.lines.size(), 1u);
  EXPECT_EQ(s.log.lines[0], "fail text caption: <b> left open, shown as plain text");

  auto later = std::make_shared<TextField>(300, 50);
  later->setName("later");
  later->setHtmlText("<i>dog");
  s.stage().addChild(later);
  EXPECT_EQ(s.log.lines.size(), 1u);
  s.draw();
  s.draw();
  ASSERT_EQ(s.log.lines.size(), 2u);
  EXPECT_EQ(s.log.lines[1], "fail text later: <i> left open, shown as plain text");
}

TEST(TextField, LinesAreAlignedInTheirBox) {
  DrawingStage s;
  textLog();
  struct Case {
    TextAlign align;
    double top;
  };
  for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 100}, Case{TextAlign::Right, 200}}) {
    auto& field = s.add<TextField>(600, 80, TextFormat{.size = 48, .align = c.align});
    field.setPosition(100, c.top);
    field.setText("Hello");
  }
  auto drawn = s.draw();
  Rect left = inkIn(*drawn, 0, 80), centre = inkIn(*drawn, 100, 180), right = inkIn(*drawn, 200, 280);
  ASSERT_FALSE(left.empty());
  EXPECT_NEAR(left.left, 100, 6);
  EXPECT_NEAR((centre.left + centre.right) / 2, 400, 4);
  EXPECT_NEAR(right.right, 700, 6);
  EXPECT_NEAR(centre.width(), left.width(), 2);
}

TEST(TextField, AnOutlineRimsTheGlyphsInItsColourUnderThem) {
  DrawingStage s;
  textLog();
  constexpr double kRim = 6;
  auto& plain = s.add<TextField>(600, 100, TextFormat{.size = 60, .color = 0x0000ff, .align = TextAlign::Center});
  auto& rimmed = s.add<TextField>(
      600, 100, TextFormat{.size = 60, .color = 0x00ff00, .align = TextAlign::Center, .outline = kRim, .outlineColor = 0xff0000});
  plain.setPosition(100, 0);
  rimmed.setPosition(100, 200);
  plain.setText("Hello");
  // The markup colours the glyphs, not their rim.
  rimmed.setHtmlText("<font color=\"#0000ff\">Hello</font>");
  auto drawn = s.draw();
  Rect bare = inkIn(*drawn, 0, 100), rim = inkIn(*drawn, 200, 300);
  ASSERT_FALSE(bare.empty());
  EXPECT_NEAR(rim.left, bare.left - kRim, 1.5);
  EXPECT_NEAR(rim.right, bare.right + kRim, 1.5);
  EXPECT_NEAR(rim.top - 200, bare.top - kRim, 1.5);
  // Left of the first glyph lies rim only; within its stem, the glyph's own colour.
  int mid = int((bare.top + bare.bottom) / 2);
  EXPECT_LT(channelDistance(drawn->pixel(int(bare.left - kRim / 2), 200 + mid), 0xffff0000), 40);
  EXPECT_LT(channelDistance(drawn->pixel(int(bare.left + 3), 200 + mid), 0xff0000ff), 40);
}

TEST(TextField, WrapsAtItsWidthAndCutsAtItsBox) {
  textLog();
  TextField wrapped(200, 400, TextFormat{.size = 30, .wrap = true});
  wrapped.setText("the quick brown fox jumps over the lazy dog");
  TextField single(200, 400, TextFormat{.size = 30});
  single.setText("the quick brown fox jumps over the lazy dog");
  EXPECT_LE(wrapped.textWidth(), 200);
  EXPECT_GT(wrapped.textHeight(), 3 * single.textHeight());
  EXPECT_GT(single.textWidth(), 400);

  BitmapData drawn(400, 100, 0xffffff, 1.0);
  drawn.draw(single);
  EXPECT_FALSE(inkIn(drawn, 0, 100).empty());
  EXPECT_LT(inkIn(drawn, 0, 100).right, 200);
}

TEST(TextField, GlyphBoundsAndOutlineFollowTheInk) {
  textLog();
  TextField field(400, 300, TextFormat{.size = 200, .bold = true, .align = TextAlign::Center});
  field.setText("o");
  Rect box = field.glyphBounds();
  ASSERT_FALSE(box.empty());
  BitmapData drawn(400, 300, 0xffffff, 1.0);
  drawn.draw(field);
  Rect ink = inkIn(drawn, 0, 300);
  EXPECT_NEAR(ink.left, box.left, 2);
  EXPECT_NEAR(ink.right, box.right, 2);

  // The outline of an "o" is two closed rings, the counter inside the body, with the ink's box.
  Shape outline;
  outline.graphics().lineStyle(2, 0x000000);
  int rings = 0;
  for (const auto& c : field.glyphOutline()) {
    switch (c.kind) {
      case PathCommand::Kind::Move: outline.graphics().moveTo(c.p1.x, c.p1.y); break;
      case PathCommand::Kind::Line: outline.graphics().lineTo(c.p1.x, c.p1.y); break;
      case PathCommand::Kind::Cubic: outline.graphics().cubicTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y); break;
      case PathCommand::Kind::Quad: break;
      case PathCommand::Kind::Close: outline.graphics().closePath(); ++rings; break;
    }
  }
  EXPECT_EQ(rings, 2);
  Rect traced = outline.graphics().bounds().inflated(-1);
  EXPECT_NEAR(traced.left, box.left, 2);
  EXPECT_NEAR(traced.bottom, box.bottom, 2);
  BitmapData rings2(400, 300, 0xffffff, 1.0);
  rings2.draw(outline);
  const int midX = int((box.left + box.right) / 2), midY = int((box.top + box.bottom) / 2);
  EXPECT_LT(channelDistance(rings2.pixel(midX, midY), 0xffffffff), 10);  // the counter stays open
  TextField empty(100, 100);
  EXPECT_TRUE(empty.glyphBounds().empty());
  EXPECT_TRUE(empty.glyphOutline().empty());
}

TEST(TextField, FormattedTextMatchesTheGolden) {
  DrawingStage s;
  textLog();
  auto& title = s.add<TextField>(1280, 140, TextFormat{.size = 110, .color = 0x2255aa, .bold = true,
                                                       .align = TextAlign::Center});
  title.setText("Aa Bb Cc");
  title.setY(20);
  auto& story = s.add<TextField>(560, 400, TextFormat{.size = 40, .wrap = true});
  story.setPosition(60, 220);
  story.setHtmlText(
      "<p><b>A</b> is for <font color=\"#e03030\">apple</font>.</p>"
      "<p><i>B</i> is for <u>bee</u>, <font size=\"60\">big</font> &amp; small.</p>");
  auto& faded = s.add<TextField>(560, 300, TextFormat{.size = 64, .color = 0x000000, .align = TextAlign::Right});
  faded.setPosition(660, 300);
  faded.setAlpha(0.4);
  faded.setRotation(-8);
  faded.setHtmlText("1 2 3<br><font color=\"#20a040\">4 5 6</font>");
  expectMatchesGolden(*s.draw(0.5), "render_text");
}

TEST(TextField, FontFoldersWithoutFontsAreReported) {
  textLog();
  RecordingLog log;
  std::string empty = ::testing::TempDir() + "sprout-no-fonts";
  std::filesystem::create_directories(empty);
  registerFonts(empty, log);
  registerFonts(empty + "/missing", log);
  registerFonts(kSystemAndika, textLog());  // puts the shared log back for the other tests
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "fail fonts " + empty + ": no font files");
  EXPECT_EQ(log.lines[1].rfind("fail fonts " + empty + "/missing: ", 0), 0u) << log.lines[1];
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Text is drawn from a raster kept between frames, and shared by fields that show the same;
// whatever changes the text, its format, its box or its scale shows at once as a field made that
// way from the start would show it, and its twin, left as it was, shows on as it did.
// A field that squashes back and forth is drawn from the rasters it keeps for its last scales,
// even where it holds one squash for a few frames as a hopping card does: each drawing is what a
// field drawn once at that scale shows, and a change of text is seen at every one of them.
TEST(TextField, ScalesItComesBackToAreDrawnAsWhenNew) {
  textLog();
  auto fresh = [](double squash, const char* text) {
    DrawingStage s;
    auto& field = s.add<TextField>(300, 80, TextFormat{.size = 48});
    field.setText(text);
    field.setPosition(100, 100);
    field.setScaleY(squash);
    return s.draw();
  };
  DrawingStage kept;
  auto& field = kept.add<TextField>(300, 80, TextFormat{.size = 48});
  field.setText("cat");
  field.setPosition(100, 100);
  Renderer renderer;
  auto target = std::make_shared<BitmapData>(int(kStageWidth), int(kStageHeight));
  cairo_t* cr = cairo_create(target->surface());
  const double squashes[] = {1.0, 0.94, 0.94, 0.94, 1.06, 1.06, 1.0, 0.94, 1.06, 1.06, 0.94};
  constexpr size_t kChangedAt = 8;
  uint64_t drawn = 0;
  for (size_t i = 0; i < std::size(squashes); ++i) {
    const char* text = i < kChangedAt ? "cat" : "dog";
    if (i == kChangedAt) field.setText(text);
    field.setScaleY(squashes[i]);
    uint64_t before = TextField::rastersDrawn();
    renderer.render(kept.stage(), cr);
    drawn += TextField::rastersDrawn() - before;
    cairo_surface_flush(target->surface());
    auto expected = fresh(squashes[i], text);
    int most = 0;
    for (int y = 0; y < expected->height(); ++y) {
      for (int x = 0; x < expected->width(); ++x) {
        most = std::max(most, channelDistance(target->pixel(x, y), expected->pixel(x, y)));
      }
    }
    EXPECT_EQ(most, 0) << "drawing " << i << " at " << squashes[i];
  }
  cairo_destroy(cr);
  EXPECT_EQ(drawn, 5u) << "the three squashes of the cat, then the two of the dog drawn";
}

TEST(TextField, ItsRasterNeverOutlivesWhatItShows) {
  textLog();
  struct Change {
    const char* name;
    std::function<void(TextField&)> make;
    double scale = 1;
  };
  const Change changes[] = {
      {"text", [](TextField& f) { f.setText("dog"); }},
      {"markup", [](TextField& f) { f.setHtmlText("<b>cat</b>"); }},
      {"format", [](TextField& f) { f.setFormat(TextFormat{.size = 60, .color = 0xcc0000}); }},
      {"colour", [](TextField& f) { f.setFormat(TextFormat{.size = 48, .color = 0xcc0000}); }},
      {"alignment", [](TextField& f) { f.setFormat(TextFormat{.size = 48, .align = TextAlign::Right}); }},
      {"box", [](TextField& f) { f.setBoxSize(40, 80); }},
      {"outline", [](TextField& f) { f.setFormat(TextFormat{.size = 48, .outline = 3, .outlineColor = 0x00aa00}); }},
      {"scale", [](TextField&) {}, 1.7},
  };
  // A field on a stage of its own, drawn and gone again, so that nothing shares its raster.
  auto alone = [](const Change& change, bool changed) {
    DrawingStage s;
    auto& made = s.add<TextField>(300, 80, TextFormat{.size = 48});
    made.setText("cat");
    made.setPosition(100, 100);
    if (changed) change.make(made);
    return s.draw(change.scale);
  };
  for (const Change& change : changes) {
    auto expected = alone(change, true), twinExpected = alone(change, false);
    DrawingStage kept;
    Renderer renderer;
    for (double y : {400, 100}) {
      auto& made = kept.add<TextField>(300, 80, TextFormat{.size = 48});
      made.setText("cat");
      made.setPosition(100, y);
    }
    auto& field = static_cast<TextField&>(*kept.stage().children().back());
    auto target = std::make_shared<BitmapData>(int(kStageWidth * 2), int(kStageHeight * 2));
    cairo_t* cr = cairo_create(target->surface());
    renderer.render(kept.stage(), cr, 1.0);
    change.make(field);
    renderer.render(kept.stage(), cr, change.scale);
    cairo_destroy(cr);

    // The changed field above, its twin 300 units below it.
    int twinShift = int(300 * change.scale), most = 0, mostTwin = 0;
    for (int y = 0; y < expected->height(); ++y) {
      for (int x = 0; x < expected->width(); ++x) {
        if (y < twinShift) {
          most = std::max(most, channelDistance(target->pixel(x, y), expected->pixel(x, y)));
        } else {
          mostTwin = std::max(mostTwin, channelDistance(target->pixel(x, y), twinExpected->pixel(x, y - twinShift)));
        }
      }
    }
    EXPECT_EQ(most, 0) << change.name;
    EXPECT_EQ(mostTwin, 0) << change.name;
  }
}

}  // namespace
}  // namespace engine
