/*
 * Turns a few numbers or points into an Outline, a closure that issues its path commands when a
 * picture is drawn. The simple shapes keep their numbers and work the path out at drawing time;
 * the irregular ones trace their edge into points at once and hand them to polygon. Angles grow
 * clockwise because y runs downwards. Fill and line style are left to the caller, except by the
 * ink dot, which brings its own.
 */
#include "games/paint/paint_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace games::paint::shapes {

namespace {

// Length of a cubic's handles, as a share of the radius, that makes one curve pass for a quarter
// of a circle.
constexpr double kKappa = 0.5522847498;
constexpr uint32_t kInk = 0x1A1A1A;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Closed Catmull-Rom spline through the points, as cubic curves.
void smoothThrough(engine::Graphics& g, const std::vector<Point>& p) {
  // Neighbours are taken modulo n so the curve closes on itself; adding n before subtracting keeps
  // the unsigned index from wrapping below zero at i = 0. With fewer than three points nothing is
  // drawn.
  const size_t n = p.size();
  if (n < 3) return;
  g.moveTo(p[0].x, p[0].y);
  for (size_t i = 0; i < n; ++i) {
    const Point &p0 = p[(i + n - 1) % n], &p1 = p[i], &p2 = p[(i + 1) % n], &p3 = p[(i + 2) % n];
    // The tangent at a point is half the step between its two neighbours and a handle is a third
    // of that, hence the sixth. With p0.x = 0, p1.x = 10 and p2.x = 30 the first handle stands at
    // 10 + 30 / 6 = 15.
    g.cubicTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
              p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  g.closePath();
}

}  // namespace

Outline circle(double cx, double cy, double r) {
  return [=](engine::Graphics& g) { g.drawCircle(cx, cy, r); };
}

Outline oval(double cx, double cy, double rx, double ry, double degrees) {
  const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
  // Turns a point of the upright oval, then moves it to the centre. At 90 degrees (rx, 0) lands at
  // (cx, cy + rx), straight below.
  auto at = [=](double x, double y) { return Point{cx + x * c - y * s, cy + x * s + y * c}; };
  return [=](engine::Graphics& g) {
    const double kx = rx * kKappa, ky = ry * kKappa;
    const Point start = at(rx, 0);
    g.moveTo(start.x, start.y);
    // Each row is a quarter of the oval: two handles and an end point. The last row ends where the
    // path began.
    const double arcs[4][6] = {{rx, ky, kx, ry, 0, ry},
                               {-kx, ry, -rx, ky, -rx, 0},
                               {-rx, -ky, -kx, -ry, 0, -ry},
                               {kx, -ry, rx, -ky, rx, 0}};
    for (const auto& a : arcs) {
      Point c1 = at(a[0], a[1]), c2 = at(a[2], a[3]), to = at(a[4], a[5]);
      g.cubicTo(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    }
    g.closePath();
  };
}

Outline rect(double x, double y, double w, double h) {
  return [=](engine::Graphics& g) { g.drawRect(x, y, w, h); };
}

Outline roundRect(double x, double y, double w, double h, double radius) {
  return [=](engine::Graphics& g) { g.drawRoundRect(x, y, w, h, radius); };
}

Outline polygon(std::vector<Point> points) {
  return [points = std::move(points)](engine::Graphics& g) { g.drawPolygon(points); };
}

Outline smooth(std::vector<Point> points) {
  return [points = std::move(points)](engine::Graphics& g) { smoothThrough(g, points); };
}

Outline bubbles(std::vector<Circle> circles) {
  // The mean of the centres, whatever the radii; the rays below start from it.
  Point middle;
  for (const auto& c : circles) {
    middle.x += c.cx / double(circles.size());
    middle.y += c.cy / double(circles.size());
  }
  // A point on a circle's edge counts as inside it, whatever the last bits of the sines and
  // cosines that placed it: the ray towards the centre of a circle that sets the reach (a
  // flower's petal) meets its edge right at the start, and a step inwards there would cut the
  // bump by a quarter of a unit.
  constexpr double kOnTheEdge = 1e-9;
  auto inside = [&](Point p) {
    for (const auto& c : circles) {
      if (std::hypot(p.x - c.cx, p.y - c.cy) <= c.r + kOnTheEdge) return true;
    }
    return false;
  };
  // The farthest any circle extends from the middle, so no ray starts short of the edge.
  double reach = 0;
  for (const auto& c : circles) reach = std::max(reach, std::hypot(c.cx - middle.x, c.cy - middle.y) + c.r);
  std::vector<Point> points;
  constexpr int kRays = 240;
  for (int i = 0; i < kRays; ++i) {
    // Rays stand 1.5 degrees apart and walk inwards in quarter units until they meet a circle, so
    // a point lies at most about a quarter unit inside the true edge. Only the outermost hit
    // counts: hollows hidden from the middle are filled in.
    double a = 2 * std::numbers::pi * i / kRays, r = reach;
    while (r > 0 && !inside({middle.x + r * std::cos(a), middle.y + r * std::sin(a)})) r -= 0.25;
    points.push_back({middle.x + r * std::cos(a), middle.y + r * std::sin(a)});
  }
  return polygon(std::move(points));
}

Outline flower(double cx, double cy, double r, int petals) {
  // The factor 1.05 makes neighbouring petals overlap. For six petals and r = 100 a petal's radius
  // is 100 * 0.5 * 1.05 = 52.5 and its centre lies 47.5 out, so it reaches exactly 100. It takes
  // at least three petals: with two, r - petal is negative.
  const double petal = r * std::sin(std::numbers::pi / petals) * 1.05;
  std::vector<Circle> circles;
  for (int i = 0; i < petals; ++i) {
    double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / petals;
    circles.push_back({cx + (r - petal) * std::cos(a), cy + (r - petal) * std::sin(a), petal});
  }
  // Fills the heart of the flower, out to the petals' centres.
  circles.push_back({cx, cy, r - petal});
  return bubbles(std::move(circles));
}

Outline cloud(double cx, double cy, double w) {
  // A tenth of the width: the outer bumps end 3 + 2 = 5 units either side of cx. The four lower
  // circles all reach down to cy + 2.6 * u, which makes the base level.
  const double u = w / 10;
  return bubbles({{cx - 3 * u, cy + 0.6 * u, 2 * u}, {cx, cy - 0.6 * u, 2.8 * u}, {cx + 3 * u, cy + 0.6 * u, 2 * u},
                  {cx - 1.5 * u, cy + 1.2 * u, 1.4 * u}, {cx + 1.5 * u, cy + 1.2 * u, 1.4 * u}});
}

Outline ground(double left, double middle, double right) {
  return [=](engine::Graphics& g) {
    const double x0 = -kPaperWidth / 2, x1 = kPaperWidth / 2, bottom = kPaperHeight / 2;
    g.moveTo(x0, left);
    // The curve goes three quarters of the way to its handles: with both edges at 100 and `middle`
    // at 140 it passes through 130.
    g.cubicTo(x0 * 0.35, middle, x1 * 0.35, middle, x1, right);
    g.lineTo(x1, bottom);
    g.lineTo(x0, bottom);
    g.closePath();
  };
}

Outline segment(double cx, double cy, double r, double from, double to) {
  std::vector<Point> points;
  // About one step for six degrees, never fewer than four: half a circle gets 30 steps and 31
  // points.
  const int steps = std::max(4, int(std::abs(to - from) / 6));
  for (int i = 0; i <= steps; ++i) {
    double a = radians(from + (to - from) * i / steps);
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(std::move(points));
}

Outline band(double cx, double cy, double rx, double ry, double from, double to, double bend) {
  std::vector<Point> left, right;
  constexpr int kSteps = 72;
  for (int i = 0; i <= kSteps; ++i) {
    // Sine spacing crowds the rows near the top and bottom, where the oval's sides turn fastest.
    const double v = std::sin(std::numbers::pi * (double(i) / kSteps - 0.5));  // -1 at the top
    // The max keeps rounding from putting a negative number under the root. The bend is full at
    // mid-height and fades to nothing at both tips.
    const double half = rx * std::sqrt(std::max(0.0, 1 - v * v)), curve = bend * (1 - v * v);
    // Each side is whichever lies further in, the oval's edge or the bent line. Rows where the two
    // sides cross lie outside the band and are skipped.
    const double l = std::max(cx - half, from + curve), r = std::min(cx + half, to + curve);
    if (l > r) continue;
    left.push_back({l, cy + v * ry});
    right.push_back({r, cy + v * ry});
  }
  // Down the left side and back up the right, so the points form one loop.
  left.insert(left.end(), right.rbegin(), right.rend());
  return polygon(std::move(left));
}

Outline tube(Point from, Point control1, Point control2, Point to, double startWidth, double endWidth) {
  auto at = [&](double t) {
    const double u = 1 - t;
    return Point{u * u * u * from.x + 3 * u * u * t * control1.x + 3 * u * t * t * control2.x + t * t * t * to.x,
                 u * u * u * from.y + 3 * u * u * t * control1.y + 3 * u * t * t * control2.y + t * t * t * to.y};
  };
  constexpr int kSteps = 40;
  std::vector<Point> one, other;
  Point heading;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps;
    // The heading comes from two points just before and after t, held within the curve at its
    // ends. The four given points must not all coincide, as the distance between the two is a
    // divisor.
    const Point a = at(std::max(0.0, t - 0.01)), b = at(std::min(1.0, t + 0.01)), c = at(t);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    heading = {(b.x - a.x) / length, (b.y - a.y) / length};
    const double half = (startWidth + (endWidth - startWidth) * t) / 2;
    one.push_back({c.x - heading.y * half, c.y + heading.x * half});
    other.push_back({c.x + heading.y * half, c.y - heading.x * half});
  }
  // The round end: half a circle from one side to the other, around the far end.
  const double half = endWidth / 2, start = std::atan2(heading.x, -heading.y);
  // Starts at 1 and stops at 11 because both ends of the half circle are already the last points
  // of the two sides. For a heading along +x it runs from 90 degrees down through 0 to -90, over
  // the far side.
  for (int i = 1; i < 12; ++i) {
    const double a = start - std::numbers::pi * i / 12;
    one.push_back({to.x + half * std::cos(a), to.y + half * std::sin(a)});
  }
  one.insert(one.end(), other.rbegin(), other.rend());
  return polygon(std::move(one));
}

Outline star(double cx, double cy, double outer, double inner, double degrees) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Tips and notches alternate every 36 degrees; the -90 points the first tip straight up.
    double r = i % 2 ? inner : outer, a = radians(degrees - 90 + i * 36);
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(std::move(points));
}

std::vector<Point> mirrored(const std::vector<Point>& points, double axis) {
  std::vector<Point> out;
  // Reversed so that the result can follow the original points and close a symmetric loop without
  // crossing it. About axis 10, x = 4 becomes 16.
  for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back({2 * axis - it->x, it->y});
  return out;
}

Outline together(std::vector<Outline> outlines) {
  return [outlines = std::move(outlines)](engine::Graphics& g) {
    for (const auto& o : outlines) o(g);
  };
}

Outline line(Point from, Point to) {
  return [=](engine::Graphics& g) {
    g.moveTo(from.x, from.y);
    g.lineTo(to.x, to.y);
  };
}

Outline curve(Point from, Point control, Point to) {
  return [=](engine::Graphics& g) {
    g.moveTo(from.x, from.y);
    g.curveTo(control.x, control.y, to.x, to.y);
  };
}

Outline arc(double cx, double cy, double r, double from, double to) {
  return [=](engine::Graphics& g) {
    // About one step for ten degrees, at least two: a quarter circle becomes nine short lines,
    // left open.
    const int steps = std::max(2, int(std::abs(to - from) / 10));
    for (int i = 0; i <= steps; ++i) {
      double a = radians(from + (to - from) * i / steps);
      double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      if (i == 0) {
        g.moveTo(x, y);
      } else {
        g.lineTo(x, y);
      }
    }
  };
}

Outline dot(double cx, double cy, double r) {
  return [=](engine::Graphics& g) {
    g.beginFill(kInk);
    g.drawCircle(cx, cy, r);
    g.endFill();
  };
}

Outline rays(double cx, double cy, double from, double to, int count, double turn) {
  return [=](engine::Graphics& g) {
    for (int i = 0; i < count; ++i) {
      // Spreads the rays evenly over the full turn, the first at `turn`: eight rays stand 45
      // degrees apart.
      double a = radians(turn + i * 360.0 / count);
      g.moveTo(cx + from * std::cos(a), cy + from * std::sin(a));
      g.lineTo(cx + to * std::cos(a), cy + to * std::sin(a));
    }
  };
}

}  // namespace games::paint::shapes
