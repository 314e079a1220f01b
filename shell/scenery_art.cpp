/*
 * Draws the scenery as vector shapes and builds still and moving clips from them. The draw
 * functions only write to the Graphics they are given: the sky and the two hill ranges in stage
 * coordinates, the rest around an origin of their own, so that a clip can place, scale or turn
 * them. The timelines take shape factories and pose the results with motion functions of a frame
 * count n. Each timeline is built on first use and shared by its clips, so it must hold nothing
 * that belongs to a single clip.
 */
#include "shell/scenery_art.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/stage.h"
#include "engine/text_field.h"

namespace shell::art {

namespace {

constexpr uint32_t kSkyTop = 0x5CBDF5;
constexpr uint32_t kSkyHorizon = 0xD4F1FF;
constexpr uint32_t kFarHill = 0xA3DE6F;
constexpr uint32_t kNearHill = 0x62BE48;
constexpr uint32_t kSunBody = 0xFFD43B;
constexpr uint32_t kSunRay = 0xFFB627;
constexpr uint32_t kCheek = 0xFF8F80;
constexpr uint32_t kFaceInk = 0x5B3A1E;
constexpr uint32_t kSoil = 0xA86F45;
constexpr uint32_t kSoilShade = 0x8B5733;
constexpr uint32_t kStem = 0x3FA34D;
constexpr uint32_t kLeaf = 0x7AD651;
constexpr uint32_t kLeafVein = 0x4DAF45;

// Blends each colour channel by itself: 0x5C to 0xD4 at t = 0.5 gives 152, or 0x98. t must stay
// within 0 to 1, or a channel could spill into its neighbour.
uint32_t mix(uint32_t from, uint32_t to, double t) {
  auto channel = [&](int shift) {
    double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return uint32_t(std::lround(a + (b - a) * t)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

void fillCircle(engine::Graphics& g, double x, double y, double r, uint32_t rgb) {
  g.beginFill(rgb);
  g.drawCircle(x, y, r);
  g.endFill();
}

// Closed eyes curving down, a wide smile and rosy cheeks, for a face `size` across.
void drawHappyFace(engine::Graphics& g, double cx, double cy, double size) {
  double s = size / 100;
  g.noStroke();
  g.beginFill(kCheek, 0.8);
  g.drawEllipse(cx - 40 * s, cy + 2 * s, 20 * s, 13 * s);
  g.drawEllipse(cx + 20 * s, cy + 2 * s, 20 * s, 13 * s);
  g.endFill();
  g.lineStyle(7 * s, kFaceInk);
  g.moveTo(cx - 30 * s, cy - 8 * s);
  g.curveTo(cx - 21 * s, cy - 20 * s, cx - 12 * s, cy - 8 * s);
  g.moveTo(cx + 12 * s, cy - 8 * s);
  g.curveTo(cx + 21 * s, cy - 20 * s, cx + 30 * s, cy - 8 * s);
  g.noStroke();
  g.beginFill(kFaceInk);
  g.moveTo(cx - 17 * s, cy + 10 * s);
  g.cubicTo(cx - 12 * s, cy + 32 * s, cx + 12 * s, cy + 32 * s, cx + 17 * s, cy + 10 * s);
  g.curveTo(cx, cy + 15 * s, cx - 17 * s, cy + 10 * s);
  g.endFill();
}

}  // namespace

void drawSky(engine::Graphics& g) {
  constexpr int kBands = 48;
  constexpr double kBand = engine::kStageHeight / kBands;
  g.noStroke();
  for (int i = 0; i < kBands; ++i) {
    // The blend ends at 80% of the height: i / 38.4 passes 1 from band 39 on, and the min holds
    // those bands at the horizon colour.
    g.beginFill(mix(kSkyTop, kSkyHorizon, std::min(1.0, i / (kBands * 0.8))));
    // One unit taller than its step, so that neighbouring bands overlap and no seam shows between
    // them.
    g.drawRect(0, i * kBand, engine::kStageWidth, kBand + 1);
    g.endFill();
  }
}

void drawFarHills(engine::Graphics& g) {
  g.noStroke();
  g.beginFill(kFarHill);
  g.moveTo(0, 572);
  g.cubicTo(190, 512, 380, 518, 560, 566);
  g.cubicTo(730, 610, 900, 500, 1100, 526);
  g.cubicTo(1190, 538, 1240, 552, engine::kStageWidth, 560);
  g.lineTo(engine::kStageWidth, engine::kStageHeight);
  g.lineTo(0, engine::kStageHeight);
  g.endFill();
}

void drawKnoll(engine::Graphics& g) {
  g.noStroke();
  g.beginFill(kFarHill);
  g.moveTo(-230, 100);
  // The curve does not reach its control points: the top lies at y = (2 * 100 - 6 * 8) / 8 = 19,
  // not at -8.
  g.cubicTo(-150, -8, 150, -8, 230, 100);
  g.closePath();
  g.endFill();
}

void drawNearHills(engine::Graphics& g) {
  g.noStroke();
  g.beginFill(kNearHill);
  g.moveTo(0, 650);
  g.cubicTo(220, 606, 430, 622, 640, 658);
  g.cubicTo(860, 694, 1060, 606, engine::kStageWidth, 636);
  g.lineTo(engine::kStageWidth, engine::kStageHeight);
  g.lineTo(0, engine::kStageHeight);
  g.endFill();

  struct Flower {
    double x, y;
    uint32_t petals;
  };
  constexpr Flower kFlowers[] = {{200, 672, 0xFFFFFF}, {330, 690, 0xFF8FB8}, {470, 682, 0xFFE066},
                                 {820, 700, 0xFFFFFF}, {960, 680, 0xFF8FB8}, {1100, 676, 0xFFE066},
                                 {1230, 694, 0xFFFFFF}};
  for (const auto& f : kFlowers) {
    for (int i = 0; i < 5; ++i) {
      double a = i * 2 * std::numbers::pi / 5;
      fillCircle(g, f.x + 8 * std::cos(a), f.y + 8 * std::sin(a), 7, f.petals);
    }
    fillCircle(g, f.x, f.y, 5.5, 0xFFB020);
  }
}

void drawCloud(engine::Graphics& g, double width) {
  // Drawn for a width of 200, the breadth of the shadow, and scaled from there. The shadow goes
  // first so that the white puffs cover all but its edge.
  double s = width / 200;
  g.noStroke();
  g.beginFill(0xBFE3F7, 0.7);
  g.drawRoundRect(-96 * s, -10 * s, 200 * s, 50 * s, 25 * s);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.moveTo(-75 * s, 32 * s);
  g.cubicTo(-112 * s, 32 * s, -112 * s, -12 * s, -72 * s, -10 * s);
  g.cubicTo(-66 * s, -46 * s, -20 * s, -52 * s, -4 * s, -28 * s);
  g.cubicTo(10 * s, -62 * s, 70 * s, -56 * s, 68 * s, -14 * s);
  g.cubicTo(108 * s, -14 * s, 108 * s, 32 * s, 72 * s, 32 * s);
  g.closePath();
  g.endFill();
}

void drawSunFace(engine::Graphics& g) {
  g.noStroke();
  fillCircle(g, 0, 0, 60, 0xFFE58A);
  fillCircle(g, 0, 0, 54, kSunBody);
  drawHappyFace(g, 0, 2, 84);
}

void drawSunRays(engine::Graphics& g) {
  constexpr int kRays = 12;
  g.noStroke();
  g.beginFill(kSunRay);
  // Each ray starts at radius 62, just outside the face's rim at 60, and is about 16 wide at its
  // foot. Angle 0 points straight up, as y grows downwards.
  for (int i = 0; i < kRays; ++i) {
    double a = i * 2 * std::numbers::pi / kRays;
    double side = 0.13;
    auto at = [](double r, double angle) {
      return engine::Point{r * std::sin(angle), -r * std::cos(angle)};
    };
    g.drawPolygon({at(62, a - side), at(90, a), at(62, a + side)});
  }
  g.endFill();
  // The rounded tips lie apart, so one fill holds them all: one pass of the rasteriser for the
  // twelve, on each of the turns the sun is drawn at, rather than one each.
  g.beginFill(kSunRay);
  for (int i = 0; i < kRays; ++i) {
    double a = i * 2 * std::numbers::pi / kRays;
    g.drawCircle(89 * std::sin(a), -89 * std::cos(a), 6);
  }
  g.endFill();
}

void drawMound(engine::Graphics& g) {
  g.noStroke();
  // The darker shape is a little larger and goes first, so a rim of it stays visible. Its top lies
  // near y = -1.5, enough to cover the foot of a stem that starts at 0.
  g.beginFill(kSoilShade);
  g.moveTo(-112, 48);
  g.cubicTo(-92, -18, 92, -18, 112, 48);
  g.closePath();
  g.endFill();
  g.beginFill(kSoil);
  g.moveTo(-104, 42);
  g.cubicTo(-86, -12, 86, -12, 104, 42);
  g.closePath();
  g.endFill();
  g.beginFill(0xC48A5C, 0.8);
  g.drawEllipse(-60, 2, 26, 10);
  g.endFill();
  drawHappyFace(g, 0, 17, 56);
}

void drawStem(engine::Graphics& g) {
  g.lineStyle(15, kStem);
  g.moveTo(0, 0);
  g.cubicTo(-10, -40, 10, -80, kLeafJoin.x, kLeafJoin.y);
  g.noStroke();
}

void drawLeaf(engine::Graphics& g, bool left) {
  // The sign mirrors one outline: the tip is at x = 104 for the right leaf and -104 for the left.
  // Both grow from the origin, which the clips put at kLeafJoin.
  double d = left ? -1 : 1;
  g.noStroke();
  g.beginFill(kLeaf);
  g.moveTo(0, 0);
  g.cubicTo(d * 18, -58, d * 80, -70, d * 104, -50);
  g.cubicTo(d * 92, -6, d * 40, 14, 0, 0);
  g.endFill();
  g.lineStyle(5, kLeafVein);
  g.moveTo(d * 6, -4);
  g.curveTo(d * 50, -26, d * 90, -46);
  g.noStroke();
}

void drawRainbow(engine::Graphics& g) {
  constexpr uint32_t kBands[] = {0xFF5A5F, 0xFF9F1C, 0xFFD23F, 0x5CCB5F, 0x3A9BFF, 0x9B6BFF};
  constexpr double kOuter = 340, kBand = 24;
  constexpr int kSteps = 48;
  g.noStroke();
  for (size_t i = 0; i < std::size(kBands); ++i) {
    double outer = kOuter - i * kBand, inner = outer - kBand;
    std::vector<engine::Point> band;
    for (int k = 0; k <= kSteps; ++k) {
      double a = std::numbers::pi * k / kSteps;
      band.push_back({-outer * std::cos(a), -outer * std::sin(a)});
    }
    // Back along the inner edge in reverse, so that the outline closes without crossing itself.
    for (int k = kSteps; k >= 0; --k) {
      double a = std::numbers::pi * k / kSteps;
      band.push_back({-inner * std::cos(a), -inner * std::sin(a)});
    }
    g.beginFill(kBands[i]);
    g.drawPolygon(band);
    g.endFill();
  }
}

void drawSparkle(engine::Graphics& g, uint32_t rgb, double radius) {
  // Control points at 0.18 of the radius pull the sides in: for radius 10 the middle of a side
  // lies 3.4 out along each axis, where a straight edge would pass at 5.
  double r = radius, k = radius * 0.18;
  g.noStroke();
  g.beginFill(rgb);
  g.moveTo(0, -r);
  g.curveTo(k, -k, r, 0);
  g.curveTo(k, k, 0, r);
  g.curveTo(-k, k, -r, 0);
  g.curveTo(-k, -k, 0, -r);
  g.endFill();
}

// The origin is at the knot: the string hangs below it to y = 96 and the body rises to -128. The
// string is drawn first so that the knot covers its upper end.
void drawBalloon(engine::Graphics& g, uint32_t rgb) {
  g.lineStyle(3, 0xFFFFFF, 0.9);
  g.moveTo(0, 0);
  g.cubicTo(12, 30, -12, 60, 4, 96);
  g.noStroke();
  g.beginFill(rgb);
  g.moveTo(0, -8);
  g.cubicTo(-58, -40, -48, -128, 0, -128);
  g.cubicTo(48, -128, 58, -40, 0, -8);
  g.endFill();
  g.beginFill(rgb);
  g.drawPolygon({{0, -10}, {-9, 2}, {9, 2}});
  g.endFill();
  g.beginFill(0xFFFFFF, 0.45);
  g.drawEllipse(-30, -108, 16, 30);
  g.endFill();
}

// Runs past 1 and settles back: t = 0.5 gives 1 - 0.4 + 0.55 = 1.15, and t = 1 gives 1. The clamp
// makes times before the start give 0.
double popOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  constexpr double kOvershoot = 2.2;
  double u = t - 1;
  return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}

double easeOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return 1 - (1 - t) * (1 - t);
}

double easeIn(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t;
}

std::shared_ptr<engine::Shape> shapeOf(void (*draw)(engine::Graphics&)) {
  auto shape = std::make_shared<engine::Shape>();
  draw(shape->graphics());
  return shape;
}

Sun::Sun() : Container("Sun") {
  addChild(shapeOf(drawSunRays));
  addChild(shapeOf(drawSunFace));
}

SproutTitle::SproutTitle() : Container("SproutTitle") {
  constexpr double kWidth = 620, kHeight = 300;  // room below the descender for its rim
  engine::TextFormat format;
  format.size = 168;
  format.bold = true;
  format.align = engine::TextAlign::Center;
  // Reads format as it stands at each call, so the changes between the two calls give the shadow
  // and the letters different looks. The text must be set before its height is measured for
  // centring.
  auto field = [&](double dy, std::string_view markup) -> engine::DisplayObject& {
    auto text = std::make_shared<engine::TextField>(kWidth, kHeight, format);
    text->setHtmlText(markup);
    text->setPosition(-kWidth / 2, -text->textHeight() / 2 + dy);
    return addChild(text);
  };
  format.color = 0x2B5C8A;
  field(12, "Sprout").setAlpha(0.3);
  format.color = 0;
  format.outline = 9;
  format.outlineColor = 0xFFFFFF;
  field(0,
        "<font color=\"#FF5A5F\">S</font><font color=\"#FF9A1F\">p</font><font color=\"#F5B800\">r</font>"
        "<font color=\"#3DBF55\">o</font><font color=\"#3A9BFF\">u</font><font color=\"#9B6BFF\">t</font>");
}

namespace {

std::shared_ptr<const engine::Timeline> turningSunTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(kSunTurnFrames);
    engine::Placement rays{0, "", 1, kSunTurnFrames, [] { return shapeOf(drawSunRays); }, {}, {}};
    // The rays move on every other frame: half as many turns to draw, and at this speed they
    // still turn smoothly.
    rays.motion = [](int n) {
      engine::Transform t;
      // The whole loop turns 60 degrees, two of the 30-degree steps between rays, so the jump back
      // to frame 1 does not show. Another angle must also be a multiple of 30.
      t.rotation = (n / 2) * 60.0 / kSunTurnFrames;
      return t;
    };
    b.place(rays);
    b.place(1, "", 1, kSunTurnFrames, [] { return shapeOf(drawSunFace); });
    return b.build();
  }();
  return timeline;
}

}  // namespace

