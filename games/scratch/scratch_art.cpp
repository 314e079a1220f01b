#include "games/scratch/scratch_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "app/art.h"
#include "engine/text_field.h"
#include "games/scratch/reward_clip.h"
#include "games/scratch/scratch_strokes.h"

namespace games::scratch_art {

namespace {

namespace art = app::art;
using engine::Point;
using engine::Rect;

// The box a letter is fitted into on the card; a numeral's is smaller, to leave room for the
// row of things it counts.
struct GlyphBox {
  Point centre;
  double width, height;
};
constexpr GlyphBox kLetterBox{{400, 270}, 440, 450};
constexpr GlyphBox kNumeralBox{{400, 255}, 400, 340};
constexpr Point kGlyphCentre = kLetterBox.centre;

const GlyphBox& boxOf(std::string_view key) {
  return !key.empty() && key[0] >= '0' && key[0] <= '9' ? kNumeralBox : kLetterBox;
}
constexpr double kReferenceSize = 200;
constexpr Point kShadowOffset{6, 9};  // the letter's shadow on the card, from the letter
constexpr double kCardBorder = 12;

constexpr uint32_t kCoverColours[] = {0xB39DDB, 0x80CBC4, 0xF48FB1, 0x90CAF9,
                                      0xFFCC80, 0xA5D6A7, 0xCE93D8, 0x81D4FA};
constexpr uint32_t kLetterColours[] = {0xF4511E, 0x1E88E5, 0x43A047, 0xFB8C00,
                                       0x8E24AA, 0xE91E63, 0x00ACC1, 0x3949AB};
constexpr uint32_t kCardPaper = 0xFFFDF7;

constexpr int kHintFrames = 48;
constexpr int kPartFrames = 40;
constexpr int kSparkles = 8;
constexpr int kSparkleFrames = 20;

Rect coverRect() { return Rect::of(kCoverRect.x, kCoverRect.y, kCoverRect.width, kCoverRect.height); }

uint32_t coverColour(int index) { return kCoverColours[index % std::size(kCoverColours)]; }
uint32_t letterColour(int index) { return kLetterColours[index % std::size(kLetterColours)]; }

std::shared_ptr<engine::TextField> glyphField(std::string_view key, double size, uint32_t colour) {
  engine::TextFormat format;
  format.size = size;
  format.color = colour;
  format.bold = true;
  auto field = std::make_shared<engine::TextField>(size * (key.size() + 1.0), size * 2, format);
  field->setText(key);
  return field;
}

// The letter, as large as fits the card: its font size, and where its field and its ink stand.
struct GlyphFit {
  double size = 0;
  Point fieldAt;
  Rect ink;
};

const GlyphFit& fitOf(std::string_view key) {
  // Entries of a std::map do not move when others are added, so the references handed out stay
  // valid. Nothing locks the map, so calls must come from one thread.
  static std::map<std::string, GlyphFit, std::less<>> fits;
  auto found = fits.find(key);
  if (found != fits.end()) return found->second;
  const GlyphBox& box = boxOf(key);
  Rect probe = glyphField(key, kReferenceSize, 0)->glyphBounds();
  GlyphFit fit;
  // The smaller ratio wins, so neither side outgrows the box. A letter whose ink is 150 by 225 at
  // size 200 gets min(440 / 150, 450 / 225) = 2, so size 400.
  fit.size = probe.empty()
                 ? kReferenceSize
                 : kReferenceSize * std::min(box.width / probe.width(), box.height / probe.height());
  Rect ink = glyphField(key, fit.size, 0)->glyphBounds();
  // A key without ink gets the whole box, so that strokes are not scaled by a width or height of
  // zero.
  if (ink.empty()) ink = Rect::of(0, 0, box.width, box.height);
  // Centres the ink, not the field. Ink from 60 to 340 across has its middle at 200, so in the
  // letter box the field starts at x = 200 and the ink spans 260 to 540.
  fit.fieldAt = {box.centre.x - (ink.left + ink.right) / 2, box.centre.y - (ink.top + ink.bottom) / 2};
  fit.ink = {fit.fieldAt.x + ink.left, fit.fieldAt.y + ink.top, fit.fieldAt.x + ink.right,
             fit.fieldAt.y + ink.bottom};
  return fits.emplace(std::string(key), fit).first->second;
}

// A small fixed sequence standing in for randomness, so that every run draws the same texture.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  double next() {
    // Unsigned arithmetic wraps by definition, so the sequence is repeatable. Adding or removing a
    // draw shifts whatever is drawn later from the same Scatter.
    state_ = state_ * 1664525u + 1013904223u;
    return double(state_ >> 8) / double(1u << 24);
  }

