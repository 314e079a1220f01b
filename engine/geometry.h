#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

// Axis-aligned box. A box that holds no point at all unions as the identity; a box around a
// straight line holds points but has no area (`empty`).
struct Rect {
  double left = std::numeric_limits<double>::infinity();
  double top = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double bottom = -std::numeric_limits<double>::infinity();

  static Rect of(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
  bool empty() const { return !(right > left && bottom > top); }
  bool holdsPoints() const { return right >= left && bottom >= top; }
  double width() const { return empty() ? 0 : right - left; }
  double height() const { return empty() ? 0 : bottom - top; }
  bool contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  bool intersects(const Rect& r) const {
    return holdsPoints() && r.holdsPoints() && r.left <= right && left <= r.right && r.top <= bottom && top <= r.bottom;
  }
  void add(Point p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  void add(const Rect& r) {
    if (!r.holdsPoints()) return;
    add(Point{r.left, r.top});
    add(Point{r.right, r.bottom});
  }
  Rect inflated(double by) const {
    if (!holdsPoints()) return *this;
    return {left - by, top - by, right + by, bottom + by};
  }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Matrix then(const Matrix& outer) const {  // this first, then outer
    return {outer.a * a + outer.c * b,   outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,   outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
  }
  // Whether it can be drawn through: finite, and not squashing the plane flat.
  bool drawable() const {
    double det = a * d - b * c;
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty) && std::abs(det) > 1e-12;
  }
  Matrix inverted() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  Rect apply(const Rect& r) const { return r.empty() ? Rect{} : boxOf(r); }
  // The box round a box's corners; unlike apply(), a box around a straight line is kept (a
  // hairline along it is drawn).
  Rect boxOf(const Rect& r) const {
    Rect out;
    if (!r.holdsPoints()) return out;
    out.add(apply(Point{r.left, r.top}));
    out.add(apply(Point{r.right, r.top}));
    out.add(apply(Point{r.left, r.bottom}));
    out.add(apply(Point{r.right, r.bottom}));
    return out;
  }
  // Whether it turns or skews: the box round a turned box holds more than the box turned.
  bool turns() const { return b != 0 || c != 0; }
  // The most it stretches a length, whichever way the length lies.
  double stretch() const {
    double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
  }
};

}  // namespace engine
