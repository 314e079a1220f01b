/*
 * Builds the paint page: its timeline, crayons, undo and clear controls, outline drawing and
 * feedback bursts. pageTimeline stacks them by depth, from the paper's shadow through the
 * colourable regions and the ink to the outline, with the controls and bursts on top. Timelines
 * and outline rasters are made once and kept in static maps keyed by the address of the picture or
 * look they came from. Those objects must therefore outlive every page built from them and stay
 * where they are.
 */
#include "games/paint/paint_art.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "app/art.h"
#include "engine/bitmap.h"
#include "games/paint/paint_page.h"
#include "games/paint/paint_pens.h"

namespace games::paint {

namespace {

namespace art = app::art;
using engine::Point;

constexpr double kOutlineWidth = 7;
constexpr double kDetailWidth = 6;
constexpr uint32_t kOutlineInk = 0x1A1A1A;
// Outline pixels per unit, as the strokes' raster has: a unit a pixel is copied straight at the
// stage's own size and only stretched in a larger window, never shrunk through a slow filter.
constexpr double kOutlineDensity = 1;

constexpr double kPenWidth = 96;
constexpr double kPenLength = 124;
constexpr Point kRetreatAt{1228, 420};
constexpr Point kClearAt{1228, 575};
constexpr double kControlRadius = 50;

// The crayons stand on a path that runs up the left of the paper, over its top and down its
// right: straight sides joined by quarter circles. Pens 5 and 13 stand in the corners.
constexpr double kPenLeft = 222, kPenRight = 1100, kPenTop = 80, kPenCorner = 75;
// Distance between neighbouring pens down the sides; the spacing along the top is worked out in
// penPlace instead.
constexpr double kPenSidePitch = 121;

// A crayon, its tip towards its own -y, in the pen's colour.
class PaintPen : public StillClip {
 public:
  explicit PaintPen(uint32_t colour) : StillClip("PaintPen") {
    setButtonMode(true);
    // Half the width is 48, the blunt end lies at y 62 and the shoulder, where the tip starts to
    // narrow, at y -18.
    const double w = kPenWidth / 2, back = kPenLength / 2, shoulder = -kPenLength / 2 + 44;
    // Weighs red, green and blue as 3, 6 and 1, so white reaches 2550. Pure blue gives 255 and
    // counts as dark, pure red gives 765 and does not.
    const bool dark = (((colour >> 16) & 0xFF) * 3 + ((colour >> 8) & 0xFF) * 6 + (colour & 0xFF)) < 400;
    const bool pale = colour == 0xFFFFFF || colour == 0xFFBFFF || colour == 0xFFCC99;
    // A darker shade would hardly show on a dark crayon, so that one gets a black edge and a band
    // mixed towards white. The pale colours take a stronger darkening, to stand out from light
    // surroundings.
    const uint32_t edge = dark ? 0x000000 : art::darker(colour, pale ? 0.45 : 0.35);
    const uint32_t band = dark ? art::mix(colour, 0xFFFFFF, 0.35) : art::darker(colour, 0.22);
    auto& g = graphics();
    g.lineStyle(4, edge);
    g.beginFill(colour);
    g.moveTo(-w * 0.34, -kPenLength / 2);
    g.lineTo(w * 0.34, -kPenLength / 2);
    g.lineTo(w, shoulder);
    g.lineTo(w, back - 12);
    g.curveTo(w, back, w - 12, back);
    g.lineTo(-w + 12, back);
    g.curveTo(-w, back, -w, back - 12);
    g.lineTo(-w, shoulder);
    g.closePath();
    g.endFill();
    g.noStroke();
    g.beginFill(band);
    // Kept 2 inside each side, half the edge line's width, so the band does not paint over the
    // crayon's edge.
    g.drawRect(-w + 2, shoulder + 22, kPenWidth - 4, 34);
    g.endFill();
    g.lineStyle(3, edge);
    g.moveTo(-w + 2, shoulder + 22);
    g.lineTo(w - 2, shoulder + 22);
    g.moveTo(-w + 2, shoulder + 56);
    g.lineTo(w - 2, shoulder + 56);
    g.noStroke();
    g.beginFill(0xFFFFFF, dark ? 0.3 : 0.45);
    g.drawRoundRect(-w + 12, shoulder + 4, 12, back - shoulder - 20, 6);
    g.endFill();
  }
};

// A round control with a white drawing on it.
void controlFace(engine::Graphics& g, uint32_t colour) {
  // A darker disc 5 lower, which the face then covers except for a rim at the bottom that looks
  // like thickness.
  g.beginFill(art::darker(colour, 0.3));
  g.drawCircle(0, 5, kControlRadius);
  g.lineStyle(6, art::kPaper);
  g.beginFill(colour);
  // Radius 47 plus half of the 6 wide line reaches kControlRadius exactly.
  g.drawCircle(0, 0, kControlRadius - 3);
  g.endFill();
  g.noStroke();
}

// The undo control: an arrow that turns back.
class RetreatArrow : public StillClip {
 public:
  RetreatArrow() : StillClip("RetreatArrow") {
    setButtonMode(true);
    auto& g = graphics();
    controlFace(g, 0xFFA726);
    g.lineStyle(11, art::kPaper);
    // The shaft runs right from the arrowhead, bends round and comes back left below; the head is
    // a separate filled triangle with its tip at x -30.
    g.moveTo(-6, -14);
    g.lineTo(6, -14);
    g.cubicTo(34, -14, 34, 24, 6, 24);
    g.lineTo(-12, 24);
    g.noStroke();
    g.beginFill(art::kPaper);
    g.drawPolygon({{-30, -14}, {-4, -34}, {-4, 6}});
    g.endFill();
  }
};

// The clear control: a bin.
class ClearPageBin : public engine::Button {
 public:
  ClearPageBin() : Button("ClearPageBin") {
    auto& g = graphics();
    controlFace(g, 0xEF5350);
    g.beginFill(art::kPaper);
    g.drawRoundRect(-22, -16, 44, 44, 6);
    g.drawRoundRect(-27, -26, 54, 9, 4);
    g.drawRoundRect(-8, -33, 16, 9, 3);
    g.endFill();
    // The slots are lines in the button's own red over the white bin, so they look cut out; a
    // change of the button's colour must be made here too.
    g.lineStyle(4, 0xEF5350);
    for (double x : {-10.0, 0.0, 10.0}) {
      g.moveTo(x, -8);
      g.lineTo(x, 20);
    }
    g.noStroke();
  }
};

// A feedback clip: still on frame 1; sent to frame 2 it plays a burst of stars and a ring with
// its sound, and comes back to frame 1.
struct FeedbackLook {
  std::string_view sound;
  int stars;
  // How far the stars fly beyond their start, 24 from the centre.
  double reach;
  uint32_t colour;
};
constexpr FeedbackLook kPenFeedback{"paint_pen", 6, 80, 0xFFEB3B};
constexpr FeedbackLook kUndoFeedback{"paint_undo", 5, 85, 0xFFA726};
constexpr FeedbackLook kClearFeedback{"paint_clear", 10, 130, 0xFF80AB};
// Frames of the burst alone; the resting frame 1 comes on top, so a clip has 13.
constexpr int kFeedbackFrames = 12;

std::vector<Point> starPoints(double outer, double inner) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    double r = i % 2 ? inner : outer, a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

// Frame 1 stays empty, and sound, ring and stars all begin on frame 2, so going there plays the
// whole burst. The ring lies at depth 1 and the stars above it from depth 2.
std::shared_ptr<const engine::Timeline> feedbackTimeline(const FeedbackLook& look) {
  engine::TimelineBuilder t(1 + kFeedbackFrames);
  const int first = 2, last = 1 + kFeedbackFrames;
  t.sound(first, std::string(look.sound));
  const uint32_t colour = look.colour;
  t.place({1, "", first, last,
           [colour] {
             auto ring = std::make_shared<engine::Shape>();
             ring->graphics().lineStyle(8, colour);
             ring->graphics().drawCircle(0, 0, kControlRadius + 6);
             return ring;
           },
           {},
           [](int n) {
             // Runs from 0 on the burst's first frame to 1 on its last, n = 11, when the ring is
             // 1.6 times its size and fully faded.
             double t = double(n) / (kFeedbackFrames - 1);
             return engine::Transform{0, 0, 1 + 0.6 * t, 1 + 0.6 * t, 0, 1 - t};
           }});
  for (int i = 0; i < look.stars; ++i) {
    // Spreads the stars evenly round the circle from straight up: six stand 60 degrees apart.
    const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / look.stars;
    const double reach = look.reach;
    t.place({2 + i, "", first, last,
             [colour, i] {
               auto star = std::make_shared<engine::Shape>();
               star->graphics().lineStyle(3, art::darker(colour, 0.3));
               star->graphics().beginFill(i % 2 ? 0xFFFFFF : colour);
               star->graphics().drawPolygon(starPoints(16, 7));
               star->graphics().endFill();
               return star;
             },
             {},
             [angle, reach](int n) {
               // The square root makes the stars shoot out and then slow down: a quarter of the
               // way through they have covered half their reach.
               double t = double(n) / (kFeedbackFrames - 1), r = 24 + reach * std::sqrt(t);
               double scale = 0.6 + 0.8 * std::sin(t * std::numbers::pi);
               // Solid until t is 0.7, then fading evenly to nothing at 1; at 0.85 the alpha is
               // one half.
               return engine::Transform{r * std::cos(angle), r * std::sin(angle), scale, scale, 120 * t,
                                        t < 0.7 ? 1 : (1 - t) / 0.3};
             }});
  }
  return t.build();
}

class PaintFeedback : public engine::MovieClip {
 public:
  explicit PaintFeedback(const FeedbackLook& look) : MovieClip("PaintFeedback", timelineOf(look)) {
    // The burst lies above the pens and controls, so it must let touches through to them.
    setPointerTransparent(true);
    addFrameScript(1, [this] { stop(); });
    // Returns to the resting frame, whose script stops it, so one trigger gives one burst.
    addFrameScript(1 + kFeedbackFrames, [this] { gotoAndStop(1); });
  }