 private:
  uint32_t state_;
};

// A four-pointed twinkle centred on (x, y).
void twinkle(engine::Graphics& g, double x, double y, double r) {
  const double w = r * 0.28;
  g.drawPolygon({{x, y - r},
                 {x + w, y - w},
                 {x + r, y},
                 {x + w, y + w},
                 {x, y + r},
                 {x - w, y + w},
                 {x - r, y},
                 {x - w, y - w}});
}

void addOutline(engine::Graphics& g, const std::vector<engine::PathCommand>& commands, Point offset) {
  for (const auto& c : commands) {
    switch (c.kind) {
      case engine::PathCommand::Kind::Move:
        g.moveTo(c.p1.x + offset.x, c.p1.y + offset.y);
        break;
      case engine::PathCommand::Kind::Line:
        g.lineTo(c.p1.x + offset.x, c.p1.y + offset.y);
        break;
      case engine::PathCommand::Kind::Quad:
        g.curveTo(c.p1.x + offset.x, c.p1.y + offset.y, c.p2.x + offset.x, c.p2.y + offset.y);
        break;
      case engine::PathCommand::Kind::Cubic:
        g.cubicTo(c.p1.x + offset.x, c.p1.y + offset.y, c.p2.x + offset.x, c.p2.y + offset.y,
                  c.p3.x + offset.x, c.p3.y + offset.y);
        break;
      case engine::PathCommand::Kind::Close:
        g.closePath();
        break;
    }
  }
}

double length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Points every `step` units along a polyline, from its start.
std::vector<Point> along(const std::vector<Point>& line, double step) {
  std::vector<Point> out;
  if (line.empty()) return out;
  out.push_back(line.front());
  // The distance walked since the last point, so that the spacing runs on round corners. With step
  // 24 and a first segment of 30, points fall at 0 and 24, 6 is carried, and the next comes 18
  // into the second segment.
  double carried = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    double segment = length(line[i - 1], line[i]);
    double at = step - carried;
    // A segment of zero length does not enter the loop: `carried` stays below `step`, so `at` is
    // above zero and nothing is divided by zero.
    while (at <= segment) {
      double t = at / segment;
      out.push_back(
          {line[i - 1].x + (line[i].x - line[i - 1].x) * t, line[i - 1].y + (line[i].y - line[i - 1].y) * t});
      at += step;
    }
    carried = segment - (at - step);
  }
  return out;
}

// Where a point a share `t` of the way along the polyline lies.
Point pointAlong(const std::vector<Point>& line, double t) {
  double total = 0;
  for (size_t i = 1; i < line.size(); ++i) total += length(line[i - 1], line[i]);
  // Walks the line, using up `want`. For lengths 30 and 70 and t = 0.5, want is 50; the first
  // segment leaves 20, so the point lies 20 / 70 along the second.
  double want = std::clamp(t, 0.0, 1.0) * total;
  for (size_t i = 1; i < line.size(); ++i) {
    double segment = length(line[i - 1], line[i]);
    if (want <= segment && segment > 0) {
      double s = want / segment;
      return {line[i - 1].x + (line[i].x - line[i - 1].x) * s,
              line[i - 1].y + (line[i].y - line[i - 1].y) * s};
    }
    want -= segment;
  }
  // Reached when rounding leaves some of `want` over or the line has no length. The line must hold
  // at least one point.
  return line.back();
}

