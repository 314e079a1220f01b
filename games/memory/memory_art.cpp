/*
 * Draws the memory game's pictures in code, apart from the animals and party poppers, which are
 * named SVG pictures. Card parts are built around the card's origin so that back, face and picture
 * line up when a card changes frame. Faces are numbered from 1, and one number picks both a border
 * colour and an animal. The backdrop reuses the border colours for its dots. The end screen is a
 * looping timeline, built once and shared, whose motions are functions of the frame number.
 */
#include "games/memory/memory_art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "engine/movie_clip.h"
#include "engine/stage.h"
#include "engine/svg_art.h"
#include "games/memory/memory_card.h"

namespace games::art {

namespace {

using engine::Graphics;
using engine::Point;

constexpr double kHalf = MemoryCard::kSize / 2;
constexpr double kCorner = 28;

// Each face has its own border colour, so that a pair also matches at a glance from afar.
constexpr std::array<uint32_t, 8> kFaceColours{0xE8505B, 0xFFB020, 0x4CB944, 0xFF6FB5,
                                               0x3D7EDB, 0x9B59D0, 0x8B5A2B, 0x1FB5B0};
// Animals a small child tells apart at a glance; the first two make level 1.
constexpr std::array<std::string_view, 8> kFacePictures{"dog-face", "cat-face", "frog",  "pig-face",
                                                        "panda",    "rabbit-face", "lion", "fox"};

// Gives points * 2 corners, alternating between the outer and the inner radius. The first lies at
// angle -pi/2, straight up since y grows downwards, so the star stands on two tips; with 5 points
// the corners are 36 degrees apart.
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points = 5) {
  std::vector<Point> out;
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 == 0 ? outer : inner;
    double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

void drawStar(Graphics& g, double cx, double cy, double outer, uint32_t rgb, double alpha = 1.0) {
  g.beginFill(rgb, alpha);
  g.drawPolygon(starPoints(cx, cy, outer, outer * 0.45));
  g.endFill();
}

// Only lays down the path: the caller begins and ends the fill around it. At size 100 it runs from
// the tip, 45 below the centre, round both lobes to the notch 30 above it.
void drawHeart(Graphics& g, double cx, double cy, double size) {
  double s = size / 100;
  g.moveTo(cx, cy + 45 * s);
  g.cubicTo(cx - 70 * s, cy - 5 * s, cx - 45 * s, cy - 65 * s, cx, cy - 30 * s);
  g.cubicTo(cx + 45 * s, cy - 65 * s, cx + 70 * s, cy - 5 * s, cx, cy + 45 * s);
  g.closePath();
}

std::shared_ptr<engine::Shape> shape() { return std::make_shared<engine::Shape>(); }

}  // namespace

std::shared_ptr<engine::DisplayObject> cardBack() {
  auto back = shape();
  auto& g = back->graphics();
  // Takes the inset off the corner value as well, so the nested squares keep an even rim round
  // their corners: insets 0, 4 and 11 give 32, 28 and 21.
  auto layer = [&g](double inset, uint32_t rgb) {
    g.beginFill(rgb);
    g.drawRoundRect(-kHalf + inset, -kHalf + inset, MemoryCard::kSize - 2 * inset, MemoryCard::kSize - 2 * inset,
                    kCorner + 4 - inset);
    g.endFill();
  };
  // Painted from the largest to the smallest, as each layer covers the middle of the one before;
  // what stays visible is a blue rim of 4 and a white one of 7.
  layer(0, 0x2F6BD0);
  layer(4, 0xFFFFFF);
  layer(11, 0x4F8FF7);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Leaves out the middle four of the sixteen dots, where the star goes; twelve remain around
      // it.
      if ((row == 1 || row == 2) && (column == 1 || column == 2)) continue;
      g.beginFill(0x8FC1FF);
      g.drawCircle(-66 + column * 44, -66 + row * 44, 10);
      g.endFill();
    }
  }
  drawStar(g, 0, 4, 52, 0xFFD23F);
  return back;
}