TurningSun::TurningSun() : MovieClip("TurningSun", turningSunTimeline()) {}

Cloud::Cloud(double width) { drawCloud(graphics(), width); }

Seedling::Seedling() : Container("Seedling") {
  auto& g = graphics();
  // Drawn in the container's own graphics, so that the mound, added as a child, covers its foot.
  drawStem(g);
  addChild(shapeOf(drawMound));
  for (bool left : {true, false}) {
    auto leaf = std::make_shared<engine::Shape>();
    drawLeaf(leaf->graphics(), left);
    leaf->setPosition(kLeafJoin.x, kLeafJoin.y);
    addChild(leaf);
  }
}

namespace {

std::shared_ptr<engine::Shape> leafShape(bool left) {
  auto leaf = std::make_shared<engine::Shape>();
  drawLeaf(leaf->graphics(), left);
  return leaf;
}

constexpr int kSproutFrames = 34;
constexpr int kStemFrom = 4, kStemFrames = 14;
// Leaves start 11 frames after the stem, when it is at least 95% grown, because they sit at the
// full-grown join from the start.
constexpr int kLeavesFrom = 15, kLeavesFrames = 12;

std::shared_ptr<const engine::Timeline> sproutingTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(kSproutFrames);
    engine::Placement stem{0, "", kStemFrom, kSproutFrames, [] { return shapeOf(drawStem); }, {}, {}};
    stem.motion = [](int n) {
      engine::Transform t;
      // The floor of 0.05 keeps the stem from being flattened to nothing at n = 0; the width
      // starts at 0.62 and reaches 1 with the height.
      t.scaleY = std::max(0.05, easeOut(double(n) / kStemFrames));
      t.scaleX = 0.6 + 0.4 * t.scaleY;
      return t;
    };
    b.place(stem);
    for (bool left : {true, false}) {
      engine::Placement leaf{left ? 1 : 2, "", kLeavesFrom, kSproutFrames, [left] { return leafShape(left); },
                             {}, {}};
      leaf.motion = [left](int n) {
        // The right leaf runs 3 frames behind: up to n = 3 its time is negative or 0 and its scale
        // 0. It is full size at n = 15, within the 20 frames it is placed for.
        double grow = popOut(double(n - (left ? 0 : 3)) / kLeavesFrames);
        return engine::Transform{kLeafJoin.x, kLeafJoin.y, grow, grow, 0, 1};
      };
      b.place(leaf);
    }
    b.place(3, "", 1, kSproutFrames, [] { return shapeOf(drawMound); });
    return b.build();
  }();
  return timeline;
}