// The card under the cover: paper in a coloured frame, and the letter, large and bright.
engine::Factory card(const ScratchItem& item, int index) {
  return art::group([&item, index](engine::Container& c) {
    Rect frame = coverRect().inflated(kCardBorder);
    uint32_t colour = letterColour(index);
    auto& g = c.graphics();
    g.beginFill(art::darker(colour, 0.45), 0.35);
    g.drawRoundRect(frame.left, frame.top + 10, frame.width(), frame.height(), 48);
    g.beginFill(art::mix(colour, art::kPaper, 0.45));
    g.drawRoundRect(frame.left, frame.top, frame.width(), frame.height(), 48);
    g.beginFill(kCardPaper);
    g.drawRoundRect(kCoverRect.x, kCoverRect.y, kCoverRect.width, kCoverRect.height, 38);
    g.endFill();
    const GlyphFit& fit = fitOf(item.key);
    auto shadow = glyphField(item.key, fit.size, art::darker(colour, 0.35));
    shadow->setPosition(fit.fieldAt.x + kShadowOffset.x, fit.fieldAt.y + kShadowOffset.y);
    c.addChild(shadow);
    auto letter = glyphField(item.key, fit.size, colour);
    letter->setPosition(fit.fieldAt.x, fit.fieldAt.y);
    c.addChild(letter);
  });
}

// The badge swells and settles once a second in eight steps: each step redraws the cover under it.
constexpr int kPulseFrames = 24, kFramesAStep = 3;

// The k-th stroke's numbered start badge; played, it swells and settles again and again.
std::shared_ptr<const engine::Timeline> badgeTimeline(size_t k, uint32_t ink) {
  engine::TimelineBuilder b(kPulseFrames);
  engine::Placement badge{1, "", 1, kPulseFrames, art::group([k, ink](engine::Container& c) {
                            auto& g = c.graphics();
                            g.lineStyle(4, ink);
                            g.beginFill(art::kPaper);
                            g.drawCircle(0, 0, 21);
                            g.endFill();
                            c.addChild(art::text(std::to_string(k + 1), 30, ink, 0, 0));
                          }),
                          {}, {}};
  badge.motion = [](int n) {
    double step = n / kFramesAStep * kFramesAStep;
    double swell = 1 + 0.3 * std::pow(std::sin(std::numbers::pi * step / kPulseFrames), 2);
    return engine::Transform{0, 0, swell, swell, 0, 1};
  };
  b.place(badge);
  return b.build();
}

// The letter's writing strokes, each a band `width` wide drawn along it, shifted by `offset`.
void drawBand(engine::Graphics& g, const std::vector<std::vector<Point>>& strokes, Point offset, double width,
              uint32_t colour, double alpha) {
  for (const auto& stroke : strokes) {
    g.lineStyle(width, colour, alpha);
    g.moveTo(stroke.front().x + offset.x, stroke.front().y + offset.y);
    for (size_t k = 1; k < stroke.size(); ++k) g.lineTo(stroke[k].x + offset.x, stroke[k].y + offset.y);
  }
  g.noStroke();
}

