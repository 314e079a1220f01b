#include "games/paint/paint_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "games/paint/paint_shapes.h"

namespace games::paint {

namespace {

using namespace shapes;

Outline paper() { return rect(-kPaperWidth / 2, -kPaperHeight / 2, kPaperWidth, kPaperHeight); }

PaintPicture butterfly() {
  const std::vector<Point> upperWing = {{0, -115}, {-50, -190}, {-140, -228}, {-215, -200},
                                        {-228, -120}, {-175, -50}, {-70, -30}, {-8, -55}};
  const std::vector<Point> lowerWing = {{-8, -30}, {-85, -25}, {-170, 15}, {-190, 85},
                                        {-140, 135}, {-65, 120}, {-12, 50}};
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
  for (double y = 268; y >= -60; y -= 41) weed.push_back({-318 + 22 * std::sin(y / 45), y});
  weed.push_back({-282 + 22 * std::sin(-100 / 45.0), -100});
  for (double y = -60; y <= 268; y += 41) weed.push_back({-246 + 22 * std::sin(y / 45), y});
  return {"tropical-fish",
          {paper(), ground(185, 150, 200), smooth(weed), smooth(mirrored(weed, 0)), oval(-170, 228, 80, 40),
           star(215, 212, 80, 46), circle(-190, -212, 42), circle(-282, -150, 36), circle(296, -112, 36),
           smooth({{-120, -10}, {-240, -120}, {-278, -70}, {-250, -10}, {-278, 50}, {-240, 100}}),
           smooth({{-50, -112}, {0, -192}, {100, -200}, {150, -118}}),
           smooth({{-40, 90}, {10, 205}, {130, 205}, {140, 90}}), oval(40, -10, 190, 130),
           smooth({{-68, -104}, {-28, -5}, {-68, 98}, {-112, -5}}), smooth({{82, -116}, {128, -5}, {82, 112}, {38, -5}}),
           circle(165, -42, 36), oval(-2, 40, 44, 34, -25), smooth({{200, -205}, {255, -240}, {300, -212},
                                                                     {362, -250}, {362, -150}, {300, -192}, {255, -165}}),
           oval(-25, 235, 70, 34), circle(135, -235, 34)},
          together({dot(172, -44, 13), arc(222, 12, 20, 150, 220), curve({-175, -10}, {-215, -60}, {-238, -80}),
                    curve({-175, -10}, {-215, 40}, {-238, 60}), arc(-200, -222, 22, 200, 260),
                    arc(-290, -158, 18, 200, 260), dot(235, -210, 6), line({-30, 110}, {40, 150}),
                    line({0, 190}, {60, 175})})};
}

PaintPicture house() {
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
  std::vector<Outline> regions = {paper(), cloud(-262, -215, 150), cloud(262, -215, 150)};
  for (int k = 0; k < 8; ++k) {
    if (k == 4) continue;  // the ray straight down would stand behind the hills
    double a = (-90 + k * 45) * kPi / 180, across = a + kPi / 2;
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
  std::copy(regions.begin(), regions.end(), picture.regions.begin());
  return picture;
}

PaintPicture tulip() {
  const std::vector<Point> leaf = {{-8, 20}, {-90, 0}, {-160, -95}, {-64, -76}, {-8, -30}};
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
                      g.lineStyle(12, 0x1A1A1A);
                      g.moveTo(0, -112);
                      g.lineTo(0, 12);
                    }})};
}

PaintPicture elephant() {
  return {"elephant",
          {paper(), ground(60, 30, 100), ground(150, 130, 150), circle(270, -205, 44), cloud(-250, -215, 140),
           cloud(-10, -228, 120), rect(262, 40, 66, 150), bubbles({{292, -30, 70}, {236, 12, 48}}),
           bubbles({{-322, 236, 34}, {-296, 248, 24}}), oval(-190, 236, 55, 34), rect(50, 95, 70, 145),
           rect(130, 85, 70, 150), rect(-110, 108, 70, 132), rect(-30, 115, 70, 125), oval(45, 40, 170, 105),
           circle(-140, -22, 96), smooth({{-130, -92}, {-58, -104}, {-26, -20}, {-60, 62}, {-124, 42}}),
           smooth({{-200, 10}, {-255, 70}, {-292, 150}, {-266, 214}, {-218, 194}, {-226, 140}, {-170, 60}}),
           circle(272, 200, 66), segment(272, 200, 66, 180, 360)},
          together({dot(-178, -42, 9), arc(-170, -2, 22, 20, 120), curve({-210, 28}, {-240, 40}, {-252, 10}),
                    curve({212, 20}, {246, 0}, {250, 40}), arc(-75, 240, 13, 200, 340), arc(5, 240, 13, 200, 340),
                    arc(85, 240, 13, 200, 340), arc(165, 235, 13, 200, 340), line({-258, 120}, {-226, 116}),
                    line({-270, 160}, {-238, 158})})};
}

PaintPicture owl() {
  const std::vector<Point> wing = {{-118, -20}, {-176, 60}, {-160, 150}, {-110, 172}, {-92, 60}};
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
  static const std::vector<PaintPicture> pictures = {butterfly(), tropicalFish(), house(), cat(),
                                                         sun(),       tulip(),        elephant(), owl()};
  return pictures;
}

}  // namespace games::paint