constexpr int kWaveFrames = 24;

std::shared_ptr<const engine::Timeline> wavingTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(kWaveFrames);
    b.place(0, "", 1, kWaveFrames, [] { return shapeOf(drawStem); });
    b.place(1, "", 1, kWaveFrames, [] { return leafShape(true); }, {kLeafJoin.x, kLeafJoin.y});
    engine::Placement waving{2, "", 1, kWaveFrames, [] { return leafShape(false); }, {}, {}};
    waving.motion = [](int n) {
      // One sine period fills the 24 frames, so the loop joins smoothly. The leaf turns between
      // -30 at n = 6 and 14 at n = 18.
      double swing = std::sin(n * 2 * std::numbers::pi / kWaveFrames);
      return engine::Transform{kLeafJoin.x, kLeafJoin.y, 1, 1, -8 - 22 * swing, 1};
    };
    b.place(waving);
    b.place(3, "", 1, kWaveFrames, [] { return shapeOf(drawMound); });
    return b.build();
  }();
  return timeline;
}

}  // namespace

SproutingSeedling::SproutingSeedling() : MovieClip("SproutingSeedling", sproutingTimeline()) {
  // Without the stop the clip would go back to frame 1 and sprout again.
  addFrameScript(kSproutFrames, [this] { stop(); });
}

WavingSeedling::WavingSeedling() : MovieClip("WavingSeedling", wavingTimeline()) {}

}  // namespace shell::art