// The cover: a sparkling foil band along the letter's strokes, the letter's outline faint on it,
// and the strokes as dotted lines, each with its number at the start and an arrow at the end.
class ScratchCover : public engine::Container {
 public:
  ScratchCover(const ScratchItem& item, int index) : Container("ScratchCover") {
    const uint32_t base = coverColour(index);
    const uint32_t deep = art::darker(base, 0.35);
    const auto strokes = guideStrokes(item);
    const Point toCover{-kCoverRect.x, -kCoverRect.y};
    auto& g = graphics();
    // The card's frame, unseen: the cells are counted within it.
    g.beginFill(base, 0.0);
    g.drawRect(0, 0, kCoverRect.width, kCoverRect.height);
    g.endFill();
    // The band, and over it the letter's own shape and its shadow's where they reach past the
    // band: nothing of the letter shows before it is uncovered.
    const GlyphFit& fit = fitOf(item.key);
    const Point offset{fit.fieldAt.x - kCoverRect.x, fit.fieldAt.y - kCoverRect.y};
    const auto glyph = glyphField(item.key, fit.size, 0)->glyphOutline();
    auto silhouettes = [&](double rim) {
      for (Point at : {offset, Point{offset.x + kShadowOffset.x, offset.y + kShadowOffset.y}}) {
        if (rim > 0) {
          g.lineStyle(rim, art::darker(base, 0.12));
        } else {
          g.beginFill(base);
        }
        addOutline(g, glyph, at);
        if (rim > 0) {
          g.noStroke();
        } else {
          g.endFill();
        }
      }
    };
    drawBand(g, strokes, toCover, kStrokeBandWidth, art::darker(base, 0.12), 1.0);
    silhouettes(14);
    drawBand(g, strokes, toCover, kStrokeBandWidth - 14, base, 1.0);
    silhouettes(0);
    Scatter scatter(uint32_t(index) + 7);
    for (const auto& stroke : strokes) {
      for (Point at : along(stroke, 46)) {
        double x = at.x - kCoverRect.x + (scatter.next() - 0.5) * 60;
        double y = at.y - kCoverRect.y + (scatter.next() - 0.5) * 60;
        g.beginFill(art::kPaper, 0.45 + 0.35 * scatter.next());
        twinkle(g, x, y, 5 + scatter.next() * 6);
        g.endFill();
      }
    }

    // The outline and the guides are drawn with the band, as one drawing: one raster to copy
    // wherever the finger uncovers the card.
    g.lineStyle(7, art::kPaper, 0.5);
    addOutline(g, glyph, offset);
    g.noStroke();
    for (const auto& stroke : strokes) {
      std::vector<Point> local;
      for (Point p : stroke) local.push_back({p.x - kCoverRect.x, p.y - kCoverRect.y});
      for (Point dot : along(local, 24)) {
        g.beginFill(art::kPaper, 0.95);
        g.drawCircle(dot.x, dot.y, 5.5);
        g.endFill();
      }
      if (local.size() >= 2) {
        Point tip = local.back(), from = local[local.size() - 2];
        double angle = std::atan2(tip.y - from.y, tip.x - from.x);
        auto turn = [&](double by, double r) {
          return Point{tip.x + r * std::cos(angle + by), tip.y + r * std::sin(angle + by)};
        };
        g.lineStyle(4, deep);
        g.beginFill(art::kPaper);
        g.drawPolygon({turn(0, 16), turn(2.5, 24), turn(-2.5, 24)});
        g.endFill();
        g.noStroke();
      }
    }
    for (size_t k = 0; k < strokes.size(); ++k) {
      auto badge = std::make_shared<engine::MovieClip>(strokeBadgeName(k), badgeTimeline(k, deep));
      badge->setName(strokeBadgeName(k));
      badge->setPosition(strokes[k].front().x - kCoverRect.x, strokes[k].front().y - kCoverRect.y);
      badge->stop();
      addChild(badge);
    }
  }
};

// The input surface: it draws nothing, yet takes the pointer along the letter's strokes only.
engine::Factory surface(const ScratchItem& item) {
  return [&item] {
    auto made = std::make_shared<engine::Container>("ScratchSurface");
    drawBand(made->graphics(), guideStrokes(item), {0, 0}, kStrokeBandWidth, art::kPaper, 0.0);
    return made;
  };
}

