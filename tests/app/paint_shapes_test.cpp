// The outlines the colouring pages are drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/graphics.h"
#include "games/paint/paint_shapes.h"

namespace {

using engine::Point;
namespace shapes = games::paint::shapes;

std::vector<Point> pointsOf(const games::paint::Outline& outline) {
  engine::Graphics g;
  g.beginFill(0xFFFFFF);
  outline(g);
  g.endFill();
  std::vector<Point> points;
  for (const auto& path : g.paths()) {
    for (const auto& c : path.commands) {
      if (c.kind == engine::PathCommand::Kind::Move || c.kind == engine::PathCommand::Kind::Line) points.push_back(c.p1);
    }
  }
  return points;
}

// Each petal's tip stands on the flower's edge, at its radius. A tip lies on its petal's circle
// exactly, so the last bit of a sine (which another processor's library may round the other
// way) must not decide whether the edge passes through it or a step inside it.
TEST(PaintShapes, EveryPetalReachesTheFlowersRadius) {
  struct Flower {
    double cx, cy, r;
    int petals;
  };
  // The pages' flowers, and others of every petal count the pictures could use.
  for (const Flower& f : {Flower{-290, 110, 74, 6}, Flower{298, 128, 72, 5}, Flower{0, 0, 50, 5}, Flower{12.5, -40, 60, 6},
                          Flower{100, 100, 90, 8}, Flower{-75, 33, 33, 4}}) {
    const std::vector<Point> points = pointsOf(shapes::flower(f.cx, f.cy, f.r, f.petals));
    for (int i = 0; i < f.petals; ++i) {
      const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / f.petals;
      const Point tip{f.cx + f.r * std::cos(a), f.cy + f.r * std::sin(a)};
      double nearest = INFINITY;
      for (const Point& p : points) nearest = std::min(nearest, std::hypot(p.x - tip.x, p.y - tip.y));
      EXPECT_LT(nearest, 1e-6) << "petal " << i << " of the flower of " << f.petals << " petals at (" << f.cx
                               << ", " << f.cy << ") reaching " << f.r;
    }
  }
}

}  // namespace
