/*
 * Paints tiles, captions, backdrops and small pictures as vector shapes, and hands them out as
 * display objects, as factories that build a fresh object per call, or as Drawing functions that
 * paint into the graphics they are given. A Face goes through button() into a Tile, which paints
 * its own ground and then stacks the face's contents on it. The painters work in fractions of a
 * size `s` around the origin, with y growing downwards. They share the stroke and fill state of
 * one Graphics, so order matters: later fills cover earlier ones, and a stroke stays set until it
 * is replaced. Shapes inside one fill combine by the even-odd rule, which cuts a hole where two
 * overlap.
 */
#include "app/art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/stage.h"
#include "engine/svg_art.h"
#include "engine/text_field.h"

namespace app::art {

namespace {

// In stage units, not fractions of the face: a tile 100 wide gets the same border as one 400 wide.
constexpr double kBorder = 6;
constexpr double kShadowDrop = 8;

// Corners of an even polygon, `radius` from centre to corner. The default turn puts the first
// corner at the top; a turn of 0 puts it at the right, which gives a hexagon a flat top and
// bottom.
std::vector<engine::Point> regular(int corners, double radius, double turn = -std::numbers::pi / 2) {
  std::vector<engine::Point> points;
  for (int i = 0; i < corners; ++i) {
    double a = turn + 2 * std::numbers::pi * i / corners;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

// Ten points 36 degrees apart from the top, alternating between the two radii, so the even ones
// are the five tips.
std::vector<engine::Point> starPoints(double outer, double inner) {
  std::vector<engine::Point> points;
  for (int i = 0; i < 10; ++i) {
    double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
    double r = i % 2 == 0 ? outer : inner;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

// A heart `s` across, centred on (cx, cy).
void heart(engine::Graphics& g, double s, double cx = 0, double cy = 0) {
  // Starts at the lower tip, goes up the left lobe to the notch and mirrors the same numbers down
  // the right, so both halves must be changed together.
  g.moveTo(cx, cy + s * 0.42);
  g.cubicTo(cx - s * 0.62, cy - s * 0.02, cx - s * 0.42, cy - s * 0.5, cx, cy - s * 0.22);
  g.cubicTo(cx + s * 0.42, cy - s * 0.5, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42);
  g.closePath();
}

// Takes the points by value, so the shift is made on its own copy and the caller's list stays as
// it was.
std::vector<engine::Point> around(engine::Point centre, std::vector<engine::Point> points) {
  for (auto& p : points) p = {p.x + centre.x, p.y + centre.y};
  return points;
}

// The kit's pictures, each drawn in a box `s` across centred on the origin, in the kit's look:
// flat fills with an outline a shade darker.
void outlined(engine::Graphics& g, uint32_t fill, double s) {
  // Leaves the fill open: the caller adds its shapes and then calls endFill(). The outline is 3%
  // of `s`, so it keeps its proportion at any size.
  g.lineStyle(s * 0.03, darker(fill, 0.35));
  g.beginFill(fill);
}

// (x, y) is the top left of the ellipse's box, not its centre. The stroke is switched off here and
// stays off, so whatever is drawn next must set its own.
void shine(engine::Graphics& g, double x, double y, double w, double h) {
  g.noStroke();
  g.beginFill(0xFFFFFF, 0.4);
  g.drawEllipse(x, y, w, h);
  g.endFill();
}

// Seven cells of a honeycomb, most of them full of honey, one drop running from the lowest.
void honeycomb(engine::Graphics& g, double s) {
  // Hexagons with corner radius r touch along their sides when their centres are r * sqrt(3)
  // apart. The cells are drawn at 0.97 of r, which leaves a thin gap between them.
  double r = s * 0.165, apart = r * std::sqrt(3.0);
  std::vector<engine::Point> cells{{0, 0}};
  for (int k = 0; k < 6; ++k) {
    // With a corner at the right, a hexagon's sides face 30, 90, 150 degrees and so on, so the
    // neighbours sit at those angles. Index 0 is the centre, 1 the lower right, 2 straight down
    // and 5 straight up.
    double a = std::numbers::pi / 6 + k * std::numbers::pi / 3;
    cells.push_back({apart * std::cos(a), apart * std::sin(a)});
  }
  for (size_t k = 0; k < cells.size(); ++k) {
    // Cells 1 and 5 are the empty ones: a paler fill here, and no shine below.
    outlined(g, k == 1 || k == 5 ? 0xFFE9A8 : 0xFFB300, s);
    g.drawPolygon(around(cells[k], regular(6, r * 0.97, 0)));
    g.endFill();
    if (k != 1 && k != 5) shine(g, cells[k].x - r * 0.5, cells[k].y - r * 0.55, r * 0.5, r * 0.3);
  }
  outlined(g, 0xFFB300, s);
  // The drop hangs from cell 2, the lowest. It starts 0.8 r below the centre, just inside the
  // cell's lower side at about 0.84 r, so the two join without a gap.
  double x = cells[2].x, top = cells[2].y + r * 0.8;
  g.moveTo(x - r * 0.22, top);
  g.cubicTo(x - r * 0.22, top + r * 0.5, x - r * 0.3, top + r * 0.7, x, top + r * 0.9);
  g.cubicTo(x + r * 0.3, top + r * 0.7, x + r * 0.22, top + r * 0.5, x + r * 0.22, top);
  g.closePath();
  g.endFill();
}

// A turtle walking to the right, its shell made of six-sided plates.
void hexagonTurtle(engine::Graphics& g, double s) {
  uint32_t skin = 0x9CCC65;
  outlined(g, skin, s);
  // Legs, head and tail share one fill, so they must not overlap one another. They come before the
  // shell, which then covers the tops of the legs.
  for (double x : {-0.24, 0.16}) g.drawEllipse(s * (x - 0.07), s * 0.1, s * 0.14, s * 0.2);
  g.drawCircle(s * 0.36, -s * 0.04, s * 0.11);
  g.drawPolygon({{-s * 0.36, s * 0.06}, {-s * 0.47, s * 0.12}, {-s * 0.34, s * 0.14}});
  g.endFill();
  outlined(g, 0x558B2F, s);
  g.moveTo(-s * 0.38, s * 0.16);
  g.cubicTo(-s * 0.38, -s * 0.36, s * 0.3, -s * 0.36, s * 0.3, s * 0.16);
  g.closePath();
  g.endFill();
  double r = s * 0.085, apart = r * std::sqrt(3.0);
  // Three plates in a row and two in the gaps beneath. Pointed-top hexagons fit together when the
  // next row is 1.5 r lower and half a step across.
  std::vector<engine::Point> plates{{-s * 0.04 - apart, -s * 0.07}, {-s * 0.04, -s * 0.07}, {-s * 0.04 + apart, -s * 0.07},
                                    {-s * 0.04 - apart / 2, -s * 0.07 + r * 1.5}, {-s * 0.04 + apart / 2, -s * 0.07 + r * 1.5}};
  for (const auto& at : plates) {
    outlined(g, 0xAED581, s);
    g.drawPolygon(around(at, regular(6, r * 0.92)));
    g.endFill();
  }
  g.noStroke();
  g.beginFill(kInk);
  g.drawCircle(s * 0.4, -s * 0.07, s * 0.025);
  g.endFill();
}

// A nut of a nut and bolt: a six-sided block with a round hole.
void nut(engine::Graphics& g, double s) {
  outlined(g, 0xB0BEC5, s);
  g.drawPolygon(regular(6, s * 0.46, 0));
  // A circle inside the polygon in the same fill is cut out of it. The smaller face below repeats
  // the circle at the same radius, otherwise it would cover the hole.
  g.drawCircle(0, 0, s * 0.17);
  g.endFill();
  outlined(g, 0xCFD8DC, s);
  g.drawPolygon(regular(6, s * 0.34, 0));
  g.drawCircle(0, 0, s * 0.17);
  g.endFill();
  shine(g, -s * 0.28, -s * 0.3, s * 0.16, s * 0.08);
}

// A five-sided front: walls `w` wide from `bottom` up to `eaves`, the roof's point at `ridge`.
struct Gable {
  // Fractions of the size, with y downwards, so ridge < eaves < bottom. For {0.82, 0.42, -0.04,
  // -0.46} at size 100 the walls run from x -41 to 41, the floor is at 42, the eaves at -4 and the
  // ridge at -46.
  double w, bottom, eaves, ridge;
  std::vector<engine::Point> outline(double s) const {
    return {{-s * w / 2, s * bottom}, {s * w / 2, s * bottom}, {s * w / 2, s * eaves}, {0, s * ridge}, {-s * w / 2, s * eaves}};
  }
  std::vector<engine::Point> roof(double s) const { return {{s * w / 2, s * eaves}, {0, s * ridge}, {-s * w / 2, s * eaves}}; }
};

// Paints the whole five-sided front, then the roof triangle over its top. Both use the same eaves
// and ridge corners, so their edges meet exactly.
void gable(engine::Graphics& g, double s, const Gable& front, uint32_t walls, uint32_t roof) {
  outlined(g, walls, s);
  g.drawPolygon(front.outline(s));
  g.endFill();
  outlined(g, roof, s);
  g.drawPolygon(front.roof(s));
  g.endFill();
}

void pentagonHouse(engine::Graphics& g, double s) {
  gable(g, s, {0.82, 0.42, -0.04, -0.46}, 0xFFE0B2, 0xE53935);
  outlined(g, 0x8D6E63, s);
  g.drawRoundRect(-s * 0.26, s * 0.1, s * 0.18, s * 0.32, s * 0.04);
  g.endFill();
  outlined(g, 0x90CAF9, s);
  g.drawRect(s * 0.06, s * 0.06, s * 0.2, s * 0.18);
  g.endFill();
  // The window bars cross at the middle of the pane and stop 0.01 s short of its edges, so they do
  // not run over the frame.
  g.lineStyle(s * 0.025, kPaper);
  g.moveTo(s * 0.16, s * 0.07);
  g.lineTo(s * 0.16, s * 0.23);
  g.moveTo(s * 0.07, s * 0.15);
  g.lineTo(s * 0.25, s * 0.15);
}

void birdhouse(engine::Graphics& g, double s) {
  // The post goes first: its top at 0.3 lies behind the house, whose floor is at 0.32.
  outlined(g, 0xA1887F, s);
  g.drawRect(-s * 0.04, s * 0.3, s * 0.08, s * 0.18);
  g.endFill();
  gable(g, s, {0.56, 0.32, -0.08, -0.44}, 0x42A5F5, 0xFFCA28);
  g.noStroke();
  g.beginFill(0x37474F);
  g.drawCircle(0, s * 0.04, s * 0.09);
  g.endFill();
  outlined(g, 0xA1887F, s);
  g.drawRoundRect(-s * 0.1, s * 0.18, s * 0.2, s * 0.04, s * 0.02);
  g.endFill();
}

void barn(engine::Graphics& g, double s) {
  gable(g, s, {0.9, 0.4, -0.06, -0.42}, 0xD84343, 0xB71C1C);
  outlined(g, kPaper, s);
  g.drawRect(-s * 0.08, -s * 0.2, s * 0.16, s * 0.12);
  g.endFill();
  outlined(g, 0x8E2424, s);
  g.drawRect(-s * 0.2, s * 0.04, s * 0.4, s * 0.36);
  g.endFill();
  // The braces run from corner to corner of the door, so they repeat its numbers: x from -0.2 to
  // 0.2 and y from 0.04 to 0.4.
  g.lineStyle(s * 0.035, kPaper);
  g.moveTo(-s * 0.2, s * 0.04);
  g.lineTo(s * 0.2, s * 0.4);
  g.moveTo(s * 0.2, s * 0.04);
  g.lineTo(-s * 0.2, s * 0.4);
  g.noStroke();
}

// The zip of a coat, pulled most of the way up: the closed teeth under the slider and its pull
// tab, a little of it still open at the top.
void zip(engine::Graphics& g, double s) {
  uint32_t coat = 0x4FC3F7, tape = 0x37474F, teeth = 0xFFCA28;
  outlined(g, coat, s);
  g.drawRoundRect(-s * 0.34, -s * 0.46, s * 0.68, s * 0.92, s * 0.1);
  g.endFill();
  outlined(g, darker(coat, 0.3), s);
  g.drawPolygon({{-s * 0.16, -s * 0.46}, {s * 0.16, -s * 0.46}, {0, -s * 0.2}});
  g.endFill();
  outlined(g, tape, s);
  g.drawRect(-s * 0.08, -s * 0.22, s * 0.16, s * 0.68);
  // Mirrors one strip of tape to both sides. The strips start at -0.22, where the straight part
  // ends, so the pieces of this fill meet without overlapping.
  for (double side : {-1.0, 1.0}) {
    g.drawPolygon({{side * s * 0.01, -s * 0.22}, {side * s * 0.08, -s * 0.22}, {side * s * 0.2, -s * 0.46},
                   {side * s * 0.13, -s * 0.46}});
  }
  g.endFill();
  outlined(g, teeth, s);
  // The closed teeth step left and right by turns, 0.02 s either side of the middle. Each is 0.05
  // s high on a step of 0.07 s, which leaves a gap, and the ninth ends at 0.45, just inside the
  // coat's edge at 0.46.
  for (int k = 0; k < 9; ++k) {
    double y = -s * 0.16 + k * s * 0.07, x = k % 2 ? -s * 0.075 : -s * 0.035;
    g.drawRoundRect(x, y, s * 0.11, s * 0.05, s * 0.015);
  }
  // The open teeth sit at t = 1/6, 1/2 and 5/6 of the way up, and move outwards as they rise,
  // following the slanted tapes.
  for (int k = 0; k < 3; ++k) {
    double t = (k + 0.5) / 3, y = -s * 0.24 - t * s * 0.2;
    for (double side : {-1.0, 1.0}) {
      double x = side * (s * 0.05 + t * s * 0.1);
      g.drawRoundRect(x - s * 0.04, y - s * 0.02, s * 0.08, s * 0.04, s * 0.015);
    }
  }
  g.endFill();
  outlined(g, 0xCFD8DC, s);
  g.drawRoundRect(-s * 0.1, -s * 0.26, s * 0.2, s * 0.12, s * 0.04);
  g.drawRoundRect(-s * 0.055, -s * 0.18, s * 0.11, s * 0.26, s * 0.05);
  g.endFill();
  g.noStroke();
  g.beginFill(tape);
  g.drawCircle(0, s * 0.02, s * 0.025);
  g.endFill();
}

// A hen's egg standing up, narrower at the top, with a shine.
void egg(engine::Graphics& g, double s) {
  outlined(g, 0xFBEBD3, s);
  // Four curves, clockwise from the top. The widest point is at y = 0.12, below the middle, which
  // makes the upper part the narrower one.
  g.moveTo(0, -s * 0.44);
  g.cubicTo(s * 0.22, -s * 0.44, s * 0.34, -s * 0.08, s * 0.34, s * 0.12);
  g.cubicTo(s * 0.34, s * 0.34, s * 0.18, s * 0.44, 0, s * 0.44);
  g.cubicTo(-s * 0.18, s * 0.44, -s * 0.34, s * 0.34, -s * 0.34, s * 0.12);
  g.cubicTo(-s * 0.34, -s * 0.08, -s * 0.22, -s * 0.44, 0, -s * 0.44);
  g.closePath();
  g.endFill();
  g.noStroke();
  // A crescent of shade inside the lower right edge: one curve follows the shell down, the other
  // cuts back to the start.
  g.beginFill(darker(0xFBEBD3, 0.08));
  g.moveTo(s * 0.3, s * 0.1);
  g.cubicTo(s * 0.3, s * 0.32, s * 0.16, s * 0.4, 0, s * 0.4);
  g.cubicTo(s * 0.14, s * 0.32, s * 0.24, s * 0.24, s * 0.3, s * 0.1);
  g.closePath();
  g.endFill();
  shine(g, -s * 0.2, -s * 0.22, s * 0.13, s * 0.2);
}

// Two cards of the memory game side by side, the same heart on both: a pair.
void pairOfCards(engine::Graphics& g, double s) {
  // The centres are 0.46 s apart and each card is 0.4 s wide, leaving 0.06 s between them.
  for (double x : {-s * 0.23, s * 0.23}) {
    g.lineStyle(s * 0.04, 0xE8505B);
    g.beginFill(kPaper);
    g.drawRoundRect(x - s * 0.2, -s * 0.28, s * 0.4, s * 0.56, s * 0.07);
    g.endFill();
    g.lineStyle(s * 0.02, darker(0xE53935, 0.35));
    g.beginFill(0xE53935);
    heart(g, s * 0.3, x, s * 0.01);
    g.endFill();
  }
}

struct KitPicture {
  std::string_view name;
  void (*draw)(engine::Graphics&, double);
};
// The names are what picture() is asked for. A new painter needs a row here, and a name in this
// table takes the place of an SVG of the same name.
constexpr KitPicture kKitPictures[] = {
    {"honeycomb", honeycomb},         {"hexagon-turtle", hexagonTurtle}, {"hex-nut", nut},
    {"pentagon-house", pentagonHouse}, {"birdhouse", birdhouse},         {"barn", barn},
    {"zip", zip},                      {"pair-of-cards", pairOfCards},  {"hen-egg", egg},
};

// Exact match, nullptr when the kit has no such picture. The result points into the constant
// table, so it stays valid.
const KitPicture* kitPicture(std::string_view name) {
  for (const auto& p : kKitPictures) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Builds everything in the constructor and keeps no Face, so a later change to the Face does not
// reach the tile.
class Tile : public engine::Button {
 public:
  explicit Tile(const Face& face) : Button("Tile") {
    auto& g = graphics();
    double w = face.width, h = face.height;
    if (face.round) {
      g.beginFill(darker(face.colour, 0.3));
      g.drawCircle(0, kShadowDrop, w / 2);
      g.beginFill(face.colour);
      g.lineStyle(kBorder, kPaper);
      // The path is drawn in by half the border, so a stroke centred on it ends level with the
      // face: at width 200 the radius is 97 and the border runs from 94 to 100.
      g.drawCircle(0, 0, w / 2 - kBorder / 2);
    } else {
      double radius = std::min(w, h) * 0.2;
      g.beginFill(darker(face.colour, 0.3));
      g.drawRoundRect(-w / 2, -h / 2 + kShadowDrop, w, h, radius);
      g.beginFill(face.colour);
      g.lineStyle(kBorder, kPaper);
      g.drawRoundRect(-w / 2 + kBorder / 2, -h / 2 + kBorder / 2, w - kBorder, h - kBorder, radius);
    }
    g.endFill();
    g.noStroke();

    // The word takes 16% of the height but at least 24, and the contents move up by half of that.
    // For a square tile of 200 with a word, the caption is 32, the room min(200, 168) * 0.72,
    // about 121, and the centre is at y = -16. Discs use a smaller share, as their corners are
    // missing.
    double caption = face.word.empty() ? 0 : std::max(24.0, h * 0.16);
    double room = std::min(w, h - caption) * (face.round ? 0.62 : 0.72);
    double centreY = -caption / 2;
    if (!face.picture.empty()) addChild(picture(face.picture, room, 0, centreY));
    // Picture, drawing and text do not exclude each other: those that are set are stacked on the
    // same centre, in this order.
    if (face.drawing) {
      auto drawn = std::make_shared<engine::Shape>();
      face.drawing(drawn->graphics(), room);
      drawn->setPosition(0, centreY);
      addChild(drawn);
    }
    if (!face.text.empty()) {
      double size = face.textSize > 0 ? face.textSize : room * 0.8;
      addChild(text(face.text, size, face.textColour, 0, centreY));
    }
    // Added after the main contents so that it lies over their lower right corner.
    if (!face.badge.empty()) addChild(picture(face.badge, room * 0.42, room * 0.52, centreY + room * 0.4));
    if (!face.word.empty()) {
      // A long word is made smaller to fit inside the border.
      auto word = text(face.word, caption, kInk, 0, h / 2 - caption * 0.95);
      // Keeps two border widths free on each side: one for the border itself, one as margin.
      double fits = w - 4 * kBorder;
      if (word->width() > fits) {
        word->setScale(fits / word->width());
        // text() placed the field's top left corner for the full size, so the shrunken word has to
        // be centred again, with sizes read after the scale is set.
        word->setPosition(-word->width() / 2, h / 2 - caption * 0.95 - word->height() / 2);
      }
      addChild(word);
    }
  }
};

// Unlike the tiles, this is drawn from its top left corner at (0, 0), so it fills the stage when
// placed there.
class Backdrop : public engine::Container {
 public:
  Backdrop(uint32_t sky, uint32_t hills) : Container("RoomBackdrop") {
    auto& g = graphics();
    g.beginFill(sky);
    g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
    // Each puff is its own fill: puffs in one even-odd fill would cut holes where they overlap.
    uint32_t cloud = mix(sky, 0xFFFFFF, 0.7);
    auto puff = [&](double x, double y, double r) {
      g.beginFill(cloud);
      g.drawCircle(x, y, r);
      g.endFill();
    };
    // Each triple is the x, y and radius of a cloud's middle puff; the rest of the cloud is
    // measured from it.
    for (auto [x, y, r] : {std::array{230.0, 120.0, 38.0}, {1010.0, 170.0, 30.0}, {640.0, 80.0, 24.0}}) {
      puff(x - r, y + r * 0.1, r * 0.75);
      puff(x, y - r * 0.25, r);
      puff(x + r, y + r * 0.1, r * 0.75);
      g.beginFill(cloud);
      // The flat base reaches 1.75 r to each side, exactly as far as the outer puffs (r across
      // plus their radius of 0.75 r).
      g.drawRoundRect(x - r * 1.75, y, r * 3.5, r * 0.85, r * 0.42);
      g.endFill();
    }
    g.beginFill(hills);
    g.moveTo(0, 640);
    // The control points on either side of (640, 640) are (420, 600) and (860, 680), equal and
    // opposite steps from it, so the two curves join without a kink.
    g.cubicTo(260, 580, 420, 600, 640, 640);
    g.cubicTo(860, 680, 1040, 590, 1280, 620);
    g.lineTo(1280, 720);
    g.lineTo(0, 720);
    g.closePath();
    g.endFill();
  }
};

}  // namespace

// The second remainder brings negative indexes into range: with 8 colours, -1 becomes 7, and 8
// becomes 0.
uint32_t tileColour(int index) {
  return kTileColours[((index % kTileColourCount) + kTileColourCount) % kTileColourCount];
}

// Blends each channel by itself and rounds to the nearest: halfway from 0x00 to 0xFF is 0x80. `t`
// must stay within 0 to 1, or a channel could spill into its neighbour.
uint32_t mix(uint32_t from, uint32_t to, double t) {
  auto channel = [&](int shift) {
    double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return uint32_t(a + (b - a) * t + 0.5) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Scales each channel and drops the fraction: 0xFF darkened by 0.35 is 165.75, so 165. `by` must
// lie between 0 and 1.
uint32_t darker(uint32_t rgb, double by) {
  auto channel = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * (1 - by)) << shift; };
  return channel(16) | channel(8) | channel(0);
}

Object text(std::string_view words, double size, uint32_t colour, double cx, double cy, bool bold) {
  engine::TextFormat format;
  format.size = size;
  format.color = colour;
  format.bold = bold;
  format.align = engine::TextAlign::Center;
  // The first box is deliberately roomy, one `size` per byte plus one. It is cut down once the
  // text has been set and can be measured, and the position is worked out from those measurements.
  auto field = std::make_shared<engine::TextField>(size * (words.size() + 1.0), size * 2, format);
  field->setText(words);
  double width = field->textWidth() + 2;
  field->setBoxSize(width, field->textHeight());
  field->setPosition(cx - width / 2, cy - field->textHeight() / 2);
  return field;
}

DrawnPicture::DrawnPicture(std::string name, double size) : name_(std::move(name)) {
  // Looks up name_, as the parameter has already been moved from. An unknown name draws nothing
  // but is still kept.
  if (const KitPicture* kit = kitPicture(name_)) kit->draw(graphics(), size);
}

// Unlike text(), this keeps the box it is given and wraps inside it. The field is not positioned
// here; that is left to the caller.
std::shared_ptr<engine::TextField> panelText(double width, double height, double size, bool bold,
                                             std::string_view markup, uint32_t colour, engine::TextAlign align) {
  engine::TextFormat format;
  format.size = size;
  format.bold = bold;
  format.color = colour;
  format.align = align;
  format.wrap = true;
  auto field = std::make_shared<engine::TextField>(width, height, format);
  field->setHtmlText(markup);
  return field;
}

std::shared_ptr<engine::Button> closeButton(std::string className, uint32_t ink) {
  // Only the look is made here: the caller places the button and gives it its action. The disc is
  // 56 across, and the cross reaches 10 units each way from the centre.
  auto button = std::make_shared<engine::Button>(std::move(className));
  auto& g = button->graphics();
  g.beginFill(0xE4E9F2);
  g.drawCircle(0, 0, 28);
  g.endFill();
  g.lineStyle(6, ink);
  g.moveTo(-10, -10);
  g.lineTo(10, 10);
  g.moveTo(10, -10);
  g.lineTo(-10, 10);
  g.noStroke();
  return button;
}

Object caption(std::string_view words, double size, uint32_t colour, double cx, double cy) {
  Object field = text(words, size, colour, cx, cy);
  // The name is what tells a caption apart from other text on the screen.
  field->setName(std::string(kCaption));
  return field;
}

Object picture(std::string_view icon, double size, double cx, double cy) {
  // A drawn picture has its origin in the middle and an SVG at its top left, hence the two ways of
  // placing them. At size 100 centred on (0, 0), the first goes to (0, 0) and the second to (-50,
  // -50).
  if (kitPicture(icon)) {
    auto drawn = std::make_shared<DrawnPicture>(std::string(icon), size);
    drawn->setPosition(cx, cy);
    return drawn;
  }
  auto art = std::make_shared<engine::SvgArt>(std::string(icon), size, size);
  art->setPosition(cx - size / 2, cy - size / 2);
  return art;
}

engine::Factory button(Face face) {
  // The face is captured by value, so the factory can outlive the caller's copy and make any
  // number of separate tiles.
  return [face] { return std::make_shared<Tile>(face); };
}

// `draw` runs again for each object made, so whatever it captures by reference must live as long
// as the factory, and it must not be empty.
engine::Factory group(std::function<void(engine::Container&)> draw) {
  return [draw] {
    auto made = std::make_shared<engine::Container>("Art");
    draw(*made);
    return made;
  };
}

engine::Factory backdrop(uint32_t sky, uint32_t hills) {
  return [sky, hills] { return std::make_shared<Backdrop>(sky, hills); };
}

uint32_t colourOf(std::string_view key) {
  struct Named {
    std::string_view key;
    uint32_t rgb;
  };
  static constexpr Named kColours[] = {
      {"red", 0xE53935},   {"orange", 0xFB8C00}, {"yellow", 0xFDD835}, {"green", 0x43A047},
      {"blue", 0x1E88E5},  {"purple", 0x8E24AA}, {"pink", 0xF48FB1},   {"brown", 0x8D6E63},
      {"black", 0x262626}, {"white", 0xFFFFFF},
  };
  for (const auto& c : kColours) {
    if (c.key == key) return c.rgb;
  }
  // Mid grey for a key that is not in the table; the match is exact, capitals included.
  return 0x9E9E9E;
}

uint32_t groundFor(uint32_t rgb) {
  double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // Weights the channels by how bright they look, green most. Yellow 0xFDD835 comes to about 0.83
  // and gets the slate ground; green 0x43A047 comes to about 0.52 and gets paper.
  double light = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
  return light > 0.7 ? 0x7E9BC6 : kPaper;
}

Drawing shape(std::string_view key, uint32_t fill) {
  // The drawing may run long after this call, so it keeps its own copy of the key rather than a
  // view of the caller's text.
  std::string name(key);
  return [name, fill](engine::Graphics& g, double s) {
    g.lineStyle(s * 0.05, darker(fill, 0.35));
    g.beginFill(fill);
    // The shapes stop a little short of r, which leaves room in the box for the outer half of the
    // outline.
    double r = s / 2;
    if (name == "circle") {
      g.drawCircle(0, 0, r * 0.9);
    } else if (name == "square") {
      g.drawRoundRect(-r * 0.8, -r * 0.8, r * 1.6, r * 1.6, r * 0.1);
    } else if (name == "triangle") {
      g.drawPolygon(regular(3, r * 0.95, -std::numbers::pi / 2));
    } else if (name == "rectangle") {
      g.drawRoundRect(-r * 0.95, -r * 0.55, r * 1.9, r * 1.1, r * 0.08);
    } else if (name == "star") {
      g.drawPolygon(starPoints(r * 0.95, r * 0.42));
    } else if (name == "heart") {
      heart(g, s);
    } else if (name == "oval") {
      g.drawEllipse(-r * 0.95, -r * 0.62, r * 1.9, r * 1.24);
    } else if (name == "diamond") {
      g.drawPolygon({{0, -r * 0.95}, {r * 0.62, 0}, {0, r * 0.95}, {-r * 0.62, 0}});
    } else if (name == "pentagon") {
      g.drawPolygon(regular(5, r * 0.92));
    } else if (name == "hexagon") {
      g.drawPolygon(regular(6, r * 0.92, 0));
    } else {
      // An unknown key still shows something: a dot half the box across.
      g.drawCircle(0, 0, r * 0.5);
    }
    g.endFill();
  };
}

Drawing swatch(uint32_t fill) {
  return [fill](engine::Graphics& g, double s) {
    double r = s / 2;
    g.lineStyle(s * 0.04, darker(fill, 0.3));
    g.beginFill(fill);
    // Four curves with uneven control points make the blob slightly lopsided; the last one ends
    // where the first began.
    g.moveTo(0, -r * 0.9);
    g.cubicTo(r * 0.6, -r * 0.95, r * 0.98, -r * 0.45, r * 0.9, r * 0.05);
    g.cubicTo(r * 0.85, r * 0.6, r * 0.35, r * 0.95, -r * 0.1, r * 0.9);
    g.cubicTo(-r * 0.7, r * 0.85, -r * 0.98, r * 0.35, -r * 0.9, -r * 0.1);
    g.cubicTo(-r * 0.82, -r * 0.6, -r * 0.5, -r * 0.86, 0, -r * 0.9);
    g.closePath();
    g.endFill();
    g.noStroke();
    g.beginFill(0xFFFFFF, 0.35);
    g.drawEllipse(-r * 0.55, -r * 0.6, r * 0.45, r * 0.28);
    g.endFill();
  };
}

}  // namespace app::art