// The hint: a hand that shows where the first stroke starts and which way it goes, again and again.
engine::Factory hint(const ScratchItem& item) {
  // The stroke is measured when the hand first moves, not while the root timeline is built: the
  // glyphs of all 36 screens would otherwise be laid out before the app shows its first frame.
  auto first = std::make_shared<std::vector<Point>>();
  engine::TimelineBuilder b(kHintFrames);
  engine::Placement hand{1,
                         "",
                         1,
                         kHintFrames,
                         art::group([](engine::Container& c) {
                           c.addChild(art::picture("backhand-index-pointing-up", 96, 10, 46));
                         }),
                         {},
                         {}};
  hand.motion = [first, &item](int n) {
    // Found once, then shared by the clips made from this timeline. The item must have a stroke,
    // and that stroke a point.
    if (first->empty()) *first = guideStrokes(item).front();
    constexpr int kFadeIn = 6, kMoving = 28, kFadeOut = 8;
    // The hand stands still while it fades in, moves from n = 6 to 34 and stops at 0.7 of the
    // stroke. At n = 20, t and `eased` are both 0.5, so it is 0.35 of the way along.
    double t = std::clamp(double(n - kFadeIn) / kMoving, 0.0, 1.0);
    double eased = t * t * (3 - 2 * t);
    Point at = pointAlong(*first, 0.7 * eased);
    // Full from n = 6, fading after 34 and gone from 42 on, so the jump back to the start when the
    // 48 frames repeat is not seen.
    double alpha = n < kFadeIn                        ? double(n) / kFadeIn
                   : n < kFadeIn + kMoving            ? 1.0
                   : n < kFadeIn + kMoving + kFadeOut ? 1.0 - double(n - kFadeIn - kMoving) / kFadeOut
                                                      : 0.0;
    return engine::Transform{at.x, at.y, 1, 1, 0, alpha};
  };
  b.place(hand);
  auto timeline = b.build();
  return [timeline] {
    auto clip = std::make_shared<engine::MovieClip>("ScratchHint", timeline);
    clip->setPointerTransparent(true);
    return clip;
  };
}

// A gentle hop of `height` over `frames`, with a squash as it lands.
engine::Transform hop(int n, int frames, Point at, double height, double scale = 1) {
  // Before and after its hop a picture stands at rest, so callers may pass n less a delay, even
  // below zero.
  if (n < 0 || n >= frames) return {at.x, at.y, scale, scale, 0, 1};
  double t = double(n) / frames;
  double lift = std::sin(t * std::numbers::pi) * height;
  double squash = 1 + 0.12 * std::sin(t * 2 * std::numbers::pi);
  // What one axis gains the other loses. With 18 frames, n = 9 is the top: full lift and no
  // squash.
  return {at.x, at.y - lift, scale * squash, scale * (2 - squash), 0, 1};
}

// Pops in over a few frames, a little past full size and back.
double popScale(int n) {
  constexpr double kSteps[] = {0.3, 0.7, 1.1, 1.25, 1.12, 1.0};
  return n >= 0 && n < 6 ? kSteps[n] : 1.0;
}

// Where the k-th of `count` pictures stands in the reward's row, and how large it is.
struct RowSpot {
  Point at;
  double size;
};
RowSpot rowSpot(int k, int count) {
  // Up to five pictures stand 100 apart; more are squeezed into 540. Ten get a pitch of 54,
  // centres from 157 to 643 and a size of 48.6.
  double pitch = std::min(100.0, 540.0 / count);
  return {{kGlyphCentre.x + (k - (count - 1) / 2.0) * pitch, 556}, pitch * 0.9};
}

engine::Factory pictureOf(std::string_view icon, double size) {
  std::string name(icon);
  return art::group([name, size](engine::Container& c) { c.addChild(art::picture(name, size, 0, 0)); });
}

