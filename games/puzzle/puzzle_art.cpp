/*
 * Draws the puzzle games' scenery, tray, stars, well-done clip and tap-to-find picture as
 * factories that make a display object when called. Almost all of them pass through `still`, which
 * lets the pointer fall through to what lies beneath. A scene is painted back to front: the drop,
 * then bands cut to the panel's rounded shape with details between them, then the white border
 * over the edge. The well-done clip instead builds one timeline when its factory is made and
 * shares it among its clips.
 */
#include "games/puzzle/puzzle_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/art.h"
#include "engine/svg_art.h"
#include "lessons/voice_lines.h"

namespace games::puzzle::art {

namespace {

using app::SceneId;
using engine::Graphics;
using engine::Point;
using engine::Rect;

// Shared by the drop, the bands and the border; were they to differ, the bands' corners would no
// longer follow the border.
constexpr double kPanelRadius = 34;
constexpr double kPi = std::numbers::pi;

// A drawing that never takes the pointer, so that only the pieces do.
engine::Factory still(std::function<void(engine::Container&)> draw) {
  // The flag belongs to each object, not to the factory, so it is set anew on everything made.
  auto made = app::art::group(std::move(draw));
  return [made] {
    auto art = made();
    art->setPointerTransparent(true);
    return art;
  };
}

// The outline of a rounded box, its corners as short runs of points.
std::vector<Point> roundedOutline(const Rect& box, double radius) {
  std::vector<Point> out;
  // Clockwise from the top right, in step with the angles below; another order would tangle the
  // outline.
  const std::array<Point, 4> centres{{{box.right - radius, box.top + radius},
                                      {box.right - radius, box.bottom - radius},
                                      {box.left + radius, box.bottom - radius},
                                      {box.left + radius, box.top + radius}}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= 8; ++step) {
      // Each corner sweeps a quarter turn in eight steps of 11.25 degrees and starts at the angle
      // where the one before it ended. The straight sides are the gaps between one corner's last
      // point and the next one's first, 36 points in all.
      double a = -kPi / 2 + corner * kPi / 2 + step * kPi / 16;
      out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  return out;
}

// The part of a polygon on one side of a horizontal line (`below`: y >= line).
std::vector<Point> cut(const std::vector<Point>& polygon, double line, bool below) {
  std::vector<Point> out;
  // A point exactly on the line counts as inside for both sides, so two bands that share a height
  // meet without a gap.
  auto inside = [&](Point p) { return below ? p.y >= line : p.y <= line; };
  for (size_t k = 0; k < polygon.size(); ++k) {
    Point a = polygon[k], b = polygon[(k + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // Reached only when one end is inside and the other is not, so the heights differ and the
      // divisor is not zero. From y = 100 to y = 200 a line at 150 gives t = 0.5.
      double t = (line - a.y) / (b.y - a.y);
      out.push_back({a.x + (b.x - a.x) * t, line});
    }
  }
  return out;
}

// The panel's own shape between two heights: bands of sky, water, wall or ground.
void band(Graphics& g, const Rect& panel, double top, double bottom, uint32_t rgb, double alpha = 1) {
  // Cutting the whole rounded outline twice keeps the panel's corners wherever the band touches
  // them.
  auto shape = cut(cut(roundedOutline(panel, kPanelRadius), top, true), bottom, false);
  // A band that lies wholly above or below the panel leaves no area to fill.
  if (shape.size() < 3) return;
  g.beginFill(rgb, alpha);
  g.drawPolygon(shape);
  g.endFill();
}

// The soft drop under a panel or card that stands a little above the ground.
void frame(Graphics& g, const Rect& panel, double radius = kPanelRadius) {
  // As large as the panel but eight units lower, so only a rim shows at the bottom once the panel
  // is drawn over it. It must therefore come first.
  g.beginFill(0x000000, 0.10);
  g.drawRoundRect(panel.left, panel.top + 8, panel.width(), panel.height(), radius);
  g.endFill();
}

void whiteCard(Graphics& g, const Rect& box, double radius) {
  frame(g, box, radius);
  g.beginFill(0xFFFFFF);
  g.drawRoundRect(box.left, box.top, box.width(), box.height(), radius);
  g.endFill();
}

void border(Graphics& g, const Rect& panel) {
  // Drawn after the scene's bands, it covers their edges, whose round corners are only runs of
  // short lines.
  g.lineStyle(8, 0xFFFFFF);
  g.drawRoundRect(panel.left, panel.top, panel.width(), panel.height(), kPanelRadius);
  g.noStroke();
}

void cloud(Graphics& g, double x, double y, double r, uint32_t rgb, double alpha) {
  // Each part is its own fill, so overlapping parts add up instead of cutting holes in one path.
  // At alpha 0.8 the cover where two overlap is 0.96. The bar is 3.4 * r wide, just as far as the
  // side puffs reach.
  g.beginFill(rgb, alpha);
  g.drawCircle(x - r, y + r * 0.15, r * 0.7);
  g.endFill();
  g.beginFill(rgb, alpha);
  g.drawCircle(x, y - r * 0.2, r);
  g.endFill();
  g.beginFill(rgb, alpha);
  g.drawCircle(x + r, y + r * 0.15, r * 0.7);
  g.endFill();
  g.beginFill(rgb, alpha);
  g.drawRoundRect(x - r * 1.7, y, r * 3.4, r * 0.8, r * 0.4);
  g.endFill();
}

// Soft things that set the scene without looking like a shadow: light, and never dark.
void savanna(Graphics& g, const Rect& p) {
  // Positions across follow the panel, but heights such as 430 and 470 are fixed, here and in the
  // other scenes; moving the panel up or down means changing them too.
  band(g, p, p.top, p.bottom, 0xCDEBF7);
  cloud(g, p.left + 150, p.top + 90, 30, 0xFFFFFF, 0.8);
  cloud(g, p.right - 170, p.top + 150, 24, 0xFFFFFF, 0.8);
  for (auto [x, w] : {std::pair{p.left + 60, 260.0}, {p.left + 330, p.width() - 350}}) {
    g.beginFill(0xE3CB74);
    g.drawEllipse(x, 430, w, 110);
    g.endFill();
  }
  // Painted after the hills, so the ground hides whatever of them lies below 470.
  band(g, p, 470, p.bottom, 0xEFD88A);
  for (int k = 0; k < 9; ++k) {
    // The remainder by three sets the tufts in turn at heights 520, 575 and 630, so they don't
    // stand in one line.
    double x = p.left + 50 + k * 70, y = 520 + (k % 3) * 55;
    g.lineStyle(4, 0xD9BC5E);
    g.moveTo(x - 10, y);
    g.lineTo(x - 14, y - 16);
    g.moveTo(x, y);
    g.lineTo(x, y - 20);
    g.moveTo(x + 10, y);
    g.lineTo(x + 14, y - 16);
    g.noStroke();
  }
}

void orchard(Graphics& g, const Rect& p) {
  band(g, p, p.top, p.bottom, 0xDDF1FB);
  cloud(g, p.left + 180, p.top + 80, 28, 0xFFFFFF, 0.9);
  cloud(g, p.right - 150, p.top + 120, 22, 0xFFFFFF, 0.9);
  for (int k = 0; k < 6; ++k) {
    g.beginFill(0xCDEBB5);
    // The bushes' centres lie on the line where the grass begins, and the grass painted next hides
    // their lower halves. They spread evenly from 60 units inside one edge to 60 inside the other.
    g.drawCircle(p.left + 60 + k * (p.width() - 120) / 5, 470, 55);
    g.endFill();
  }
  band(g, p, 470, p.bottom, 0xBCE39A);
  for (int k = 0; k < 12; ++k) {
    g.beginFill(k % 2 ? 0xFFFFFF : 0xFFF3A8, 0.9);
    // Scatters the flowers without chance, so the picture is the same each time: heights run 500,
    // 537, 574, 611, 648, then wrap to 505.
    g.drawCircle(p.left + 35 + k * 50, 500 + (k * 37) % 180, 6);
    g.endFill();
  }
}

void room(Graphics& g, const Rect& p) {
  band(g, p, p.top, p.bottom, 0xFFEBD9);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 8; ++col) {
      g.beginFill(0xFFDCC2);
      // Odd rows shift by 38, half the spacing of 76, which staggers the dots.
      g.drawCircle(p.left + 45 + col * 76 + (row % 2) * 38, p.top + 45 + row * 80, 7);
      g.endFill();
    }
  }
  band(g, p, 520, p.bottom, 0xEBCB9F);
  for (int k = 1; k < 4; ++k) {
    g.lineStyle(3, 0xDDB582);
    g.moveTo(p.left + 8, 520 + k * 45);
    g.lineTo(p.right - 8, 520 + k * 45);
    g.noStroke();
  }
  g.beginFill(0xF7C9C9, 0.85);
  g.drawEllipse(p.left + 120, 580, 420, 90);
  g.endFill();
}

void sea(Graphics& g, const Rect& p) {
  band(g, p, p.top, p.bottom, 0xB4E6F5);
  // Each deeper band runs to the bottom over the one before, so no seam can open between the
  // waters.
  band(g, p, 300, p.bottom, 0x9FDCF0);
  band(g, p, 470, p.bottom, 0x8CD3EC);
  g.lineStyle(5, 0xFFFFFF, 0.7);
  for (int k = 0; k < 5; ++k) {
    double x = p.left + 40 + k * 130;
    g.moveTo(x, 150);
    // With both handles at 138 the crest rises three quarters of the way, to 141.
    g.cubicTo(x + 20, 138, x + 40, 138, x + 60, 150);
  }
  g.noStroke();
  for (int k = 0; k < 10; ++k) {
    g.lineStyle(3, 0xFFFFFF, 0.6);
    // Heights wrap within 330 units below 200, as in the orchard's scatter. The radius goes
    // through 6, 9 and 12, since the remainder is taken before the multiplication.
    g.drawCircle(p.left + 60 + k * 62, 200 + (k * 53) % 330, 6 + k % 3 * 3);
    g.noStroke();
  }
  band(g, p, 610, p.bottom, 0xF4E1A8);
  for (int k = 0; k < 8; ++k) {
    g.beginFill(0xE8CF8A);
    g.drawCircle(p.left + 50 + k * 80, 650 + (k % 2) * 22, 5);
    g.endFill();
  }
}

void party(Graphics& g, const Rect& p) {
  band(g, p, p.top, p.bottom, 0xFFE4EF);
  for (int k = 0; k < 10; ++k) {
    g.beginFill(0xFFDAE8);
    g.drawRect(p.left + 20 + k * 60, p.top + 4, 26, 400);
    g.endFill();
  }
  g.lineStyle(3, 0xF4A7C4);
  g.moveTo(p.left + 20, p.top + 18);
  // The string sags to p.top + 40.5 in the middle: a quarter of 18 plus three quarters of 48.
  g.cubicTo(p.left + 200, p.top + 48, p.left + 460, p.top + 48, p.right - 20, p.top + 18);
  g.noStroke();
  for (int k = 0; k < 9; ++k) {
    // Follows the string's sag: the end flags hang from p.top + 26 and the middle one, k = 4, from
    // p.top + 40.
    double x = p.left + 60 + k * 68, y = p.top + 26 + 14 * std::sin(k * kPi / 8);
    g.beginFill(app::art::kTileColours[k % app::art::kTileColourCount], 0.8);
    g.drawPolygon({{x - 11, y - 5}, {x + 11, y - 5}, {x, y + 16}});
    g.endFill();
  }
  band(g, p, 500, p.bottom, 0xFFFFFF);
  for (int k = 0; k < 11; ++k) {
    g.beginFill(0xF7B7CF);
    g.drawCircle(p.left + 30 + k * 57, 500, 16);
    g.endFill();
  }
  // Starts 20 units below the white band, which leaves a strip of it showing with the pink
  // scallops along its upper edge.
  band(g, p, 520, p.bottom, 0xF9D9B5);
}

void sky(Graphics& g, const Rect& p) {
  band(g, p, p.top, p.bottom, 0xBFE6FB);
  band(g, p, 330, p.bottom, 0xCFEDFC);
  cloud(g, p.left + 120, p.top + 120, 30, 0xFFFFFF, 0.8);
  cloud(g, p.left + 420, p.top + 260, 36, 0xFFFFFF, 0.7);
  cloud(g, p.right - 110, p.top + 330, 26, 0xFFFFFF, 0.8);
  g.beginFill(0xC3E8BB);
  g.drawEllipse(p.left + 20, 600, 360, 90);
  g.endFill();
  g.beginFill(0xB3E0AA);
  g.drawEllipse(p.left + 280, 615, p.width() - 300, 80);
  g.endFill();
  // The same green as the nearer hill, so the two run together into one ground.
  band(g, p, 660, p.bottom, 0xB3E0AA);
}

}  // namespace

// The chooser picks the scenery when the object is made, not when the factory is. The drop goes
// under everything and the border over everything, whichever scene is drawn.
engine::Factory scene(SceneId chooser) {
  return still([chooser](engine::Container& art) {
    auto& g = art.graphics();
    const Rect& p = kScene;
    frame(g, p);
    switch (chooser) {
      case SceneId::PuzzleAnimals:
        savanna(g, p);
        break;
      case SceneId::PuzzleFruit:
        orchard(g, p);
        break;
      case SceneId::PuzzlePets:
        room(g, p);
        break;
      case SceneId::PuzzleSea:
        sea(g, p);
        break;
      case SceneId::PuzzleSweets:
        party(g, p);
        break;
      // Any chooser not named above gets the sky, so a new one has a scene without a case of its
      // own.
      default:
        sky(g, p);
        break;
    }
    border(g, p);
  });
}

engine::Factory tray() {
  return still([](engine::Container& art) {
    auto& g = art.graphics();
    const Rect& t = kTray;
    frame(g, t);
    g.beginFill(0xD9A066);
    g.drawRoundRect(t.left, t.top, t.width(), t.height(), kPanelRadius);
    g.endFill();
    g.beginFill(0xF3D7A6);
    // Set in 14 units on all sides, with tighter corners, so the darker board shows as a rim.
    g.drawRoundRect(t.left + 14, t.top + 14, t.width() - 28, t.height() - 28, kPanelRadius - 10);
    g.endFill();
    for (int k = 1; k < 6; ++k) {
      g.lineStyle(2, 0xE8C48A);
      g.moveTo(t.left + 24, t.top + k * t.height() / 6);
      // One handle lies ten units above the line and the other ten below, which gives each grain
      // line a slight S. The five lines divide the height into six.
      g.cubicTo(t.left + 140, t.top + k * t.height() / 6 - 10, t.right - 140, t.top + k * t.height() / 6 + 10,
                t.right - 24, t.top + k * t.height() / 6);
      g.noStroke();
    }
  });
}

std::vector<Point> starRow(int count, double middle) {
  // Stars stand 76 apart until the row would grow too long: from 12 stars on they share 880 units,
  // so 20 stars stand 44 apart. Five stars run from middle - 152 to middle + 152; a count of zero
  // gives an empty row.
  const double pitch = std::min(76.0, 880.0 / count);
  std::vector<Point> at;
  for (int k = 0; k < count; ++k) at.push_back({middle + (k - (count - 1) / 2.0) * pitch, kStarRowY});
  return at;
}

namespace {

std::vector<Point> starPoints(Point c, double outer) {
  std::vector<Point> points;
  for (int k = 0; k < 10; ++k) {
    // Even points are tips and odd ones notches, 36 degrees apart, with the first tip straight up.
    double a = -kPi / 2 + k * kPi / 5, r = k % 2 == 0 ? outer : outer * 0.47;
    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return points;
}

}  // namespace

engine::Factory starPlaces(std::vector<Point> at) {
  // The closure keeps its own copy of the points, as the factory may be called long after this
  // returns.
  return still([at](engine::Container& art) {
    auto& g = art.graphics();
    for (Point c : at) {
      g.lineStyle(4, 0xE6B94A);
      g.beginFill(0xFFFFFF, 0.75);
      g.drawPolygon(starPoints(c, kStarRadius));
      g.endFill();
      g.noStroke();
    }
  });
}

engine::Factory star() {
  return still([](engine::Container& art) {
    auto& g = art.graphics();
    g.lineStyle(5, 0xFFFFFF);
    g.beginFill(0xFFC21A);
    // Three units larger than an empty place, so a star set on one covers it. It is drawn around
    // its own origin and takes its position from whoever places it.
    g.drawPolygon(starPoints({0, 0}, kStarRadius + 3));
    g.endFill();
    g.noStroke();
    g.beginFill(0xFFE27A);
    // A smaller, paler star a little up and to the left, as a highlight.
    g.drawPolygon(starPoints({-3, -4}, kStarRadius * 0.5));
    g.endFill();
  });
}

// --- The well-done clip -------------------------------------------------------------------------

namespace {

constexpr int kConfettiFrom = 3;
constexpr int kPraiseFrame = 20;  // once good1 has rung out
constexpr std::string_view kPraise = "puzzle_praise";
// Must stay after kPraiseFrame: the clip jumps back here for ever, and a sound inside the loop
// would be spoken again on each round.
constexpr int kLoopFrom = 23;
constexpr int kWellDoneFrames = 62;
// Both end frames count: 62 - 23 + 1 = 40.
constexpr int kLoop = kWellDoneFrames - kLoopFrom + 1;  // the confetti falls on for ever in this loop
constexpr double kFall = 800;                           // from above the stage to below it
constexpr std::array<uint32_t, 7> kConfettiColours{0xE8505B, 0xFFC21A, 0x4CB944, 0xFF6FB5,
                                                   0x3D7EDB, 0x9B59D0, 0xFF8A1F};

class WellDone : public engine::MovieClip {
 public:
  explicit WellDone(std::shared_ptr<const engine::Timeline> timeline)
      : MovieClip("goodM", std::move(timeline)) {
    // The confetti falls across the whole stage, so without this the clip could take taps meant
    // for what lies beneath.
    setPointerTransparent(true);
    // The clip waits on its first frame, before any confetti is placed, until something sets it
    // playing.
    addFrameScript(1, [this] { stop(); });
    addFrameScript(kWellDoneFrames, [this] { gotoAndPlay(kLoopFrom); });
  }
};

engine::Factory confettiBit(uint32_t rgb, int shape) {
  return still([rgb, shape](engine::Container& art) {
    auto& g = art.graphics();
    // Shapes are drawn around the origin so that a bit spins about its middle. Only 0, 1 and 2
    // draw anything, which the caller keeps to with k % 3.
    g.beginFill(rgb);
    if (shape == 0) g.drawRect(-9, -5, 18, 10);
    if (shape == 1) g.drawCircle(0, 0, 7);
    if (shape == 2) g.drawPolygon({{0, -9}, {9, 7}, {-9, 7}});
    g.endFill();
  });
}

engine::Factory badge() {
  return still([](engine::Container& art) {
    auto& g = art.graphics();
    whiteCard(g, Rect::of(-170, -150, 340, 290), 48);
    g.lineStyle(8, 0xFFC21A);
    g.drawRoundRect(-158, -138, 316, 266, 40);
    g.noStroke();
    art.addChild(app::art::picture("trophy", 150, 0, -48));
    // The caption is the text of the same voice line that the clip plays, so the words read and
    // heard agree.
    art.addChild(app::art::caption(lessons::voiceText(kPraise), 38, app::art::kInk, 0, 76));
  });
}

}  // namespace

engine::Factory goodM(Point at) {
  // This function is called on the spot, so the timeline is built once, however many clips the
  // factory makes.
  auto timeline = [at] {
    engine::TimelineBuilder clip(kWellDoneFrames);
    const int last = kWellDoneFrames;
    for (int k = 0; k < 44; ++k) {
      // Large steps wrapped into the stage's width and the fall's height scatter the bits the same
      // way each time. For k = 7, x0 is 20 + 139 = 159 and y0 is 717.
      const double x0 = 20 + std::fmod(k * 197.0, 1240), y0 = std::fmod(k * 331.0, kFall);
      const double sway = 10 + (k % 4) * 6, phase = k * 0.7,
                   spin = (k % 2 ? 1 : -1) * 360.0 / kLoop * (1 + k % 3);
      engine::Placement bit{10 + k,
                            "",
                            kConfettiFrom,
                            last,
                            confettiBit(kConfettiColours[size_t(k) % kConfettiColours.size()], k % 3),
                            {},
                            {}};
      // Each part of the motion repeats after exactly 40 frames: the fall covers 20 units a frame,
      // 800 in all, the sway makes one full wave and the spin one, two or three whole turns. The
      // jump from frame 62 back to 23 is therefore not seen. Taking 40 off the height moves the
      // wrap above the stage. The numbers are captured by copy because the motion outlives this
      // pass of the loop.
      bit.motion = [=](int n) {
        double y = std::fmod(y0 + n * kFall / kLoop, kFall) - 40;
        double x = x0 + sway * std::sin(2 * kPi * n / kLoop + phase);
        return engine::Transform{x, y, 1, 1, spin * n, 1};
      };
      clip.place(bit);
    }
    engine::Placement card{100, "", kConfettiFrom, last, badge(), {}, {}};
    card.motion = [at](int n) {
      // The card springs up from 0.3 of its size; n = 5 gives about 1.10, and the next steps would
      // pass 1.15 but for the cap below.
      double grow = n < 8 ? 0.3 + 0.85 * std::sin(kPi / 2 * n / 8) + 0.15 * (n / 8.0) : 1.0;
      grow = std::min(grow, 1.15);
      // Settles from 1.15 at n = 8 through 1.075 at n = 10 to full size at 12. The loop restarts
      // well after that, so the card never grows a second time.
      if (n >= 8 && n < 12) grow = 1.15 - 0.15 * (n - 8) / 4.0;
      // One wave for each loop of 40 frames, so the bob too runs on smoothly across the jump.
      double bob = n >= 12 ? 6 * std::sin(2 * kPi * n / kLoop) : 0;
      return engine::Transform{at.x, at.y + bob, grow, grow, 0, 1};
    };
    clip.place(card);
    clip.sound(kPraiseFrame, std::string(kPraise));
    return clip.build();
  }();
  // Each call makes a new clip with its own playhead over the shared timeline.
  return [timeline] { return std::make_shared<WellDone>(timeline); };
}

// --- The tap-to-find picture -------------------------------------------------------------------

namespace {

// One picture of the garden, with its turn in degrees. Things are added in the table's order, so a
// later one stands over an earlier one where they overlap. The table's length is written out and
// must grow with its rows.
struct Thing {
  std::string_view picture;
  double x, y, size, turn;
};

// The garden's busy life: all still, none of it to be found.
constexpr std::array<Thing, 22> kGardenThings{{
    {"sun-with-face", 1140, 190, 120, 0},
    {"cloud", 420, 170, 110, 0},
    {"cloud", 800, 150, 90, 0},
    {"dove", 620, 210, 80, -10},
    {"deciduous-tree", 300, 400, 230, 0},
    {"house-with-garden", 1010, 360, 200, 0},
    {"dog-face", 660, 500, 200, 0},
    {"soccer-ball", 470, 630, 80, 0},
    {"tulip", 220, 640, 80, 0},
    {"blossom", 880, 650, 70, 0},
    {"sunflower", 1190, 560, 110, 0},
    {"butterfly", 880, 250, 70, 15},
    {"paw-prints", 800, 560, 70, 20},
    {"paw-prints", 560, 380, 60, -30},
    {"tennis", 1110, 660, 60, 0},
    {"lady-beetle", 350, 540, 50, 0},
    {"hibiscus", 1000, 600, 60, 0},
    {"cat-face", 460, 480, 90, 0},
    {"bird", 740, 330, 70, 0},
    {"yarn", 1210, 420, 60, 0},
    {"teddy-bear", 580, 660, 70, 8},
    {"herb", 320, 660, 60, 0},
}};

}  // namespace

std::vector<FindSpot> findSpots() {
  return {{300, 230, -20}, {520, 300, 35}, {1180, 300, 10}, {780, 440, -40}, {930, 500, 25}, {380, 620, 60}};
}

engine::Factory findScene() {
  return still([](engine::Container& art) {
    auto& g = art.graphics();
    const Rect& p = kFindScene;
    frame(g, p);
    band(g, p, p.top, p.bottom, 0xCDEBF7);
    band(g, p, 430, p.bottom, 0xBCE39A);
    g.beginFill(0xF3E0C0);
    for (int k = 0; k < 14; ++k) {
      // Pales 50 wide stand 75 apart, leaving gaps of 25, each rising to a point at 360.
      double x = p.left + 30 + k * 75;
      g.beginFill(0xF6E6C8);
      g.drawPolygon({{x, 460}, {x + 50, 460}, {x + 50, 380}, {x + 25, 360}, {x, 380}});
      g.endFill();
    }
    g.beginFill(0xF6E6C8);
    // The rail crosses all the pales in their own colour, so the fence reads as one piece.
    g.drawRect(p.left + 20, 395, p.width() - 40, 14);
    g.endFill();
    border(g, p);
    for (const Thing& t : kGardenThings) {
      // The size comes before the position here, unlike the order in the table. The pictures are
      // children, added on top of the ground, fence and border drawn above.
      auto picture = app::art::picture(t.picture, t.size, t.x, t.y);
      picture->setRotation(t.turn);
      art.addChild(picture);
    }
  });
}

engine::Factory findHint(std::string_view picture, int count) {
  // The name is copied into a string because the view's text may be gone by the time the factory
  // is called. The count is fixed here as well, so a new count needs a new hint.
  return still([picture = std::string(picture), count](engine::Container& art) {
    whiteCard(art.graphics(), Rect::of(-85, -44, 170, 84), 40);
    art.addChild(app::art::text(std::to_string(count), 52, app::art::kInk, -38, -2));
    art.addChild(app::art::picture(picture, 66, 36, -2));
  });
}

}  // namespace games::puzzle::art
