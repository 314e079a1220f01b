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

// A drawing's parts lie apart when one box round them would cover much more than they do: a
// balloon and its string are two, a face with its eyes is one.
TEST(GraphicsBounds, PartsLieApartOnlyWhereABoxRoundThemWouldCoverMuchMore) {
  engine::Graphics balloon;
  balloon.beginFill(0xff0000);
  balloon.drawCircle(0, 0, 30);
  balloon.endFill();
  balloon.lineStyle(4, 0x000000);
  balloon.moveTo(0, 32);
  balloon.lineTo(0, 200);
  const auto& parts = balloon.partsApart();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_DOUBLE_EQ(parts[0].left, -31);  // a pixel beyond, as the whole drawing's reach
  EXPECT_DOUBLE_EQ(parts[0].bottom, 31);
  EXPECT_DOUBLE_EQ(parts[1].left, -3);  // half the string's thickness, and the pixel
  EXPECT_DOUBLE_EQ(parts[1].top, 29);
  EXPECT_DOUBLE_EQ(parts[1].bottom, 203);

  engine::Graphics face;
  face.beginFill(0xffcc00);
  face.drawCircle(0, 0, 50);
  face.beginFill(0x000000);
  face.drawCircle(-20, -10, 6);
  face.drawCircle(20, -10, 6);
  EXPECT_TRUE(face.partsApart().empty());

  balloon.clear();
  balloon.beginFill(0xff0000);
  balloon.drawRect(0, 0, 50, 50);
  EXPECT_TRUE(balloon.partsApart().empty()) << "redrawn as one";
}

}  // namespace
