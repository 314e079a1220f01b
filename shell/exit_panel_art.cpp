/*
 * Draws the pieces of the exit panel and places them on its timeline. placeExitPanel puts them on
 * a single frame under the names by which ExitPanel looks them up. The slots' geometry has one
 * source: cardOf works out a card, placeholderOf insets the picture area, and the backdrop,
 * placeholders, link fields and arrows follow from these two. The backdrop is drawn in panel
 * coordinates, while the buttons and placeholders draw around their own origin and are moved into
 * place by their transform.
 */
#include "shell/exit_panel_art.h"

#include <cmath>
#include <numbers>

#include "engine/stage.h"
#include "engine/svg_art.h"
#include "shell/panel_hint.h"
#include "shell/scenery_art.h"
#include "shell/shell_art.h"

namespace shell {

namespace {

using engine::make;

constexpr uint32_t kInk = 0x34466B;
constexpr uint32_t kSoftInk = 0x5F6B85;
constexpr uint32_t kLinkInk = 0x46608F;
constexpr uint32_t kBand = 0xEAF0F9;
constexpr uint32_t kCardEdge = 0xCFD8E6;
constexpr uint32_t kArrowBlue = 0x4F7FE0;

// The panel's card, and the band of the grown-ups' part within it.
constexpr engine::Rect kPanel = {200, 76, 1080, 640};
constexpr engine::Rect kBandArea = {218, 388, 1062, 626};
// The step leaves 27 between cards (223 - 196). The cards start at 232, 455 and 678, and the third
// ends at 874, which leaves room in the band for the "More apps" button.
constexpr double kCardTop = 440, kCardWidth = 196, kCardHeight = 178, kCardStep = 223, kFirstCard = 232;
// The inset on both sides and the picture add up to the card's width: 14 + 168 + 14 = 196. Change
// one and the others must follow.
constexpr double kPictureInset = 14, kPictureWidth = 168, kPictureHeight = 126;
constexpr engine::Point kHandSpot = {1002, 346};  // the hint's hand, beside the play sign

std::shared_ptr<engine::Shape> panelBackdrop() {
  auto shape = std::make_shared<engine::Shape>();
  auto& g = shape->graphics();
  panel_art::drawCardOverStage(g, kPanel, {.dim = 0.55, .radius = 48, .edge = 8, .edgeColour = 0xFFD166,
                                           .face = 0xFFF8EC});
  // The grown-ups' part: a calm band with its own cards, well below the two big choices.
  g.beginFill(kBand);
  g.drawRoundRect(kBandArea.left, kBandArea.top, kBandArea.width(), kBandArea.height(), 30);
  g.endFill();
  for (int k = 1; k <= 3; ++k) {
    engine::Rect card = panel_art::cardOf(k);
    // The shadow is the card's own shape, 3 lower and painted first, so only its lower rim shows.
    g.beginFill(0x8896B0, 0.22);
    g.drawRoundRect(card.left, card.top + 3, card.width(), card.height(), 18);
    g.endFill();
    g.lineStyle(2, kCardEdge);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(card.left, card.top, card.width(), card.height(), 18);
    g.endFill();
    // Ends the outline, or the next card's shadow would get one too.
    g.noStroke();
  }
  return shape;
}

std::shared_ptr<engine::TextField> label(double width, double height, engine::TextFormat format,
                                         std::string_view text) {
  auto field = std::make_shared<engine::TextField>(width, height, std::move(format));
  field->setText(text);
  return field;
}

// A picture from the art library, `size` across, centred on the origin.
std::shared_ptr<engine::Container> centredPicture(const char* picture, double size, double rotation = 0) {
  auto holder = std::make_shared<engine::Container>();
  auto& art = holder->addChild(std::make_shared<engine::SvgArt>(picture, size, size));
  // The art is shifted by half its size inside the holder, so the holder turns it about the
  // picture's centre and not about a corner.
  art.setPosition(-size / 2, -size / 2);
  holder->setRotation(rotation);
  return holder;
}

std::shared_ptr<const engine::Timeline> wavingHandTimeline() {
  static const auto timeline = [] {
    constexpr int kFrames = 24;
    engine::TimelineBuilder b(kFrames);
    engine::Placement hand{0, "", 1, kFrames, [] { return centredPicture("waving-hand", 84); }, {}, {}};
    // One full sine wave over the 24 frames: the tilt is 18 at frame 6, -18 at frame 18 and back
    // to 0 at frame 24, so frame 1 follows on without a jump.
    hand.motion = [](int n) {
      return engine::Transform{0, 0, 1, 1, 18 * std::sin(n * 2 * std::numbers::pi / kFrames), 1};
    };
    b.place(hand);
    return b.build();
  }();
  return timeline;
}

}  // namespace

namespace panel_art {

// Paints back to front: a veil over the whole stage, the card's shadow, then the card with its
// edge. The shadow drops by 0.3 of the corner radius, 14.4 for a radius of 48. It leaves no stroke
// set, so callers can go on filling shapes.
void drawCardOverStage(engine::Graphics& g, const engine::Rect& card, const CardLook& look) {
  g.beginFill(0x1E2A4F, look.dim);
  g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
  g.endFill();
  g.beginFill(0x000000, 0.18);
  g.drawRoundRect(card.left, card.top + look.radius * 0.3, card.width(), card.height(), look.radius);
  g.endFill();
  g.lineStyle(look.edge, look.edgeColour);
  g.beginFill(look.face);
  g.drawRoundRect(card.left, card.top, card.width(), card.height(), look.radius);
  g.endFill();
  g.noStroke();
}

// k counts from 1. Slot 2 spans 455 to 651 across and 440 to 618 down.
engine::Rect cardOf(int k) {
  double left = kFirstCard + (k - 1) * kCardStep;
  return {left, kCardTop, left + kCardWidth, kCardTop + kCardHeight};
}

// For slot 1 this is 246 to 414 across and 454 to 580 down, which leaves 38 of the card below the
// picture for the arrow.
engine::Rect placeholderOf(int k) {
  engine::Rect card = cardOf(k);
  double left = card.left + kPictureInset, top = card.top + kPictureInset;
  return {left, top, left + kPictureWidth, top + kPictureHeight};
}

// Every slot starts with the same address, hence the unused slot number; linkTextArrived replaces
// it. The field is 40 narrower than the picture, clear of the arrow at the right.
std::shared_ptr<engine::TextField> linkText(int) {
  engine::TextFormat format;
  format.size = 13;
  format.color = kLinkInk;
  return label(kPictureWidth - 40, 24, format, SPROUT_STORE_PAGE);
}

std::shared_ptr<engine::DisplayObject> pointingHand() { return centredPicture("backhand-index-pointing-up", 72, -40); }

// Starts empty; startPicture writes the first message.
std::shared_ptr<engine::TextField> infoBox() {
  engine::TextFormat format;
  format.size = 13.5;
  format.color = kSoftInk;
  format.align = engine::TextAlign::Right;
  format.wrap = true;  // the error text takes two lines
  return label(520, 46, format, "");
}

// The names given here must match the ones ExitPanel asks for, and `frame` must be the frame its
// set-up script runs on.
void placeExitPanel(engine::TimelineBuilder& panel, int frame) {
  // The parameter `make` hides engine::make inside this lambda only; the calls below use the
  // engine's.
  auto place = [&](int depth, std::string name, engine::Factory make, engine::Transform t = {}) {
    panel.place(depth, std::move(name), frame, frame, std::move(make), t);
  };
  place(0, "", panelBackdrop);
  place(1, "boyMovie", make<art::WavingSeedling>(), {640, 300, 0.8, 0.8});
  place(2, "playHand", make<WavingHand>(), {282, 326});
  place(10, "button_yes", make<PanelButton>(true), {400, 232});
  place(11, "button_No", make<PanelButton>(false), {880, 232});
  place(12, "h1nt12", make<HintHand>(), {kHandSpot.x, kHandSpot.y});
  place(13, "h1nt1xxx2", make<PanelHintHand>(), {kHandSpot.x, kHandSpot.y});

  engine::TextFormat heading;
  heading.size = 23;
  heading.bold = true;
  heading.color = kInk;
  place(20, "", [heading] { return label(320, 34, heading, "Our other apps"); },
        {kFirstCard + 4, kBandArea.top + 10});
  // The box is 520 wide and starts 536 left of the band's edge, so its right-aligned text ends 16
  // short of it.
  place(21, "infoBox", [] { return infoBox(); }, {kBandArea.right - 536, kBandArea.top + 5});
  for (int k = 1; k <= 3; ++k) {
    engine::Rect spot = placeholderOf(k);
    std::string n = std::to_string(k);
    // Depths go by kind, then by slot: slot 2 has its placeholder at 32, its link field at 42 and
    // its arrow at 52.
    place(30 + k, "demo" + n + "Ax", make<PromoPlaceholder>(spot.width(), spot.height()), {spot.left, spot.top});
    // The link stays the field's plain text, which a release on the slot opens, but the card
    // never shows it: an address means nothing to a child, and the picture names the app.
    place(40 + k, "textA" + n, [k] { return linkText(k); }, {spot.left, spot.bottom + 8, 1, 1, 0, 0});
    place(50 + k, "btnLoad" + n + "Ax", make<ArrowButton>(), {spot.right - 16, spot.bottom + 21});
  }
  engine::Rect last = cardOf(3);
  // Stands one card gap after the third card, at 874 + 27 = 901, and ends at 1051, inside the
  // band's 1062.
  place(60, "ourApps1m1", make<MoreAppsButton>(), {last.right + (kCardStep - kCardWidth), kCardTop});
}

}  // namespace panel_art

// Stands in until the slot's picture arrives, and stays beneath it to take the releases.
// pictureArrived copies its position and size, so a change of size here changes the picture as
// well.
PromoPlaceholder::PromoPlaceholder(double width, double height) : Container("PromoPlaceholder") {
  auto& g = graphics();
  g.beginFill(0xDDE4EF);
  g.drawRoundRect(0, 0, width, height, 10);
  g.endFill();
  // The icon scales with the height: at 126 it is about 58 across and starts about 20 down,
  // centred in the width, with three dots 14 apart below it.
  double icon = height * 0.46, x = (width - icon) / 2, y = height * 0.16;
  g.lineStyle(4, 0xB4C0D4);
  g.beginFill(0xEEF2F8);
  g.drawRoundRect(x, y, icon, icon, icon * 0.26);
  g.endFill();
  g.noStroke();
  g.beginFill(0xB4C0D4);
  for (int i = -1; i <= 1; ++i) g.drawCircle(width / 2 + i * 14, y + icon + 18, 4);
  g.endFill();
}

ArrowButton::ArrowButton() : Button("ArrowButton") {
  auto& g = graphics();
  g.beginFill(0xFFFFFF);
  g.drawCircle(0, 0, 19);
  g.endFill();
  g.beginFill(kArrowBlue);
  g.drawCircle(0, 0, 16);
  g.endFill();
  // Most of a circle, turning clockwise, with its head at the end.
  constexpr double kRadius = 8;
  g.lineStyle(3.5, 0xFFFFFF);
  // 20 steps of 13.5 degrees run from -60 to 210, three quarters of a circle. With y pointing
  // down, growing angles turn clockwise. The first point only moves the pen, so no stray line
  // leads to the arc.
  for (int i = 0; i <= 20; ++i) {
    double a = (-60 + i * 13.5) * std::numbers::pi / 180;
    double x = kRadius * std::cos(a), y = kRadius * std::sin(a);
    if (i == 0) {
      g.moveTo(x, y);
    } else {
      g.lineTo(x, y);
    }
  }
  g.noStroke();
  g.beginFill(0xFFFFFF);
  g.drawPolygon({{1, -14}, {9, -6}, {-1, -3}});
  g.endFill();
}

// Repeats the slot cards' shadow, edge and height, so that it lines up with them when placed at
// kCardTop.
MoreAppsButton::MoreAppsButton() : Button("MoreAppsButton") {
  auto& g = graphics();
  g.beginFill(0x8896B0, 0.22);
  g.drawRoundRect(0, 3, 150, kCardHeight, 18);
  g.endFill();
  g.lineStyle(2, kCardEdge);
  g.beginFill(0xFFFFFF);
  g.drawRoundRect(0, 0, 150, kCardHeight, 18);
  g.endFill();
  g.noStroke();
  constexpr uint32_t kTiles[] = {0xFF8A3D, 0x4CC35A, 0x4F7FE0, 0xFFC93C};
  for (int i = 0; i < 4; ++i) {
    g.beginFill(kTiles[i]);
    // Two by two: i % 2 picks the column and i / 2, in whole numbers, the row. Tile 3 lands at 77,
    // 62.
    g.drawRoundRect(39 + (i % 2) * 38, 24 + (i / 2) * 38, 32, 32, 9);
    g.endFill();
  }
  engine::TextFormat format;
  format.size = 21;
  format.bold = true;
  format.color = kInk;
  format.align = engine::TextAlign::Center;
  auto& text = addChild(label(150, 60, format, "More apps"));
  text.setPosition(0, 112);
}

HintHand::HintHand() : Button("HintHand") {
  addChild(panel_art::pointingHand());
  // The hand lies over the play sign's surroundings, and presses must go through it to whatever is
  // beneath.
  setPointerTransparent(true);
}

WavingHand::WavingHand() : MovieClip("WavingHand", wavingHandTimeline()) {}

}  // namespace shell
