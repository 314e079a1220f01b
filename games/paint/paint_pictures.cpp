/*
 * Builds the eight colouring pictures, each from an item name, twenty region outlines and one
 * drawing of details. Coordinates are centred on the paper, with y growing downwards. The regions
 * run from back to front, so a later shape covers an earlier one and takes over that part for
 * colouring. paintPictures makes them all on its first call and hands out the same ones
 * afterwards.
 */
#include "games/paint/paint_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "games/paint/paint_shapes.h"

namespace games::paint {

namespace {

using namespace shapes;

// Centred on the origin because every region stands at the paper's centre. It comes first in each
// picture, behind the other regions, and takes the colour wherever they leave it bare.
Outline paper() { return rect(-kPaperWidth / 2, -kPaperHeight / 2, kPaperWidth, kPaperHeight); }

PaintPicture butterfly() {
  const std::vector<Point> upperWing = {{0, -115}, {-50, -190}, {-140, -228}, {-215, -200},
                                        {-228, -120}, {-175, -50}, {-70, -30}, {-8, -55}};
  const std::vector<Point> lowerWing = {{-8, -30}, {-85, -25}, {-170, 15}, {-190, 85},
                                        {-140, 135}, {-65, 120}, {-12, 50}};
  // The body, head and mirrored wings follow this line, but the right-hand spots and feelers are
  // written out as 20 - x: the spot at -135 has its partner at 155. Moving the axis means changing
  // those numbers too.
  const double axis = 10;
  return {"butterfly",
          {paper(), ground(115, 150, 262), ground(262, 150, 125), circle(-292, -202, 40), cloud(285, -222, 130),
           oval(-236, 232, 52, 36, -25), flower(-290, 110, 74, 6), oval(252, 234, 52, 36, 25),
           flower(298, 128, 72, 5), oval(10, 226, 72, 38), smooth(upperWing), smooth(mirrored(upperWing, axis)),
           smooth(lowerWing), smooth(mirrored(lowerWing, axis)), circle(-135, -140, 44), circle(155, -140, 44),
           circle(-110, 55, 40), circle(130, 55, 40), oval(axis, -35, 34, 122), circle(axis, -182, 45)},
          together({rays(-292, -202, 52, 66, 8, 22.5), line({-290, 184}, {-290, 262}), line({298, 200}, {298, 262}),
                    circle(-290, 110, 24), circle(298, 128, 24), curve({-8, -222}, {-20, -252}, {-52, -258}),
                    curve({28, -222}, {40, -252}, {72, -258}), dot(-56, -258, 9), dot(76, -258, 9),
                    dot(-6, -190, 6), dot(26, -190, 6), arc(axis, -182, 22, 30, 150)})};
}

PaintPicture tropicalFish() {
  // A ribbon of seaweed, swaying as it rises.
  std::vector<Point> weed;
  // The left edge climbs from y 268 to -60 in eight steps of 41, giving nine points.
  for (double y = 268; y >= -60; y -= 41) weed.push_back({-318 + 22 * std::sin(y / 45), y});
  weed.push_back({-282 + 22 * std::sin(-100 / 45.0), -100});
  // The right edge comes down through the same heights, so both edges sway alike and the ribbon
  // stays 72 wide. A step changed in one loop alone would break that.
  for (double y = -60; y <= 268; y += 41) weed.push_back({-246 + 22 * std::sin(y / 45), y});
  // The fish swims to the right: a round body with two stripes, its head beyond the gill.
  const double cx = 40, cy = -40, rx = 180, ry = 115;
  // The body and its three bands share the four values above and move together; fins, tail and eye
  // are fixed numbers. The tail comes before the body, which hides the seam: the tail ends at x
  // -110, and the body starts at 40 - 180 = -140.
  return {"tropical-fish",
          {paper(), ground(185, 165, 200), smooth(weed), smooth(mirrored(weed, 0)), oval(-150, 232, 78, 36),
           segment(-10, 266, 58, 180, 360), oval(95, 240, 44, 30), star(212, 214, 76, 44), circle(262, -128, 34),
           circle(238, -222, 36), circle(318, -190, 30),
           smooth({{-110, -50}, {-215, -150}, {-285, -140}, {-238, -40}, {-285, 62}, {-215, 70}, {-110, -20}}),
           smooth({{-70, -120}, {-35, -212}, {70, -236}, {150, -196}, {130, -120}}),
           smooth({{-5, 50}, {20, 130}, {90, 136}, {110, 50}}), oval(cx, cy, rx, ry),
           band(cx, cy, rx, ry, -95, -40, -18), band(cx, cy, rx, ry, 10, 66, -18),
           band(cx, cy, rx, ry, 128, 400, -26), smooth({{78, -14}, {20, -6}, {-42, 48}, {-12, 80}, {74, 40}}),
           circle(164, -70, 38)},
          together({dot(180, -70, 12), curve({196, -8}, {206, 6}, {220, -4}), line({-170, -80}, {-235, -128}),
                    line({-170, 0}, {-235, 48}), line({10, -170}, {25, -205}), line({70, -175}, {85, -215}),
                    arc(262, -128, 20, 200, 260), arc(238, -222, 22, 200, 260), line({-10, 262}, {-44, 220}),
                    line({-10, 262}, {-10, 212}), line({-10, 262}, {24, 220})})};
}

PaintPicture house() {
  // The chimney comes before the roof, which hides its foot: it ends at y -60, while the roof's
  // slope is already at about -77 by x 120. The window bars are fitted by hand: a pane 76 wide
  // from -150 has its upright at -112.
  return {"house",
          {paper(), ground(45, 0, 80), ground(150, 120, 150), circle(-285, -198, 44), cloud(-85, -220, 140),
           cloud(185, -226, 110), rect(220, 30, 72, 160),
           bubbles({{255, -45, 70}, {200, 0, 52}, {310, 0, 50}, {255, 30, 55}}), rect(50, -200, 70, 140),
           rect(-170, -45, 300, 235), polygon({{-205, -40}, {-20, -190}, {165, -40}}),
           roundRect(-62, 68, 82, 122, 26), rect(-150, 10, 76, 76), rect(42, 10, 76, 76), circle(-20, -92, 36),
           polygon({{-60, 190}, {18, 190}, {70, 272}, {-110, 272}}),
           bubbles({{-300, 200, 45}, {-245, 180, 52}, {-205, 205, 40}}), bubbles({{318, 215, 44}, {270, 228, 40}}),
           circle(215, -55, 34), circle(292, -20, 34)},
          together({rays(-285, -198, 56, 70, 8), dot(8, 132, 6), line({-112, 10}, {-112, 86}),
                    line({-150, 48}, {-74, 48}), line({80, 10}, {80, 86}), line({42, 48}, {118, 48}),
                    arc(-20, -92, 22, 200, 260), line({-300, 140}, {-290, 122}),
                    line({-270, 142}, {-268, 124}), line({180, 140}, {172, 122}), line({330, 150}, {336, 130})})};
}

PaintPicture cat() {
  // Ears, eyes and paws are paired by hand about x 0, so a change belongs on both sides. The
  // pupils are not mirrored: both sit 12 to the right of their eye's centre, at -36 for -48 and at
  // 60 for 48, so the cat glances to one side.
  return {"cat-face",
          {paper(), ground(170, 170, 170), oval(0, 228, 250, 40), rect(-340, -250, 75, 130), rect(-265, -250, 75, 130),
           circle(275, -190, 56), oval(-170, 226, 52, 36), polygon({{190, 182}, {340, 182}, {312, 258}, {218, 258}}),
           circle(-262, 150, 64),
           smooth({{110, 185}, {210, 140}, {262, 50}, {240, -30}, {178, -42}, {185, 30}, {158, 100}, {95, 130}}),
           oval(0, 92, 150, 122), oval(0, 112, 82, 82), oval(-62, 205, 52, 36), oval(62, 205, 52, 36),
           polygon({{-140, -110}, {-132, -268}, {-15, -195}}), polygon({{140, -110}, {132, -268}, {15, -195}}),
           circle(0, -95, 120), oval(-48, -122, 40, 46), oval(48, -122, 40, 46), oval(0, -36, 78, 46)},
          together({dot(-36, -102, 12), dot(60, -102, 12), dot(0, -62, 12), arc(-216, 214, 14, 150, 300),
                    curve({-122, 232}, {-96, 250}, {-86, 226}), dot(-196, 218, 5), curve({0, -52}, {-20, -22}, {-38, -30}),
                    curve({0, -52}, {20, -22}, {38, -30}), line({275, -190}, {275, -222}), line({275, -190}, {298, -178}), line({-70, -40}, {-150, -55}), line({-70, -28}, {-150, -22}),
                    line({70, -40}, {150, -55}), line({70, -28}, {150, -22}), line({-118, -140}, {-112, -225}),
                    line({118, -140}, {112, -225}), arc(-262, 150, 40, 200, 300), arc(-262, 150, 40, 20, 120),
                    line({190, 200}, {340, 200}), line({-62, 196}, {-62, 225}), line({62, 196}, {62, 225})})};
}

PaintPicture sun() {
  constexpr double kPi = 3.14159265358979;
  const Point centre{0, -22};
  // Three regions here, seven rays and ten more below make up the twenty.
  std::vector<Outline> regions = {paper(), cloud(-262, -215, 150), cloud(262, -215, 150)};
  for (int k = 0; k < 8; ++k) {
    if (k == 4) continue;  // the ray straight down would stand behind the hills
    // Angles start straight up and go round by 45 degrees; across is a quarter turn further, along
    // the ray's base. For k = 0 the tip is (0, -254) and the base runs from (52, -130) to (-52,
    // -130).
    double a = (-90 + k * 45) * kPi / 180, across = a + kPi / 2;
    // The middle of the base is 108 from the centre, under the disc of radius 118 added later, so
    // the ray meets the disc without a gap.
    Point base{centre.x + 108 * std::cos(a), centre.y + 108 * std::sin(a)};
    regions.push_back(polygon({{base.x + 52 * std::cos(across), base.y + 52 * std::sin(across)},
                               {centre.x + 232 * std::cos(a), centre.y + 232 * std::sin(a)},
                               {base.x - 52 * std::cos(across), base.y - 52 * std::sin(across)}}));
  }
  for (auto& r : std::vector<Outline>{circle(centre.x, centre.y, 118), circle(-74, 26, 34), circle(74, 26, 34),
                                      circle(-44, -58, 38), circle(44, -58, 38), ground(120, 100, 170),
                                      ground(205, 150, 140), rect(232, 100, 72, 110),
                                      bubbles({{268, 50, 62}, {222, 88, 44}, {316, 88, 44}}),
                                      bubbles({{-280, 192, 46}, {-232, 206, 40}})}) {
    regions.push_back(r);
  }
  PaintPicture picture{"sun", {}, together({dot(-40, -38, 12), dot(48, -38, 12), arc(0, 6, 40, 25, 155)})};
  // Copying does not resize its target, so the vector may hold no more outlines than
  // picture.regions has room for.
  std::copy(regions.begin(), regions.end(), picture.regions.begin());
  return picture;
}

PaintPicture tulip() {
  const std::vector<Point> leaf = {{-8, 20}, {-90, 0}, {-160, -95}, {-64, -76}, {-8, -30}};
  // The four panes tile the window without gaps: -340 + 90 = -250 and -250 + 85 = -165. The side
  // petals use the same five points, written out twice, so an edit belongs in both lists.
  return {"tulip",
          {paper(), ground(190, 190, 190), rect(-340, -250, 90, 85), rect(-250, -250, 90, 85), rect(-340, -165, 90, 85),
           rect(-250, -165, 90, 85), rect(-310, 110, 100, 90), rect(180, 128, 165, 72), rect(200, 56, 130, 72),
           smooth(leaf), smooth(mirrored(leaf, 0)), polygon({{-108, 70}, {108, 70}, {82, 222}, {-82, 222}}),
           rect(-128, 10, 256, 70), circle(0, 148, 40),
           smooth({{-52, -140}, {0, -262}, {52, -140}, {0, -112}}),
           smooth({{-104, -236}, {-112, -160}, {-62, -108}, {0, -110}, {-34, -168}}),
           smooth(mirrored({{-104, -236}, {-112, -160}, {-62, -108}, {0, -110}, {-34, -168}}, 0)),
           oval(245, -150, 62, 40), circle(212, -210, 36), circle(278, -210, 36)},
          together({line({225, -188}, {225, -112}), line({262, -190}, {262, -110}), dot(298, -158, 6),
                    curve({-210, 135}, {-170, 155}, {-210, 175}), line({200, 116}, {330, 116}),
                    line({180, 188}, {345, 188}), [](engine::Graphics& g) {
                      // The stem belongs to the details, so it is no region to colour. It ends at
                      // y 12, just past the pot rim's top edge at 10.
                      g.lineStyle(12, 0x1A1A1A);
                      g.moveTo(0, -112);
                      g.lineTo(0, 12);
                    }})};
}

PaintPicture elephant() {
  // The elephant faces left: a round body on four legs, the far ones a little higher, a big
  // ear on its head and a trunk that curls up at its tip.
  const std::vector<Point> body = {{-110, -55}, {0, -100}, {150, -95}, {228, -20}, {212, 80},
                                   {150, 122}, {0, 126}, {-105, 100}};
  // Order does the joining: the body covers the tops of the legs, and the head hides the trunk's
  // start, which lies 36 from its centre and inside its radius of 82. The last region lays a half
  // over the ball with the same centre and radius, so the ball itself keeps only the other half.
  return {"elephant",
          {paper(), ground(60, 30, 100), ground(195, 180, 195), circle(285, -205, 44), cloud(-250, -215, 140),
           cloud(20, -228, 120), rect(282, 10, 56, 180), bubbles({{300, -50, 62}, {250, -20, 40}}),
           bubbles({{-322, 236, 34}, {-296, 248, 24}}), oval(-190, 238, 52, 32), roundRect(-30, 60, 58, 146, 24),
           roundRect(156, 60, 58, 146, 24), roundRect(-98, 70, 60, 150, 24), roundRect(86, 70, 60, 150, 24),
           smooth(body), tube({-180, -20}, {-250, 20}, {-250, 190}, {-312, 150}, 74, 50), circle(-150, -40, 82),
           smooth({{-118, -120}, {-40, -132}, {-2, -50}, {-38, 48}, {-112, 30}, {-96, -40}}), circle(276, 210, 58),
           segment(276, 210, 58, 180, 360)},
          together({dot(-178, -62, 10), arc(-168, -20, 22, 40, 120), curve({-92, -90}, {-50, -80}, {-48, -30}),
                    arc(-68, 220, 12, 200, 340), arc(-44, 220, 12, 200, 340), arc(116, 220, 12, 200, 340),
                    arc(92, 220, 12, 200, 340), curve({222, 10}, {250, 30}, {246, 70}), dot(246, 74, 9),
                    line({-262, 110}, {-226, 106}), line({-262, 150}, {-228, 152})})};
}

PaintPicture owl() {
  const std::vector<Point> wing = {{-118, -20}, {-176, 60}, {-160, 150}, {-110, 172}, {-92, 60}};
  // The feet come after the branch and the body, so the owl perches in front of the branch. Only
  // the wings are mirrored by code; tufts, eyes and feet are paired by hand about x 0.
  return {"owl",
          {paper(), circle(-272, -190, 58), cloud(-262, -60, 140), star(252, -200, 64, 40), star(290, -40, 62, 40),
           star(-292, 86, 62, 40), polygon({{-365, 190}, {365, 170}, {365, 248}, {-365, 262}}),
           oval(-250, 162, 62, 36, -25), oval(260, 150, 62, 36, 25),
           polygon({{-138, -70}, {-126, -222}, {-30, -130}}), polygon({{138, -70}, {126, -222}, {30, -130}}),
           oval(0, 30, 150, 175), cloud(0, -228, 100), smooth(wing), smooth(mirrored(wing, 0)),
           circle(-56, -66, 58), circle(56, -66, 58), oval(-50, 200, 46, 34), oval(50, 200, 46, 34),
           cloud(270, 62, 120)},
          together({dot(-50, -64, 24), dot(50, -64, 24), dot(-42, -72, 6), polygon({{-20, -14}, {20, -14}, {0, 24}}),
                    arc(-30, 70, 22, 20, 160), arc(30, 70, 22, 20, 160), arc(0, 115, 22, 20, 160),
                    arc(-30, 150, 22, 20, 160), arc(30, 150, 22, 20, 160), line({-138, 80}, {-120, 130}),
                    line({138, 80}, {120, 130})})};
}
}  // namespace

std::span<const PaintPicture> paintPictures() {
  // Nothing changes the vector after it is built, so the span and the references pictureOf returns
  // stay valid. Pages look pictures up by item name: the order here does not matter to them, but a
  // name that differs from the chooser's makes pictureOf throw.
  static const std::vector<PaintPicture> pictures = {butterfly(), tropicalFish(), house(), cat(),
                                                         sun(),       tulip(),        elephant(), owl()};
  return pictures;
}

}  // namespace games::paint