std::shared_ptr<engine::DisplayObject> cardFace(int face) {
  auto card = shape();
  auto& g = card->graphics();
  // The checked at() throws for a face outside 1 to 8 instead of reading past the table.
  g.lineStyle(12, kFaceColours.at(face - 1));
  g.beginFill(0xFFFFFF);
  // The inset of 6 is half the line width, so the border's outer edge falls on the card's own edge
  // at 100 from the centre.
  g.drawRoundRect(-kHalf + 6, -kHalf + 6, MemoryCard::kSize - 12, MemoryCard::kSize - 12, kCorner);
  g.endFill();
  return card;
}

std::shared_ptr<engine::DisplayObject> facePicture(int face) {
  return std::make_shared<engine::SvgArt>(std::string(kFacePictures.at(face - 1)), kFacePictureSize,
                                          kFacePictureSize);
}

std::shared_ptr<engine::DisplayObject> gameBackdrop() {
  auto backdrop = shape();
  backdrop->setPointerTransparent(true);
  auto& g = backdrop->graphics();
  g.beginFill(0xE4F6EA);
  g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
  g.endFill();
  // Each dot takes the colour at its own index, unchecked, so this list must not grow longer than
  // kFaceColours.
  const std::array<Point, 8> confetti{{{40, 230}, {230, 420}, {1220, 60}, {1150, 120},
                                       {1230, 420}, {40, 360}, {1210, 660}, {90, 520}}};
  for (size_t i = 0; i < confetti.size(); ++i) {
    g.beginFill(kFaceColours[i], 0.35);
    // Radii repeat as 16, 22, 28.
    g.drawCircle(confetti[i].x, confetti[i].y, 16 + 6 * double(i % 3));
    g.endFill();
  }
  return backdrop;
}

