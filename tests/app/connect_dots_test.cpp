/*
 * Checks where navigation::dotLabelSpot puts the number of each dot in a closed outline. The
 * shapes include inward corners, and each is also run in reverse. Every spot is then measured
 * against its own dot, the outline and all the other dots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "navigation/connect_dots.h"

namespace {

using engine::Point;

// Even-odd rule: a ray to the right flips the answer at each edge it crosses. For the kite and (0,
// 0) only the edge at x = 0.61 counts, so the point is inside.
bool inside(const std::vector<Point>& outline, Point p) {
  bool in = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Point a = outline[i], b = outline[j];
    // A level edge fails the first test, so the division never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

struct Outline {
  std::string name;
  std::vector<Point> dots;
};

// A number that stands nearer another dot, or inside the picture, is counted wrong by the child:
// each one stands at its own dot, outside the outline, whichever way the outline runs.
TEST(ConnectDotsNumbers, EachStandsOutsideBesideItsOwnDot) {
  std::vector<Outline> outlines = {
      {"house with eaves",
       {{-0.62, 0.95}, {0.62, 0.95}, {0.62, -0.05}, {1.0, -0.05}, {0, -0.95}, {-1.0, -0.05}, {-0.62, -0.05}}},
      {"heart",
       {{0, -0.45}, {0.35, -0.85}, {0.8, -0.75}, {1.0, -0.3}, {0.75, 0.25}, {0, 0.95}, {-0.75, 0.25},
        {-1.0, -0.3}, {-0.8, -0.75}, {-0.35, -0.85}}},
      {"kite", {{0, -1.0}, {0.7, -0.15}, {0, 1.0}, {-0.7, -0.15}}},
  };
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    // Tips at radius 1 alternate with notches at 0.45, 36 degrees apart.
    double a = -M_PI / 2 + M_PI * i / 5, r = i % 2 == 0 ? 1.0 : 0.45;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  outlines.push_back({"star", star});
  // The count is fixed before the loop appends, or it would never end.
  for (size_t n = outlines.size(), k = 0; k < n; ++k) {
    Outline reversed = outlines[k];
    std::reverse(reversed.dots.begin(), reversed.dots.end());
    reversed.name += ", the other way round";
    outlines.push_back(reversed);
  }

  // The closest dots, at the eaves, are 0.38 apart, under twice this distance, so a badly placed
  // number could stand nearer the neighbour.
  const double away = 0.22;
  for (const auto& outline : outlines) {
    for (size_t i = 0; i < outline.dots.size(); ++i) {
      Point label = navigation::dotLabelSpot(outline.dots, i, away);
      Point own = outline.dots[i];
      EXPECT_NEAR(std::hypot(label.x - own.x, label.y - own.y), away, 1e-9) << outline.name << " dot " << i + 1;
      EXPECT_FALSE(inside(outline.dots, label)) << outline.name << " dot " << i + 1;
      for (size_t j = 0; j < outline.dots.size(); ++j) {
        if (j == i) continue;
        Point other = outline.dots[j];
        EXPECT_GT(std::hypot(label.x - other.x, label.y - other.y), away)
            << outline.name << ": the number of dot " << i + 1 << " stands nearer dot " << j + 1;
      }
    }
  }
}

}  // namespace