// A child the reward's cues start: the pictures it holds hop, one after another, from frame 2.
std::shared_ptr<const engine::Timeline> partTimeline(const ScratchItem& item, int first, int count) {
  engine::TimelineBuilder b(kPartFrames);
  for (int k = first; k < first + count; ++k) {
    // Worked out from the item's whole count, not the part's, so that the parts together fill one
    // row.
    RowSpot spot = rowSpot(k, item.count);
    engine::Placement p{1 + k, "", 1, kPartFrames, pictureOf(item.picture, spot.size), {}, {}};
    // Hops start 5 frames apart and take 18. With five pictures the last starts at n = 21 and is
    // over at 39; a sixth would run past the part's 40 frames.
    int delay = (k - first) * 5;
    p.motion = [spot, delay](int n) { return hop(n - 1 - delay, 18, spot.at, 40, 1.0); };
    b.place(p);
  }
  return b.build();
}

std::shared_ptr<const engine::Timeline> rewardTimeline(const ScratchMember& member, int index) {
  const ScratchItem& item = member.item;
  const int last = member.reward.lastFrame;
  // The key "1" is tested by name because a count of one would otherwise give it the layout of a
  // letter.
  const bool counted = item.count > 1 || member.item.key == "1";
  // Depths: the word at 2, pictures or parts from 3, stars at 20 to 27, the tap area at 40. More
  // than 17 pictures would reach the stars.
  engine::TimelineBuilder b(last);
  // The tap and the delay clip both start the reward at frame 3, so a play begins with the sound
  // and the resting frame 2 stays silent.
  b.sound(3, "found_" + std::string(item.key));

  // `a`: a tap anywhere on the card plays the reward again; it lies over the pictures.
  b.place(40, "a", 2, last, [] {
    // `RewardClip` looks this child up as `a` in its frame 2 script, so it has to be there from
    // frame 2.
    auto tap = std::make_shared<engine::Container>("RewardTap");
    Rect area = coverRect();
    tap->graphics().beginFill(art::kPaper, 0.0);
    tap->graphics().drawRect(area.left, area.top, area.width(), area.height());
    tap->graphics().endFill();
    return tap;
  });

  const uint32_t ink = art::darker(letterColour(index), 0.2);
  const Point wordAt = counted ? Point{kGlyphCentre.x, 486} : Point{360, 550};
  const double wordSize = counted ? 44 : 56;
  std::string word(item.word);
  engine::Placement caption{2,
                            "",
                            2,
                            last,
                            art::group([word, wordSize, ink](engine::Container& c) {
                              c.addChild(art::text(word, wordSize, ink, 0, 0));
                            }),
                            {},
                            {}};
  caption.motion = [wordAt](int n) {
    double s = popScale(n - 1);
    return engine::Transform{wordAt.x, wordAt.y, s, s, 0, 1};
  };
  b.place(caption);

  if (!counted) {
    constexpr Point kRest{612, 540};
    engine::Placement picture{3, "", 2, last, pictureOf(item.picture, 104), {}, {}};
    picture.motion = [last, kRest](int n) {
      // Lift, sway and wiggle return to zero as t nears 1, and the growth is over at t = 0.625, so
      // the picture comes to rest without a jump. At t = 0.5 it is 120 up and 20 to the left.
      int frames = last - 2;
      if (n < 1 || n >= frames) return engine::Transform{kRest.x, kRest.y, 1, 1, 0, 1};
      double t = double(n) / frames;
      double grow = 1 + 0.8 * std::sin(std::min(1.0, t * 1.6) * std::numbers::pi);
      double lift = std::sin(t * std::numbers::pi) * 120;
      double wiggle = 12 * std::sin(t * 6 * std::numbers::pi) * (1 - t);
      return engine::Transform{
          kRest.x - 20 * std::sin(t * std::numbers::pi), kRest.y - lift, grow, grow, wiggle, 1};
    };
    b.place(picture);
  } else if (!member.reward.cues.empty()) {
    // Each cue starts one part; the pictures are shared out among the parts in order.
    const int parts = int(member.reward.cues.size());
    for (int k = 0; k < parts; ++k) {
      // One part's end is the next one's start, so no picture is lost or shown twice. Ten pictures
      // in three parts split at 0, 3, 6 and 10, which gives 3, 3 and 4.
      int from = item.count * k / parts, to = item.count * (k + 1) / parts;
      auto timeline = partTimeline(item, from, to - from);
      std::string name(member.reward.cues[k].child);
      b.place(3 + k, name, 2, last,
              [timeline, name] { return std::make_shared<RewardPart>("RewardPart_" + name, timeline); });
    }
  } else {
    // Spreads the hops over the clip, keeping 16 frames back for the last. With last = 60 and five
    // pictures, 44 / 5 gives 8, so the last hop starts at n = 33. The count must not be 0.
    const int step = std::clamp((last - 16) / item.count, 2, 9);
    for (int k = 0; k < item.count; ++k) {
      RowSpot spot = rowSpot(k, item.count);
      engine::Placement p{3 + k, "", 2, last, pictureOf(item.picture, spot.size), {}, {}};
      p.motion = [spot, k, step](int n) { return hop(n - 1 - k * step, 12, spot.at, 36); };
      b.place(p);
    }
  }

  // Stars burst out of the letter and fade.
  const int burstEnd = std::min(last, 3 + kSparkleFrames);
  for (int k = 0; k < kSparkles; ++k) {
    double angle = 2 * std::numbers::pi * k / kSparkles + 0.3;
    uint32_t colour = kLetterColours[(index + k) % std::size(kLetterColours)];
    engine::Placement star{20 + k,
                           "",
                           3,
                           burstEnd,
                           art::group([colour](engine::Container& c) {
                             auto drawn = std::make_shared<engine::Shape>();
                             art::shape("star", colour)(drawn->graphics(), 54);
                             c.addChild(drawn);
                           }),
                           {},
                           {}};
    int frames = burstEnd - 3 + 1;
    star.motion = [angle, frames](int n) {
      // In a burst of 21 frames, n = 20 gives t = 1, where the star has faded out. The square root
      // makes it rush off and then slow down: 205 from the centre at t = 0.25, 320 at the end.
      double t = double(n + 1) / frames;
      double r = 90 + 230 * std::sqrt(t);
      double s = 0.5 + 0.7 * std::sin(t * std::numbers::pi);
      return engine::Transform{
          kGlyphCentre.x + r * std::cos(angle), kGlyphCentre.y + r * std::sin(angle), s, s, 360 * t,
          std::clamp(1.4 - t * 1.4, 0.0, 1.0)};
    };
    b.place(star);
  }
  return b.build();
}

}  // namespace