namespace {

std::shared_ptr<engine::DisplayObject> winSky() {
  auto sky = shape();
  auto& g = sky->graphics();
  g.beginFill(0xFFF1C9);
  g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
  g.endFill();
  for (int ray = 0; ray < 12; ++ray) {
    // Rays start every 30 degrees and are 15 wide, which leaves equal gaps of sky between them.
    double a0 = ray * std::numbers::pi / 6, a1 = a0 + std::numbers::pi / 12;
    g.beginFill(0xFFE08A);
    g.drawPolygon({{640, 380}, {640 + 1200 * std::cos(a0), 380 + 1200 * std::sin(a0)},
                   {640 + 1200 * std::cos(a1), 380 + 1200 * std::sin(a1)}});
    g.endFill();
  }
  return sky;
}

std::shared_ptr<engine::DisplayObject> trophy() {
  auto cup = shape();
  auto& g = cup->graphics();
  g.lineStyle(26, 0xF2A900);
  // The handles come first so that the cup, drawn from -110 to 110, hides their inner sides and
  // they seem to grow out of it.
  g.drawEllipse(-150, -150, 110, 130);
  g.drawEllipse(40, -150, 110, 130);
  g.noStroke();
  g.beginFill(0xFFC83D);
  g.moveTo(-110, -170);
  g.lineTo(110, -170);
  g.cubicTo(110, -10, 60, 40, 0, 40);
  g.cubicTo(-60, 40, -110, -10, -110, -170);
  g.closePath();
  g.endFill();
  g.beginFill(0xFFE27A);
  g.drawEllipse(-70, -150, 36, 110);
  g.endFill();
  g.beginFill(0xF2A900);
  g.drawRect(-22, 36, 44, 56);
  g.endFill();
  g.beginFill(0xF2A900);
  g.drawRoundRect(-80, 90, 160, 34, 10);
  g.endFill();
  g.beginFill(0x8B5A2B);
  g.drawRoundRect(-110, 122, 220, 50, 12);
  g.endFill();
  drawStar(g, 0, -80, 48, 0xFFFFFF);
  return cup;
}

std::shared_ptr<engine::DisplayObject> winStar(uint32_t rgb) {
  auto star = shape();
  drawStar(star->graphics(), 0, 0, 60, rgb);
  return star;
}

std::shared_ptr<engine::DisplayObject> winHeart() {
  auto heart = shape();
  auto& g = heart->graphics();
  g.beginFill(0xE8505B);
  drawHeart(g, 0, 0, 100);
  g.endFill();
  return heart;
}

struct Twinkle {
  double x, y, scale;
  int phase;  // frames
  uint32_t rgb;
};

constexpr std::array<Twinkle, 9> kTwinkles{{
    {300, 170, 0.9, 0, 0xFFC83D},  {980, 170, 1.0, 6, 0xFF7A1A},  {260, 340, 0.7, 12, 0x4CB944},
    {1020, 360, 0.8, 18, 0x3D7EDB}, {420, 600, 0.6, 3, 0x9B59D0},  {860, 610, 0.6, 9, 0xFF6FB5},
    {640, 70, 0.55, 15, 0xFFC83D}, {1180, 300, 0.5, 21, 0xE8505B}, {110, 270, 0.5, 7, 0xFFB020},
}};

// Length of the end screen's loop. The motions below repeat after this many frames, so the jump
// back to frame 1 does not show.
constexpr int kTwinkleFrames = 24;

std::shared_ptr<const engine::Timeline> winTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder win(kTwinkleFrames);
    win.place(1, "", 1, kTwinkleFrames, winSky);
    for (size_t i = 0; i < kTwinkles.size(); ++i) {
      const Twinkle t = kTwinkles[i];
      engine::Placement star{10 + int(i), "", 1, kTwinkleFrames, [rgb = t.rgb] { return winStar(rgb); }, {}, {}};
      star.motion = [t](int n) {
        // One full sine wave per loop; the phase only shifts where a star starts in it. A star of
        // scale 1 and phase 6 has beat 1 at n = 0, so it is 1.18 times its size and turned 8
        // degrees, and half a loop later it is at 0.82 and -8.
        double beat = std::sin(2 * std::numbers::pi * (n + t.phase) / kTwinkleFrames);
        double s = t.scale * (1 + 0.18 * beat);
        return engine::Transform{t.x, t.y, s, s, 8 * beat, 1};
      };
      win.place(star);
    }
    engine::Placement cup{30, "", 1, kTwinkleFrames, trophy, {}, {}};
    cup.motion = [](int n) {
      // Half a sine wave per loop, so a single hop: y is 400 at n = 0, 376 at n = 12 and 400 again
      // at n = 24, where the next loop takes over.
      double hop = std::abs(std::sin(std::numbers::pi * n / kTwinkleFrames));
      return engine::Transform{640, 400 - 24 * hop, 1, 1, 0, 1};
    };
    win.place(cup);
    auto popper = [] { return std::make_shared<engine::SvgArt>("party-popper", 200, 200); };
    // Above the bottom corners, where the way back stands.
    win.place(20, "", 1, kTwinkleFrames, popper, {150, 360});
    // The x scale of -1 mirrors the popper, so the two face each other's way across the screen.
    win.place(21, "", 1, kTwinkleFrames, popper, {1130, 360, -1, 1});
    win.place(31, "", 1, kTwinkleFrames, winHeart, {470, 560, 0.7, 0.7, -15, 1});
    win.place(32, "", 1, kTwinkleFrames, winHeart, {810, 560, 0.7, 0.7, 15, 1});
    return win.build();
  }();
  return timeline;
}

}  // namespace

std::shared_ptr<engine::DisplayObject> winScreen() {
  auto win = std::make_shared<engine::MovieClip>("MemoryWinScreen", winTimeline());
  win->setPointerTransparent(true);
  return win;
}

}  // namespace games::art
