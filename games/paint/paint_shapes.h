#pragma once

#include <vector>

#include "engine/geometry.h"
#include "games/paint/paint_pictures.h"

// The few kinds of outline the pictures are made of.
namespace games::paint::shapes {

using engine::Point;

Outline circle(double cx, double cy, double r);
// An ellipse, turned `degrees` clockwise about its centre.
Outline oval(double cx, double cy, double rx, double ry, double degrees = 0);
Outline rect(double x, double y, double w, double h);
Outline roundRect(double x, double y, double w, double h, double radius);
Outline polygon(std::vector<Point> points);
// A smooth closed curve through the points.
Outline smooth(std::vector<Point> points);
struct Circle {
  double cx, cy, r;
};
// The outer edge of overlapping circles (a cloud, a bush, a tree's crown), seen from their
// middle: every circle must touch the middle's ray towards it.
Outline bubbles(std::vector<Circle> circles);
// A flower of `petals` round petals around (cx, cy), reaching out to `r`.
Outline flower(double cx, double cy, double r, int petals);
// A cloud `w` across around (cx, cy): three bumps on a flat base.
Outline cloud(double cx, double cy, double w);
// The paper below a gently curved line from the left edge at `left` to the right edge at
// `right`, sagging to `middle` between them.
Outline ground(double left, double middle, double right);
// The part of a circle cut off by the chord between two angles (degrees clockwise from +x),
// running clockwise from the first.
Outline segment(double cx, double cy, double r, double from, double to);
// The part of the oval (cx, cy, rx, ry) between two lines that cross it from top to bottom,
// at x = `from` and x = `to` where they meet its middle and bent by `bend` there towards +x
// (a stripe on a fish, the head beyond its gill).
Outline band(double cx, double cy, double rx, double ry, double from, double to, double bend);
// A thick curve along a cubic from `from` to `to`, `startWidth` across at its start and
// narrowing to `endWidth`, with a round end (a trunk, a stalk).
Outline tube(Point from, Point control1, Point control2, Point to, double startWidth, double endWidth);
// A star of five points.
Outline star(double cx, double cy, double outer, double inner, double degrees = 0);
// The points mirrored about the vertical line x = `axis`, in reverse order.
std::vector<Point> mirrored(const std::vector<Point>& points, double axis);
// Several outlines in one path: one inside another cuts a hole.
Outline together(std::vector<Outline> outlines);

// Open lines, for details.
Outline line(Point from, Point to);
Outline curve(Point from, Point control, Point to);
// Arc of a circle from one angle to another, degrees clockwise from the +x axis.
Outline arc(double cx, double cy, double r, double from, double to);
// A filled dot of ink.
Outline dot(double cx, double cy, double r);
// Rays around a centre, from radius `from` to `to`.
Outline rays(double cx, double cy, double from, double to, int count, double turn = 0);

}  // namespace games::paint::shapes
