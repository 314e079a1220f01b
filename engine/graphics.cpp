/*
 * Records pen calls as runs of commands that share one fill and one stroke, and answers questions
 * of geometry about them. A new style opens a new run, so earlier runs keep the style they were
 * drawn with. Each mutation goes through changed(), which takes a fresh version and tells the
 * owner. The const queries compare that version with the one their cache was made for and rebuild
 * when it differs. Bounds, parts and hit tests work on flattened curves, while the reach through a
 * turning matrix uses control points.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/display_object.h"

namespace engine {

namespace {

// Chords per curve. Their ends lie on the curve, so a polyline cuts slightly inside a bend.
constexpr int kCurveSteps = 16;
// A circle quarter as a cubic: control distance for unit radius.
constexpr double kKappa = 0.5522847498;

// Projects p onto the line through a and b and clamps the foot to the segment. For a (0,0), b
// (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance is 5. A zero-length segment takes
// t = 0 and measures to a.
double distanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

// Even-odd containment over all subpaths, each closed implicitly.
bool insideFill(Point p, const std::vector<std::vector<Point>>& polylines) {
  bool inside = false;
  for (const auto& poly : polylines) {
    size_t n = poly.size();
    if (n < 3) continue;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point& a = poly[i];
      const Point& b = poly[j];
      // Counts edges crossed by a ray from p towards larger x. An edge counts when exactly one end
      // has y greater than p.y, so a vertex at p's own height is not counted twice, and a
      // horizontal edge drops out before the division by its zero height. All subpaths flip the
      // same flag: inside both an outer and an inner square it flips twice and ends false, which
      // makes the hole.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

}  // namespace

std::vector<std::vector<Point>> flatten(const std::vector<PathCommand>& commands) {
  std::vector<std::vector<Point>> out;
  Point pen;
  Point start;
  auto open = [&]() -> std::vector<Point>& {
    // Commands that come before the first Move start from the origin; reachThrough() counts on the
    // same rule.
    if (out.empty()) out.push_back({pen});
    return out.back();
  };
  for (const auto& c : commands) {
    switch (c.kind) {
      case PathCommand::Kind::Move:
        out.push_back({c.p1});
        pen = start = c.p1;
        break;
      case PathCommand::Kind::Line:
        open().push_back(c.p1);
        pen = c.p1;
        break;
      case PathCommand::Kind::Quad: {
        auto& poly = open();
        // Starts at 1 because the pen's point is already in the polyline. The last step has t = 1
        // and lands on the end point itself. From (0,0) with control (8,16) and end (16,0), step 8
        // gives (8,8).
        for (int i = 1; i <= kCurveSteps; ++i) {
          double t = double(i) / kCurveSteps, u = 1 - t;
          poly.push_back({u * u * pen.x + 2 * u * t * c.p1.x + t * t * c.p2.x,
                          u * u * pen.y + 2 * u * t * c.p1.y + t * t * c.p2.y});
        }
        pen = c.p2;
        break;
      }
      case PathCommand::Kind::Cubic: {
        auto& poly = open();
        for (int i = 1; i <= kCurveSteps; ++i) {
          double t = double(i) / kCurveSteps, u = 1 - t;
          double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          poly.push_back({b0 * pen.x + b1 * c.p1.x + b2 * c.p2.x + b3 * c.p3.x,
                          b0 * pen.y + b1 * c.p1.y + b2 * c.p2.y + b3 * c.p3.y});
        }
        pen = c.p3;
        break;
      }
      case PathCommand::Kind::Close:
        open().push_back(start);
        pen = start;
        break;
    }
  }
  return out;
}

void Graphics::changed() {
  static std::atomic<uint64_t> versions{0};
  // The first number handed out is 1, so 0 is left to an untouched drawing. The caches start at 0
  // too, and their initial empty results are right for it.
  version_ = ++versions;
  if (owner_) owner_->markChanged();
}

// Styles and pen go along with the paths, so a redraw has to set them again. The version moves
// forward, not back to 0, which is what outdates the caches.
void Graphics::clear() {
  paths_.clear();
  fill_.reset();
  stroke_.reset();
  pen_ = {};
  hasPen_ = false;
  changed();
}

// A new run of commands goes on from where the pen stands.
void Graphics::startPath() {
  paths_.push_back({fill_, stroke_, {}});
  if (hasPen_) paths_.back().commands.push_back({PathCommand::Kind::Move, pen_, {}, {}});
  changed();
}

// Drawing before a style is set still gets a run, with neither fill nor stroke. The version moves
// before the caller's command is in, so append to the result at once. The reference holds only
// until paths_ grows.
VectorPath& Graphics::current() {
  if (paths_.empty()) startPath();
  changed();
  return paths_.back();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  fill_ = Color{rgb, alpha};
  startPath();
}

void Graphics::endFill() {
  // insideFill() closes outlines by itself, but a stroke on the same run needs the Close to get
  // its last side.
  if (fill_ && !paths_.empty() && !paths_.back().commands.empty()) {
    paths_.back().commands.push_back({PathCommand::Kind::Close, {}, {}, {}});
  }
  fill_.reset();
  startPath();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha, bool round) {
  stroke_ = StrokeStyle{thickness, Color{rgb, alpha}, round};
  startPath();
}

void Graphics::noStroke() {
  stroke_.reset();
  startPath();
}

void Graphics::moveTo(double x, double y) {
  pen_ = {x, y};
  hasPen_ = true;
  current().commands.push_back({PathCommand::Kind::Move, pen_, {}, {}});
}

void Graphics::lineTo(double x, double y) {
  pen_ = {x, y};
  hasPen_ = true;
  current().commands.push_back({PathCommand::Kind::Line, pen_, {}, {}});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  pen_ = {x, y};
  current().commands.push_back({PathCommand::Kind::Quad, {cx, cy}, pen_, {}});
}

void Graphics::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  pen_ = {x, y};
  current().commands.push_back({PathCommand::Kind::Cubic, {c1x, c1y}, {c2x, c2y}, pen_});
}

void Graphics::closePath() { current().commands.push_back({PathCommand::Kind::Close, {}, {}, {}}); }

void Graphics::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  closePath();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
  // The cap at half the shorter side keeps neighbouring corners from overlapping: a 100 by 20 box
  // with radius 30 gets r = 10. k is the distance of a control point from the box's corner, here
  // about 4.48.
  double r = std::min({radius, w / 2, h / 2});
  double k = r * (1 - kKappa);
  moveTo(x + r, y);
  lineTo(x + w - r, y);
  cubicTo(x + w - k, y, x + w, y + k, x + w, y + r);
  lineTo(x + w, y + h - r);
  cubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
  lineTo(x + r, y + h);
  cubicTo(x + k, y + h, x, y + h - k, x, y + h - r);
  lineTo(x, y + r);
  cubicTo(x, y + k, x + k, y, x + r, y);
  closePath();
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  double kx = rx * kKappa, ky = ry * kKappa;
  moveTo(cx + rx, cy);
  cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  closePath();
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

void Graphics::drawPolygon(const std::vector<Point>& points) {
  if (points.empty()) return;
  moveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) lineTo(points[i].x, points[i].y);
  closePath();
}

namespace {

// What one path covers, strokes included (half their thickness beyond the path).
Rect pathBounds(const VectorPath& path) {
  Rect r;
  if (!path.fill && !path.stroke) return r;
  for (const auto& poly : flatten(path.commands)) {
    if (poly.size() < 2) continue;  // a lone pen move draws nothing
    for (const auto& p : poly) r.add(p);
  }
  // A box that holds no point stays so when inflated, so a stroked run with just a pen move still
  // covers nothing. A line from (0,0) to (10,0) of thickness 4 gives (-2,-2) to (12,2).
  if (path.stroke) r = r.inflated(path.stroke->thickness / 2);
  return r;
}

double area(const Rect& r) { return r.width() * r.height(); }

Rect united(Rect a, const Rect& b) {
  a.add(b);
  return a;
}

}  // namespace

// Flattening every curve is the dear part of a drawing's bounds: kept until the next change.
Rect Graphics::bounds() const {
  if (boundsVersion_ == version_) return bounds_;
  Rect out;
  for (const auto& path : paths_) out.add(pathBounds(path));
  bounds_ = out;
  boundsVersion_ = version_;
  return out;
}

namespace {

// How far past half a stroke its mitred joins may reach.
double mitreReach(const std::vector<VectorPath>& paths) {
  double mitre = 0;
  for (const auto& path : paths) {
    // Round strokes have no mitres and add nothing. The widest mitred stroke counts for the whole
    // drawing: thicknesses 2 and 4 give 20.
    if (path.stroke && !path.stroke->round) mitre = std::max(mitre, path.stroke->thickness * 5);
  }
  return mitre;
}

}  // namespace

Rect Graphics::reach() const { return bounds().inflated(mitreReach(paths_) + 1); }

Rect Graphics::reachThrough(const Matrix& m) const {
  // Without turning, a box maps onto a box exactly, so the cached bounds will do.
  if (!m.turns()) return m.boxOf(reach());
  double stretch = m.stretch();
  Rect out;
  for (const auto& path : paths_) {
    if (!path.fill && !path.stroke) continue;
    // A curve lies within the hull of its ends and control points. A path that starts with no
    // pen down starts from its origin.
    Rect box;
    if (!path.commands.empty() && path.commands.front().kind != PathCommand::Kind::Move) box.add(m.apply(Point{}));
    for (const auto& c : path.commands) {
      switch (c.kind) {
        // Falling through adds just the points each kind uses: three for a cubic, two for a quad,
        // one for a move or line. The unused points are zero and would pull the box towards the
        // origin.
        case PathCommand::Kind::Cubic:
          box.add(m.apply(c.p3));
          [[fallthrough]];
        case PathCommand::Kind::Quad:
          box.add(m.apply(c.p2));
          [[fallthrough]];
        case PathCommand::Kind::Move:
        case PathCommand::Kind::Line:
          box.add(m.apply(c.p1));
          break;
        case PathCommand::Kind::Close:
          break;
      }
    }
    // The box is already in the target space, so the thickness has to be scaled as well. A stroke
    // of 4 under a turn with scale 3 adds 6 on each side.
    if (path.stroke) box = box.inflated(path.stroke->thickness / 2 * stretch);
    out.add(box);
  }
  return out.inflated((mitreReach(paths_) + 1) * stretch);
}

const std::vector<Rect>& Graphics::partsApart() const {
  if (partsVersion_ == version_) return parts_;
  partsVersion_ = version_;
  parts_.clear();
  for (const auto& path : paths_) {
    Rect r = pathBounds(path);
    if (!r.holdsPoints()) continue;
    parts_.push_back(r.inflated((path.stroke && !path.stroke->round ? path.stroke->thickness * 5 : 0) + 1));
  }
  // Parts that overlap, or lie so close that one box round both covers little more, are one.
  for (bool merged = true; merged && parts_.size() > 1;) {
    // Each merge restarts the search, because the grown box may now lie close to one it was
    // compared with before. It ends because each further round has removed one part.
    merged = false;
    for (size_t i = 0; i < parts_.size() && !merged; ++i) {
      for (size_t j = i + 1; j < parts_.size() && !merged; ++j) {
        Rect both = united(parts_[i], parts_[j]);
        // Two 10 by 10 boxes starting at x 0 and x 12 share a box of 220, within 1.25 times 200,
        // and merge. Starting at 0 and 20, the shared box is 300 and they stay apart.
        if (area(both) > kPartsApartRatio * (area(parts_[i]) + area(parts_[j]))) continue;
        parts_[i] = both;
        parts_.erase(parts_.begin() + long(j));
        merged = true;
      }
    }
  }
  double covered = 0;
  for (const Rect& part : parts_) covered += area(part);
  if (parts_.size() < 2 || covered > kPartsApartRatio * area(reach())) parts_.clear();
  return parts_;
}

bool Graphics::unseen() const {
  // A drawing without paths, or with runs that have no style, counts as unseen too.
  return std::none_of(paths_.begin(), paths_.end(), [](const VectorPath& path) {
    return (path.fill && path.fill->alpha > 0) || (path.stroke && path.stroke->color.alpha > 0);
  });
}

bool Graphics::hitTest(Point local) const {
  // Turns away distant points before any segment is looked at. The extra unit leaves room for thin
  // strokes, which are hit up to half a unit away although bounds() grows by just half their real
  // thickness.
  if (!bounds().inflated(1).contains(local)) return false;
  if (flatVersion_ != version_) {
    flat_.clear();
    // Runs without a style are flattened too, so that flat_ and paths_ share their indices.
    for (const auto& path : paths_) flat_.push_back(flatten(path.commands));
    flatVersion_ = version_;
  }
  for (size_t p = 0; p < paths_.size(); ++p) {
    const VectorPath& path = paths_[p];
    if (!path.fill && !path.stroke) continue;
    const auto& polylines = flat_[p];
    if (path.fill && insideFill(local, polylines)) return true;
    if (path.stroke) {
      double reach = std::max(path.stroke->thickness, 1.0) / 2;
      // A lone pen move draws nothing; a zero-length line is a dot and is hit below.
      for (const auto& poly : polylines) {
        for (size_t j = 1; j < poly.size(); ++j) {
          if (distanceToSegment(local, poly[j - 1], poly[j]) <= reach) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace engine
