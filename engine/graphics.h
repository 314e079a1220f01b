#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class DisplayObject;

// 24-bit RGB plus an opacity in [0, 1].
struct Color {
  uint32_t rgb = 0x000000;
  double alpha = 1.0;
  bool operator==(const Color&) const = default;
};

struct StrokeStyle {
  double thickness = 1.0;
  Color color;
  bool round = true;  // round caps and joins; otherwise square caps, mitre joins
  bool operator==(const StrokeStyle&) const = default;
};

// One drawing command of a path. Curves keep their control points so that the renderer draws
// them exactly; hit testing flattens them.
struct PathCommand {
  enum class Kind { Move, Line, Quad, Cubic, Close };
  Kind kind;
  Point p1, p2, p3;  // Move/Line: p1; Quad: p1 control, p2 end; Cubic: p1, p2 controls, p3 end
  bool operator==(const PathCommand&) const = default;
};

// A run of commands that share one fill and one stroke.
struct VectorPath {
  std::optional<Color> fill;
  std::optional<StrokeStyle> stroke;
  std::vector<PathCommand> commands;
  bool operator==(const VectorPath&) const = default;
};

// Vector drawing into a shape: the pen API of a display object's graphics. Fills use the
// even-odd rule, so a shape drawn inside another one cuts a hole.
class Graphics {
 public:
  // The object that shows the drawing hears of every change, so that the stage redraws it.
  explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void clear();
  void beginFill(uint32_t rgb, double alpha = 1.0);
  void endFill();
  void lineStyle(double thickness, uint32_t rgb, double alpha = 1.0, bool round = true);
  void noStroke();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);  // quadratic
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void closePath();
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double radius);
  void drawCircle(double cx, double cy, double r);
  void drawEllipse(double x, double y, double w, double h);
  void drawPolygon(const std::vector<Point>& points);

  const std::vector<VectorPath>& paths() const { return paths_; }
  bool empty() const { return paths_.empty(); }
  // Whether nothing of it shows: every fill and stroke is wholly transparent (a surface that
  // only takes the pointer).
  bool unseen() const;
  // Bounds of everything drawn, strokes included (half their thickness beyond the path).
  Rect bounds() const;
  // Everything the drawing can cover when painted: mitred joins reach past half a stroke.
  Rect reach() const;
  // The same, painted through `m` (its own space to another's). Turned, it is the box round the
  // drawing's own points turned, each path's stroke and the reach beyond round it: a disc turned
  // an eighth of a turn covers no more than upright, though the box round its box is twice its
  // size.
  Rect reachThrough(const Matrix& m) const;
  // The parts of the drawing that lie apart (a balloon and its string), each a box round all its
  // paths can cover when painted: where a change of the drawing's place or pose redraws it.
  // Empty when one box round the whole drawing covers little more than its parts.
  const std::vector<Rect>& partsApart() const;
  // Shape-accurate: inside a fill, or within half a stroke's thickness of a stroked line.
  bool hitTest(Point local) const;
  // Changes with every change, to a value no drawing in the process has had before, so that a
  // renderer can cache what it made of this drawing (0: nothing drawn yet).
  uint64_t version() const { return version_; }

 private:
  VectorPath& current();
  void startPath();
  void changed();

  std::vector<VectorPath> paths_;
  std::optional<Color> fill_;
  std::optional<StrokeStyle> stroke_;
  Point pen_;
  bool hasPen_ = false;
  uint64_t version_ = 0;
  DisplayObject* owner_;
  mutable uint64_t boundsVersion_ = 0;
  mutable Rect bounds_;
  // Parts are kept apart while one box round two would cover this much more than both.
  static constexpr double kPartsApartRatio = 1.25;
  mutable uint64_t partsVersion_ = 0;
  mutable std::vector<Rect> parts_;
  // Each path flattened, for hit tests, kept until the next change.
  mutable uint64_t flatVersion_ = 0;
  mutable std::vector<std::vector<std::vector<Point>>> flat_;
};

// Flattens a path's commands into polylines, one per subpath; used by hit tests and bounds.
std::vector<std::vector<Point>> flatten(const std::vector<PathCommand>& commands);

}  // namespace engine