 private:
  static std::shared_ptr<const engine::Timeline> timelineOf(const FeedbackLook& look) {
    // Keyed by address, so the look passed in must be a lasting object such as the constants
    // above, not a temporary.
    static std::map<const FeedbackLook*, std::shared_ptr<const engine::Timeline>> made;
    auto& timeline = made[&look];
    if (!timeline) timeline = feedbackTimeline(look);
    return timeline;
  }
};

// The visible edges of the regions: each region, bottom to top, first wipes out the outline
// beneath its own area, then draws its own, so that a region's edge hidden under another is
// not drawn.
std::shared_ptr<engine::BitmapData> outlineRaster(const PaintPicture& picture, engine::Point& topLeft) {
  // A line reaches half its width, 3.5, beyond the paper's edge; a margin of the full 7 keeps it
  // from being cut off.
  const double margin = kOutlineWidth;
  topLeft = {-kPaperWidth / 2 - margin, -kPaperHeight / 2 - margin};
  const int width = int(std::ceil((kPaperWidth + 2 * margin) * kOutlineDensity));
  const int height = int(std::ceil((kPaperHeight + 2 * margin) * kOutlineDensity));
  auto lines = std::make_shared<engine::BitmapData>(width, height);
  engine::BitmapData area(width, height);
  // Moves topLeft to pixel 0, 0, as the regions are drawn around the paper's centre.
  const engine::Matrix toPixels{kOutlineDensity, 0, 0, kOutlineDensity, -topLeft.x * kOutlineDensity,
                                -topLeft.y * kOutlineDensity};
  engine::Shape shape;
  for (const auto& region : picture.regions) {
    shape.graphics().clear();
    shape.graphics().beginFill(0xFFFFFF);
    // A region is a function that only adds its path, so the same one serves here under a fill and
    // below under a line.
    region(shape.graphics());
    shape.graphics().endFill();
    // The mask is reused, so it must be emptied each time, or the areas of earlier regions would
    // be wiped again along with this one.
    area.fill(0x000000, 0);
    area.draw(shape, toPixels);
    // Must come before the region's own line is drawn, or it would wipe the inner half of that
    // line.
    lines->erase(area, {0, 0});
    shape.graphics().clear();
    shape.graphics().lineStyle(kOutlineWidth, kOutlineInk);
    region(shape.graphics());
    lines->draw(shape, toPixels);
  }
  // The details go on after the last region, so that no area wipes them.
  shape.graphics().clear();
  shape.graphics().lineStyle(kDetailWidth, kOutlineInk);
  picture.details(shape.graphics());
  lines->draw(shape, toPixels);
  return lines;
}

// `black`: the outline drawing, over the regions.
class PageOutline : public StillClip {
 public:
  explicit PageOutline(const PaintPicture& picture) : StillClip("PageOutline") {
    static std::map<const PaintPicture*, std::pair<std::shared_ptr<engine::BitmapData>, Point>> made;
    // The references point into the map, so outlineRaster stores the raster and its corner there
    // together, and later pages of the same picture reuse both.
    auto& [raster, topLeft] = made[&picture];
    if (!raster) raster = outlineRaster(picture, topLeft);
    auto shown = std::make_shared<engine::Bitmap>(raster);
    shown->setPosition(topLeft.x, topLeft.y);
    // Undoes the raster's density, so the drawing keeps its size in units whatever kOutlineDensity
    // is.
    shown->setScale(1 / kOutlineDensity);
    addChild(shown);
  }
};

std::shared_ptr<engine::DisplayObject> paperShadow() {
  auto shadow = std::make_shared<engine::Shape>();
  shadow->graphics().beginFill(0x000000, 0.12);
  shadow->graphics().drawRoundRect(-kPaperWidth / 2 + 6, -kPaperHeight / 2 + 8, kPaperWidth, kPaperHeight, 6);
  shadow->graphics().endFill();
  return shadow;
}

}  // namespace

// All still clips share one timeline of a single empty frame; what they show is drawn or added by
// the derived class.
StillClip::StillClip(std::string className) : MovieClip(std::move(className), [] {
  static const auto timeline = engine::TimelineBuilder(1).build();
  return timeline;
}()) {
  addFrameScript(1, [this] { stop(); });
}

// Takes k from 1 to 17 and works out each place as if on the left half, then mirrors pens 10 to
// 17. Distances are measured along the path from the corner pen, so pens keep their spacing round
// the bend. Pen 1 lands at about (222, 580) turned 90 degrees, pen 9 at (661, 80) turned 180
// degrees, and pen 17 mirrors pen 1 at x 1100.
engine::Transform penPlace(int k) {
  // Pen 9 stands at the top's middle; the corner pens 5 and 13 in the middle of their arcs.
  const double cornerX = kPenLeft + kPenCorner, cornerY = kPenTop + kPenCorner;
  const double halfArc = kPenCorner * std::numbers::pi / 4;
  // Four equal steps lead from the corner pen to pen 9: the half arc of about 59 plus the straight
  // 364, divided by 4, is about 105.7.
  const double topPitch = ((kPenRight - kPenLeft) / 2 - kPenCorner + halfArc) / 4;
  const bool right = k > 9;
  const int fromMiddle = right ? k - 9 : 9 - k;  // 0 .. 8
  Point at, inward;
  if (fromMiddle <= 4) {
    double along = (4 - fromMiddle) * topPitch;  // from the corner pen towards the middle
    // Negative while the pen is still on the arc; otherwise the distance past its end along the
    // straight side.
    double straight = along - halfArc;
    if (straight >= 0) {
      at = {cornerX + straight, kPenTop};
      inward = {0, 1};
    } else {
      // 1.25 pi is the arc's middle, up and to the left. Dividing a length by the radius gives the
      // angle, added here to turn towards the top and subtracted below to turn towards the side.
      double a = std::numbers::pi * 1.25 + along / kPenCorner;
      at = {cornerX + kPenCorner * std::cos(a), cornerY + kPenCorner * std::sin(a)};
      inward = {-std::cos(a), -std::sin(a)};
    }
  } else {
    double along = (fromMiddle - 4) * kPenSidePitch;  // from the corner pen down the side
    double straight = along - halfArc;
    if (straight >= 0) {
      at = {kPenLeft, cornerY + straight};
      inward = {1, 0};
    } else {
      double a = std::numbers::pi * 1.25 - along / kPenCorner;
      at = {cornerX + kPenCorner * std::cos(a), cornerY + kPenCorner * std::sin(a)};
      inward = {-std::cos(a), -std::sin(a)};
    }
  }
  if (right) {
    // Mirrors about the middle of the two sides, so x 222 becomes 1100; the height is the same on
    // both.
    at.x = kPenLeft + kPenRight - at.x;
    inward.x = -inward.x;
  }
  // The crayon's tip points to its own -y, so an inward direction of (0, -1) means no turn and (1,
  // 0) means 90 degrees.
  double rotation = std::atan2(inward.x, -inward.y) * 180 / std::numbers::pi;
  return {at.x, at.y, 1, 1, rotation, 1};
}

// Depths are fixed by hand: regions count up from 1 and must stay below the ink at 25, and pens
// count up from 41 and must stay below the undo control at 60.
std::shared_ptr<const engine::Timeline> pageTimeline(const PaintPicture& picture) {
  static std::map<const PaintPicture*, std::shared_ptr<const engine::Timeline>> made;
  auto& timeline = made[&picture];
  if (timeline) return timeline;
  engine::TimelineBuilder page(2);
  const engine::Transform paper{kPaperCentre.x, kPaperCentre.y};
  page.place(0, "", 1, 2, paperShadow, paper);
  for (int k = 1; k <= kRegionCount; ++k) {
    // A reference into the picture, which the lambda keeps and uses whenever a page is created.
    const Outline& outline = picture.regions[size_t(k - 1)];
    page.place(k, "M" + std::to_string(k), 1, 2, [&outline] { return std::make_shared<PaintRegion>(outline); },
               paper);
  }
  // Starts as a bitmap with no picture data. It lies over the regions, so it lets touches through
  // to them, and under the outline, which stays visible over the ink. Unlike the paper's other
  // layers it is placed at the page's origin, not at the paper's centre.
  page.place(25, "ink", 1, 2, [] {
    auto ink = std::make_shared<engine::Bitmap>();
    ink->setPointerTransparent(true);
    return ink;
  });
  page.place(30, "black", 1, 2, [&picture] { return std::make_shared<PageOutline>(picture); }, paper);
  for (int k = 1; k <= kPenCount; ++k) {
    const uint32_t colour = kPens[size_t(k - 1)].colour;
    page.place(40 + k, "pen_" + std::to_string(k), 1, 2, [colour] { return std::make_shared<PaintPen>(colour); },
               penPlace(k));
  }
  page.place(60, "Retreat", 1, 2, engine::make<RetreatArrow>(), {kRetreatAt.x, kRetreatAt.y});
  page.place(61, "Clear_page", 1, 2, engine::make<ClearPageBin>(), {kClearAt.x, kClearAt.y});
  // Only the position of pen 1 is used, not its rotation, so the burst stays upright.
  const engine::Transform firstPen = penPlace(1);
  page.place(70, "ms", 1, 2, [] { return std::make_shared<PaintFeedback>(kPenFeedback); },
             {firstPen.x, firstPen.y});
  page.place(71, "ms2", 1, 2, [] { return std::make_shared<PaintFeedback>(kUndoFeedback); },
             {kRetreatAt.x, kRetreatAt.y});
  page.place(72, "ms3", 1, 2, [] { return std::make_shared<PaintFeedback>(kClearFeedback); },
             {kClearAt.x, kClearAt.y});
  timeline = page.build();
  return timeline;
}

}  // namespace games::paint