std::string strokeBadgeName(size_t k) { return "stroke" + std::to_string(k + 1); }

// Strokes are stored as shares of the glyph's ink box, so they follow the letter at its fitted
// size. With ink starting at x = 200 and 400 wide, a share of 0.25 becomes 300.
std::vector<std::vector<Point>> guideStrokes(const ScratchItem& item) {
  const GlyphFit& fit = fitOf(item.key);
  std::vector<std::vector<Point>> out;
  for (const auto& stroke : strokesOf(item.key)) {
    auto& line = out.emplace_back();
    for (Point u : stroke)
      line.push_back({fit.ink.left + u.x * fit.ink.width(), fit.ink.top + u.y * fit.ink.height()});
  }
  return out;
}

std::shared_ptr<const engine::Timeline> scratchTimeline(const ScratchMember& member, int index) {
  const ScratchItem& item = member.item;
  engine::TimelineBuilder b(2);
  b.place(1, "", 1, 2, card(item, index));
  auto reward = rewardTimeline(member, index);
  b.place(2, "b", 1, 2, [&member, reward] { return std::make_shared<RewardClip>(member.reward, reward); });
  b.place(3, "mask1", 1, 2, [&item, index] { return std::make_shared<ScratchCover>(item, index); },
          {kCoverRect.x, kCoverRect.y});
  b.place(4, "w", 1, 2, hint(item));
  b.place(5, "aaaaa", 1, 2, engine::make<RewardDelay>());
  b.place(6, "MYstage", 1, 2, surface(item));
  return b.build();
}

}  // namespace games::scratch_art
