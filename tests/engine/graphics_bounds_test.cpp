#include <gtest/gtest.h>

#include "engine/graphics.h"

namespace {

// Changing the pen's style after drawing leaves a pen move behind; it draws nothing and must
// not widen the bounds by half a stroke.
TEST(GraphicsBounds, StyleChangeAfterDrawingAddsNothing) {
  engine::Graphics g;
  g.beginFill(0xFF0000);
  g.drawRect(10, 20, 100, 50);
  g.endFill();
  g.lineStyle(40, 0x000000);
  engine::Rect r = g.bounds();
  EXPECT_DOUBLE_EQ(r.left, 10);
  EXPECT_DOUBLE_EQ(r.top, 20);
  EXPECT_DOUBLE_EQ(r.width(), 100);
  EXPECT_DOUBLE_EQ(r.height(), 50);
}

TEST(GraphicsBounds, StrokesReachHalfTheirThicknessBeyondThePath) {
  engine::Graphics g;
  g.lineStyle(10, 0x000000);
  g.moveTo(0, 0);
  g.lineTo(100, 0);
  engine::Rect r = g.bounds();
  EXPECT_DOUBLE_EQ(r.left, -5);
  EXPECT_DOUBLE_EQ(r.right, 105);
  EXPECT_DOUBLE_EQ(r.top, -5);
  EXPECT_DOUBLE_EQ(r.bottom, 5);
}

}  // namespace
