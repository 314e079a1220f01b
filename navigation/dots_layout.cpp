/*
 * Turns a table of unit-sized outlines into playable connect-the-dots pictures on the root
 * timeline. For each row, placeConnectDots adds the animated clip, its start button and, unless
 * the picture stands on the chooser itself, a chooser button that jumps to it. dotsTimeline draws
 * the layers, taking its frame numbers from ConnectDots so that each growing line ends on the
 * frame where the clip stops. The clip gets the same scaled corners that the timeline draws, so a
 * finger is measured against the dots the child sees. The factories keep references into static
 * tables, which therefore must not become locals.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "navigation/connect_dots.h"
#include "navigation/jump_buttons.h"
#include "navigation/navigation.h"

namespace navigation {

namespace {

using app::SceneId;
using engine::Point;

// A picture to join: its dots in order (the last joins back to the first), in units of
// `radius` around its centre, and the colour it shows when it is done.
struct DotsPicture {
  // Points at the static row that names both the root clip and the start button's class.
  const DotsStart* start;
  std::string_view className;
  int frame;  // of the connect-the-dots scene
  Point centre;
  double radius;
  uint32_t colour;
  std::vector<Point> dots;
  // In the root's coordinates, like `centre`; the dots alone are in units of `radius`.
  Point startAt;
};

// Ten points, 36 degrees apart, alternate between radius 1 and 0.45. The angle starts at -90
// degrees because y grows downwards: i = 0 gives (0, -1), the top tip, and i = 1 gives about
// (0.26, -0.36), the notch to its right.
std::vector<Point> star() {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
    double r = i % 2 == 0 ? 1.0 : 0.45;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

// Built on first use and shared by reference. The four item pictures stand in item order with the
// kite after them, so a row's index also sets its chooser button's depth, colour and place.
const std::vector<DotsPicture>& pictures() {
  static const std::vector<DotsPicture> table = {
      {&kDotsStarts[0], "Dots_star", app::itemFrame(SceneId::Dots, 0), {620, 360}, 220, 0xFDD835, star(), {1110, 560}},
      {&kDotsStarts[1],
       "Dots_house",
       app::itemFrame(SceneId::Dots, 1),
       {620, 360},
       220,
       0xFF8A65,
       {{-0.62, 0.95}, {0.62, 0.95}, {0.62, -0.05}, {1.0, -0.05}, {0, -0.95}, {-1.0, -0.05}, {-0.62, -0.05}},
       {1110, 560}},
      {&kDotsStarts[2],
       "Dots_fish",
       app::itemFrame(SceneId::Dots, 2),
       {620, 360},
       220,
       0x4FC3F7,
       {{1.0, 0},
        {0.55, -0.5},
        {0, -0.6},
        {-0.45, -0.3},
        {-1.0, -0.6},
        {-0.75, 0},
        {-1.0, 0.6},
        {-0.45, 0.3},
        {0, 0.6},
        {0.55, 0.5}},
       {1110, 560}},
      {&kDotsStarts[3],
       "Dots_heart",
       app::itemFrame(SceneId::Dots, 3),
       {620, 360},
       220,
       0xF06292,
       {{0, -0.45},
        {0.35, -0.85},
        {0.8, -0.75},
        {1.0, -0.3},
        {0.75, 0.25},
        {0, 0.95},
        {-0.75, 0.25},
        {-1.0, -0.3},
        {-0.8, -0.75},
        {-0.35, -0.85}},
       {1110, 560}},
      // The chooser's own small one: a kite of four dots to warm up on.
      {&kDotsStarts[4],
       "Dots_kite",
       app::chooserFrame(SceneId::Dots),
       {540, 200},
       90,
       0xFFB74D,
       {{0, -1.0}, {0.7, -0.15}, {0, 1.0}, {-0.7, -0.15}},
       {720, 210}},
  };
  return table;
}

// Where the dots stand in the clip's own units.
std::vector<Point> cornersOf(const DotsPicture& p) {
  std::vector<Point> corners;
  for (Point d : p.dots) corners.push_back({d.x * p.radius, d.y * p.radius});
  return corners;
}

// An outline of n dots needs n lines, since the last one closes it. The kite has 4: its lines are
// complete on frames 7, 13, 19 and 25, the reveal starts on 26 and the timeline ends on 43.
std::shared_ptr<const engine::Timeline> dotsTimeline(const DotsPicture& p) {
  int lines = int(p.dots.size());
  engine::TimelineBuilder b = ConnectDots::frames(lines);
  int total = ConnectDots::totalFrames(lines);
  // Dots scale with the picture but stay big enough to see: radius 220 gives 15.4, while radius 90
  // would give 6.3 and gets 10.
  double dotSize = std::max(10.0, p.radius * 0.07);

  std::vector<Point> corners = cornersOf(p);

  // A sheet of paper to draw on.
  b.place(0, "", 1, total, art::group([r = p.radius](engine::Container& c) {
            auto& g = c.graphics();
            double half = r * 1.3;
            g.beginFill(art::darker(art::kPaper, 0.08));
            // The darker sheet lies 8 units lower, so that it shows as a shadow below the paper.
            g.drawRoundRect(-half, -half + 8, half * 2, half * 2, r * 0.2);
            g.endFill();
            g.beginFill(art::kPaper);
            g.drawRoundRect(-half, -half, half * 2, half * 2, r * 0.2);
            g.endFill();
          }));

  // The picture in colour, fading in once the last line is drawn.
  engine::Placement fill{1,
                         "",
                         ConnectDots::revealStart(lines),
                         total,
                         art::group([corners, colour = p.colour](engine::Container& c) {
                           auto& g = c.graphics();
                           g.lineStyle(8, art::darker(colour, 0.35));
                           g.beginFill(colour);
                           g.drawPolygon(corners);
                           g.endFill();
                         }),
                         {},
                         {}};
  // n counts from 0 on the placement's first frame, so the opacity goes from 1/8 to full on the
  // eighth frame, well inside the 18 frames of the reveal.
  fill.motion = [](int n) { return engine::Transform{0, 0, 1, 1, 0, std::min(1.0, (n + 1) / 8.0)}; };
  b.place(fill);

  // One line per step, growing from its dot to the next.
  for (int k = 0; k < lines; ++k) {
    Point from = corners[k];
    // The modulo leads the last line back to the first dot.
    Point to = corners[(k + 1) % lines];
    double length = std::hypot(to.x - from.x, to.y - from.y);
    double angle = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    engine::Placement line{2,
                           "",
                           ConnectDots::lineDone(k) + 1,
                           total,
                           art::group([length](engine::Container& c) {
                             auto& g = c.graphics();
                             g.lineStyle(9, art::kInk);
                             g.moveTo(0, 0);
                             g.lineTo(length, 0);
                           }),
                           {},
                           {}};
    line.motion = [from, angle](int n) {
      // With n + 1 the line is at full length at n = 5, which is the frame the clip stops on. With
      // n alone it would rest one sixth short of its dot.
      double grown = std::min(1.0, (n + 1.0) / ConnectDots::kLineFrames);
      return engine::Transform{from.x, from.y, grown, 1, angle, 1};
    };
    b.place(line);
  }

  // The numbered dots, on top; the first one green, so the child sees where to begin.
  b.place(3, "", 1, total, art::group([corners, dotSize](engine::Container& c) {
            auto& g = c.graphics();
            for (size_t i = 0; i < corners.size(); ++i) {
              g.beginFill(i == 0 ? 0x43A047 : art::kInk);
              g.drawCircle(corners[i].x, corners[i].y, dotSize);
              // The distance grows with the dot, as the lettering does: a dot of 15.4 has its
              // number about 49 units away, in text of about 52.
              Point label = dotLabelSpot(corners, i, dotSize * 3.2);
              c.addChild(art::text(std::to_string(i + 1), dotSize * 3.4, art::kInk, label.x, label.y));
            }
            g.endFill();
          }));

  // A burst of sparkles with the cheer.
  engine::Placement sparkles{4,
                             "",
                             ConnectDots::revealStart(lines),
                             total,
                             art::group([r = p.radius](engine::Container& c) {
                               c.addChild(art::picture("sparkles", r * 0.8, r * 0.9, -r * 0.8));
                               c.addChild(art::picture("sparkles", r * 0.6, -r * 0.95, r * 0.7));
                             }),
                             {},
                             {}};
  sparkles.motion = [](int n) {
    // The sparkles grow from 0.3 to full size at n = 7. The scaling is about the clip's centre, so
    // they also spread outwards.
    double s = std::min(1.0, 0.3 + n * 0.1);
    return engine::Transform{0, 0, s, s, 0, 1};
  };
  b.place(sparkles);
  return b.build();
}

std::shared_ptr<const engine::Timeline> startLook(double size) {
  art::Face face;
  face.round = true;
  face.width = face.height = size;
  face.colour = 0x66BB6A;
  face.drawing = [](engine::Graphics& g, double s) {
    g.beginFill(art::kPaper);
    g.drawPolygon({{-s * 0.26, -s * 0.36}, {s * 0.4, 0}, {-s * 0.26, s * 0.36}});
    g.endFill();
  };
  return buttonLook(art::button(face));
}

// The chooser's buttons show their picture as a small drawing of dots.
art::Face itemFace(const DotsPicture& p, int index) {
  art::Face face;
  face.width = face.height = 200;
  face.colour = art::tileColour(index + 4);
  // The outline is copied into the drawing, so the face can be used apart from the table row it
  // came from.
  face.drawing = [dots = p.dots, colour = p.colour](engine::Graphics& g, double s) {
    std::vector<Point> corners;
    // Unit outlines reach 1 at most, so 0.45 keeps the dots within 90 percent of s.
    for (Point d : dots) corners.push_back({d.x * s * 0.45, d.y * s * 0.45});
    g.lineStyle(5, art::darker(colour, 0.4));
    g.beginFill(colour);
    g.drawPolygon(corners);
    g.endFill();
    g.noStroke();
    g.beginFill(art::kInk);
    for (Point c : corners) g.drawCircle(c.x, c.y, 6);
    g.endFill();
  };
  return face;
}

}  // namespace

// Adds the directions to both neighbours and reverses the sum to point out of the corner. The
// kite's top dot (0, -90) has neighbours down to the left and right, so with `away` 32 its number
// stands at (0, -122). Needs i below dots.size(), hence a list that is not empty.
Point dotLabelSpot(const std::vector<Point>& dots, size_t i, double away) {
  size_t n = dots.size();
  // Adding n before subtracting 1 keeps the unsigned index from wrapping when i is 0.
  Point at = dots[i], before = dots[(i + n - 1) % n], after = dots[(i + 1) % n];
  auto unit = [](Point from, Point to) {
    // The floor avoids a division by zero where two neighbouring dots coincide; the direction is
    // then zero.
    double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 1e-9);
    return Point{(to.x - from.x) / length, (to.y - from.y) / length};
  };
  Point toBefore = unit(at, before), toAfter = unit(at, after);
  Point out{-(toBefore.x + toAfter.x), -(toBefore.y + toAfter.y)};
  double turn = (at.x - before.x) * (after.y - at.y) - (at.y - before.y) * (after.x - at.x);
  double area = 0;
  // Twice the signed area; its sign tells which way round the outline runs, so dots may be listed
  // in either direction. At the house's third dot, under the eaves, the reversed sum points up and
  // left into the house. `turn` is positive there and the area negative, so it is flipped to point
  // down and right.
  for (size_t k = 0; k < n; ++k) area += dots[k].x * dots[(k + 1) % n].y - dots[(k + 1) % n].x * dots[k].y;
  // At a corner that turns against the outline's own direction the bisector points inside.
  if (turn * area < 0) out = {-out.x, -out.y};
  double length = std::hypot(out.x, out.y);
  // Along a straight run, or where it folds back, the way out is away from the middle.
  if (length < 1e-6 || std::abs(turn) < 1e-9) out = at, length = std::max(std::hypot(at.x, at.y), 1.0);
  return {at.x + out.x / length * away, at.y + out.y / length * away};
}

// An index outside the table throws std::out_of_range; a negative k becomes a huge size_t and
// throws as well.
art::Face dotsPictureFace(int k) { return itemFace(pictures().at(size_t(k)), k); }

void placeConnectDots(engine::TimelineBuilder& root) {
  const auto& all = pictures();
  const int chooser = app::chooserFrame(SceneId::Dots);
  for (size_t i = 0; i < all.size(); ++i) {
    const DotsPicture& p = all[i];
    // The table holds frames of the scene, while the root's timeline needs absolute ones.
    int frame = app::at(root, SceneId::Dots, p.frame);
    p.start->clip.place(root, frame, frame,
                        [&p, corners = cornersOf(p), timeline = dotsTimeline(p)] {
                          // Corners and timeline are made once during layout and shared by each
                          // clip made here; `p` is a row of the static table, so the reference
                          // stays valid.
                          return std::make_shared<ConnectDots>(std::string(p.className), corners, timeline);
                        },
                        {p.centre.x, p.centre.y});
    const DotsStart& start = *p.start;
    root.place(kStartDepth, "", frame, frame,
               [&start, look = startLook(p.frame == chooser ? 120 : 150)] {
                 return std::make_shared<DotsStartButton>(start, look);
               },
               {p.startAt.x, p.startAt.y});
    // The kite is played on the chooser itself, so it gets no jump button. The others stand at x =
    // 265, 515, 765 and 1015.
    if (p.frame != chooser) {
      const int at = app::at(root, SceneId::Dots, chooser);
      placeJump(root, kTileDepth + int(i), at, at, SceneId::Dots, p.frame, itemFace(p, int(i)),
                {265.0 + 250 * i, 500});
    }
  }
}

}  // namespace navigation
