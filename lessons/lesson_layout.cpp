#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "lessons/lesson_clips.h"
#include "lessons/lessons_room.h"
#include "navigation/navigation.h"

namespace lessons {

namespace {

namespace art = app::art;
using navigation::kArrowDepth;
using navigation::kCompanionDepth;
using navigation::kTileDepth;
using navigation::placeJump;

constexpr int kBounceFrames = 30;

constexpr uint32_t kShapeColours[] = {0xE53935, 0x1E88E5, 0xFDD835, 0x43A047, 0xFB8C00,
                                      0xEC407A, 0x8E24AA, 0x26A69A, 0x5C6BC0, 0xFF7043};

std::string glyphs(const ContentRow& row) {
  if (row.kind != ContentKind::Letter) return std::string(row.key);
  return std::string(1, char(row.key[0] - 'a' + 'A')) + std::string(row.key);
}

uint32_t shapeColour(const ContentRow& row) {
  auto shapes = rowsOf(ContentKind::Shape);
  return kShapeColours[(&row - shapes.data()) % 10];
}

// A gentle hop: up and back down with a squash as it lands, resting at n = 0 and at the end.
// The squash goes in steps of 2%, too small to see, so that the card takes a few shapes each
// drawn once, rather than a new one every frame.
engine::Transform hop(int n, engine::Point at, int frames) {
  if (n <= 0 || n >= frames - 1) return {at.x, at.y, 1, 1, 0, 1};
  double t = double(n) / (frames - 1);
  double lift = std::abs(std::sin(t * 2 * std::numbers::pi)) * (1 - t) * 70;
  double step = std::round(3 * std::sin(t * 4 * std::numbers::pi));
  double squash = 1 + 0.02 * step;
  return {at.x, at.y - lift, squash, 2 - squash, 0, 1};
}

// Pops in from nothing over a few frames, a little past full size and back.
engine::Transform pop(int n, engine::Point at) {
  constexpr double kSteps[] = {0.2, 0.6, 1.0, 1.15, 1.08, 1.0};
  double s = n < 6 ? kSteps[n] : 1.0;
  return {at.x, at.y, s, s, 0, 1};
}

using TimelinePtr = std::shared_ptr<const engine::Timeline>;

constexpr double kCaptionY = 668;         // the narration's words, between the bottom corners
constexpr double kCaptionWidth = 860;
constexpr uint32_t kHighlight = 0xFFE066;  // the pill behind a word while it sounds
constexpr double kThingSize = 160;
constexpr engine::Point kSubjectAt{335, 320};  // the letter card, the numeral, the swatch, the shape
constexpr engine::Point kThingsAt[] = {{625, 330}, {825, 330}, {1025, 330}};
constexpr engine::Point kCountingAt{860, 330};
constexpr engine::Point kHintAt{1130, 500};  // right of the scratch card, pointing at it
constexpr int kComesInFrames = 12;

// A written word centred on `at`; highlighted, it stands on a warm pill, a little bigger, as it
// does while it is said. A word that writes what the voice says is a caption; one that only names
// what it stands under is not.
enum class Written { Label, Caption };
engine::Factory wordArt(std::string text, double size, engine::Point at, bool highlighted, Written written) {
  return art::group([=](engine::Container& c) {
    double shown = highlighted ? size * 1.08 : size;
    auto words = written == Written::Caption ? art::caption(text, shown, art::kInk, at.x, at.y)
                                             : art::text(text, shown, art::kInk, at.x, at.y);
    if (highlighted) {
      double w = words->width() + size * 0.9, h = size * 1.45;
      auto& g = c.graphics();
      g.beginFill(art::darker(kHighlight, 0.12));
      g.drawRoundRect(at.x - w / 2, at.y - h / 2 + 4, w, h, h / 2);
      g.beginFill(kHighlight);
      g.drawRoundRect(at.x - w / 2, at.y - h / 2, w, h, h / 2);
      g.endFill();
    }
    c.addChild(words);
  });
}

// The word on the frames it stands, highlighted on the frames it sounds.
void placeWord(engine::TimelineBuilder& b, int depth, const std::string& text, double size, engine::Point at,
               int shownFrom, int shownTo, int soundsFrom, int soundsTo) {
  b.place(depth, "", shownFrom, shownTo, wordArt(text, size, at, false, Written::Caption));
  if (soundsTo >= soundsFrom)
    b.place(depth + 1, "", soundsFrom, soundsTo, wordArt(text, size, at, true, Written::Caption));
}

// The narration: its words' sounds on their frames, and the caption strip, where each word
// appears as it is first said and is highlighted while it sounds.
TimelinePtr narrationTimeline(const NarrationMember& member) {
  engine::TimelineBuilder b = NarrationClip::frames(member);
  auto words = member.words();
  int last = member.frames;
  b.place(1, "", 2, last, art::group([](engine::Container& c) {
            auto& g = c.graphics();
            g.beginFill(art::kPaper, 0.85);
            g.drawRoundRect(640 - kCaptionWidth / 2, kCaptionY - 38, kCaptionWidth, 76, 38);
            g.endFill();
          }));
  double slot = kCaptionWidth / double(words.size());
  double size = words.size() > 3 ? 40 : 46;
  for (size_t i = 0; i < words.size(); ++i) {
    const Spoken& w = words[i];
    engine::Point at{640 - kCaptionWidth / 2 + slot * (i + 0.5), kCaptionY};
    // From the frame after its sound's: a word whose voice waits its turn holds the clip on that
    // frame, and shows once it is said.
    placeWord(b, 10 + 2 * int(i), std::string(w.text), size, at, w.first + 1, last, w.first + 1, w.last);
  }
  return b.build();
}

// A thing's look: its picture with its word under it.
engine::Factory thingLook(const Thing& thing, double size, bool highlighted) {
  std::string icon(thing.picture), word(thing.word);
  return art::group([=](engine::Container& c) {
    c.addChild(art::picture(icon, size, 0, 0));
    c.addChild(wordArt(word, word.size() > 10 ? 25 : word.size() > 8 ? 28 : 32, {0, size / 2 + 32}, highlighted,
                        highlighted ? Written::Caption : Written::Label)());
  });
}

// How many a number screen's caption counts: its thing shown that many times on a soft card, in
// one row or two, with its words ("two balloons") under it.
engine::Factory groupLook(const Thing& thing, int count, bool highlighted) {
  std::string icon(thing.picture), word(thing.word);
  int cols = count <= 5 ? count : (count + 1) / 2, rows = count <= 5 ? 1 : 2;
  double cell = std::min({270.0 / cols, 120.0 / rows, 90.0});
  double cardW = cols * cell + 24, cardH = rows * cell + 20;
  return art::group([=](engine::Container& c) {
    auto& g = c.graphics();
    g.beginFill(art::kPaper, 0.7);
    g.drawRoundRect(-cardW / 2, -cardH / 2, cardW, cardH, 24);
    g.endFill();
    for (int k = 0; k < count; ++k) {
      int line = k / cols, col = k % cols;
      int inRow = std::min(cols, count - line * cols);
      double x = (col - (inRow - 1) / 2.0) * cell, y = (line - (rows - 1) / 2.0) * cell;
      c.addChild(art::picture(icon, cell * 0.86, x, y));
    }
    c.addChild(wordArt(word, 30, {0, cardH / 2 + 28}, highlighted, highlighted ? Written::Caption : Written::Label)());
  });
}

// A wiggle for a tapped picture: a quick tilt to and fro, dying away.
engine::Transform wiggle(int n, int frames) {
  if (n <= 0 || n >= frames - 1) return {};
  double t = double(n) / (frames - 1);
  double s = 1 + 0.12 * std::sin(t * std::numbers::pi);
  return {0, 0, s, s, 12 * std::sin(t * 6 * std::numbers::pi) * (1 - t), 1};
}

// A tap clip's frames: `a` (the look) on every frame, wiggling once it is tapped, with its word
// said and highlighted; `highlight` the same look with its word highlighted.
TimelinePtr tapTimeline(engine::Factory look, engine::Factory highlight, std::string_view sound, int soundFrames) {
  int frames = std::max(TapClip::kMinFrames, soundFrames + 6);
  engine::TimelineBuilder b(frames);
  engine::Placement a{1, "a", 1, frames, std::move(look), {}, {}};
  a.motion = [frames](int n) { return wiggle(n, frames); };
  b.place(a);
  if (highlight) {
    // Drawn over `a` while the word sounds; the pointer goes through it to `a`.
    engine::Placement lit{2, "", 2, 2 + soundFrames,
                          [highlight] {
                            auto made = highlight();
                            made->setPointerTransparent(true);
                            return made;
                          },
                          {}, {}};
    lit.motion = [frames](int n) { return wiggle(n + 1, frames); };
    b.place(lit);
  }
  if (!sound.empty()) b.sound(2, std::string(sound));
  return b.build();
}

engine::Factory tapClip(std::string_view member, TimelinePtr timeline) {
  const TapMember& m = tapMember(member);
  return [&m, timeline] { return std::make_shared<TapClip>(m, timeline); };
}

// A picture clip that holds one tap clip: empty at frame 1, it pops in from frame 2 and rests.
TimelinePtr comesIn(engine::Factory inner, int frames = kComesInFrames) {
  engine::TimelineBuilder b(frames);
  engine::Placement p{1, "", 2, frames, std::move(inner), {}, {}};
  p.motion = [](int n) { return pop(n, {0, 0}); };
  b.place(p);
  return b.build();
}

engine::Factory pictureClip(std::string className, TimelinePtr timeline) {
  return [className, timeline] { return std::make_shared<PictureClip>(className, timeline); };
}

// A thing that answers a tap by saying its word again.
engine::Factory tappableThing(const Thing& thing, std::string_view member) {
  return tapClip(member, tapTimeline(thingLook(thing, kThingSize, false), thingLook(thing, kThingSize, true),
                                     thing.sound, thing.frames));
}

// What a screen is about, drawn big: the letter, the numeral with its word, the colour, the shape.
engine::Factory subjectLook(const ContentRow& row, bool highlighted) {
  std::string big = glyphs(row), word(row.word);
  switch (row.kind) {
    case ContentKind::Letter:
      return art::group([big](engine::Container& c) {
        auto& g = c.graphics();
        g.beginFill(art::darker(art::kPaper, 0.1));
        g.drawRoundRect(-170, -150, 340, 310, 60);
        g.beginFill(art::kPaper);
        g.drawRoundRect(-170, -160, 340, 310, 60);
        g.endFill();
        auto letters = art::text(big, 200, art::kInk, 0, -10);
        // Wide pairs (Mm, Ww) are made to fit the card.
        if (letters->width() > 290) {
          double s = 290 / letters->width();
          letters->setScale(s);
          letters->setPosition(-letters->width() / 2, -10 - letters->height() / 2);
        }
        c.addChild(letters);
      });
    case ContentKind::Number:
      return art::group([big, word, highlighted](engine::Container& c) {
        c.addChild(art::text(big, 200, art::kInk, 0, -30));
        c.addChild(wordArt(word, 50, {0, 110}, highlighted, highlighted ? Written::Caption : Written::Label)());
      });
    case ContentKind::Colour:
    case ContentKind::Shape: {
      art::Drawing drawing = drawingOf(row);
      return art::group([drawing, word, highlighted](engine::Container& c) {
        auto drawn = std::make_shared<engine::Shape>();
        drawing(drawn->graphics(), 240);
        drawn->setPosition(0, -30);
        c.addChild(drawn);
        c.addChild(wordArt(word, 50, {0, 140}, highlighted, highlighted ? Written::Caption : Written::Label)());
      });
    }
  }
  return {};
}

// The counted objects: where the k-th of n stands in the counting area.
engine::Point countedSpot(int k, int n, double& cell) {
  int cols = n <= 3 ? n : n <= 4 ? 2 : n <= 6 ? 3 : n <= 8 ? 4 : 5;
  int rows = (n + cols - 1) / cols;
  cell = std::min({430.0 / cols, 330.0 / rows, 190.0});
  int col = k % cols, line = k / cols;
  int inRow = std::min(cols, n - line * cols);
  return {(col - (inRow - 1) / 2.0) * cell, (line - (rows - 1) / 2.0) * cell - 30};
}

// A counted object at `at` within its counting clip: a faint ghost at rest; from frame 2 it pops
// in and its count is said, and written in the caption strip while it sounds.
TimelinePtr countedTimeline(const ContentRow& number, int k, engine::Point at, double cell, int frames) {
  const ContentRow& count = rowsOf(ContentKind::Number)[k];
  std::string icon(number.things[0].picture);
  double size = cell * 0.84;
  engine::TimelineBuilder b(frames);
  b.place(1, "", 1, 1, art::group([icon, size, at](engine::Container& c) {
            auto ghost = art::picture(icon, size, at.x, at.y);
            ghost->setAlpha(0.22);
            c.addChild(ghost);
          }));
  engine::Placement lit{2, "", 2, frames, art::group([icon, size](engine::Container& c) {
                          c.addChild(art::picture(icon, size, 0, 0));
                        }),
                        {}, {}};
  lit.motion = [at](int n) { return pop(n, at); };
  b.place(lit);
  engine::Point caption{640 - kCountingAt.x, kCaptionY - kCountingAt.y};
  b.place(3, "", 2, std::min(frames - 1, 2 + count.nameFrames),
          wordArt(std::string(count.word), 52, caption, true, Written::Caption));
  b.sound(2, std::string(count.nameSound));
  return b.build();
}

// A counted object's frames: it comes in, its count is said, and it rests with the caption gone.
int countedFrames(int k) { return std::max(kComesInFrames, rowsOf(ContentKind::Number)[k].nameFrames + 4); }

// The counting clip's again button `aa`, where the member is clicked there: it rests at frame 1,
// and started from frame 2 it pulses to show the child where to tap.
engine::Factory againButton() {
  static const auto timeline = [] {
    art::Face face;
    face.round = true;
    face.width = face.height = 84;
    face.colour = 0xFFD54F;
    face.picture = "repeat-button";
    constexpr int kFrames = 40;
    engine::Placement look{1, "", 1, kFrames, art::button(face), {}, {}};
    look.motion = [](int n) {
      double s = 1 + 0.15 * std::abs(std::sin(n * std::numbers::pi / 13));
      return engine::Transform{0, 0, s, s, 0, 1};
    };
    return engine::TimelineBuilder(kFrames).place(look).build();
  }();
  return pictureClip("CountAgain", timeline);
}

constexpr engine::Point kAgainAt{0, 200};

// The root's `a` on a number screen: the number's counting clip, or on 3 the three-part chain.
engine::Factory countingCompanion(const ContentRow& row) {
  int n = std::stoi(std::string(row.key));
  const CountingMember* member = countingMemberFor(n);
  if (!member) {
    // The chain: its parts each count one star; the head shows the stars counted so far, and all
    // three at rest.
    double cell = 0;
    std::vector<engine::Point> spots;
    for (int k = 0; k < 3; ++k) spots.push_back(countedSpot(k, 3, cell));
    engine::TimelineBuilder head(ChainClip::kRestsAt);
    head.place(1, "a", 1, ChainClip::kRestsAt, againButton(), {kAgainAt.x, kAgainAt.y});
    const int partFrames[] = {kChainParts[0].handsOverAt + 2, kChainParts[1].handsOverAt + 2, countedFrames(2)};
    for (int k = 0; k < 3; ++k) {
      auto timeline = countedTimeline(row, k, spots[k], cell, partFrames[k]);
      engine::Factory make;
      if (k < 2) {
        const ChainPartMember& part = kChainParts[k];
        make = [&part, timeline] { return std::make_shared<ChainPart>(part, timeline); };
      } else {
        make = pictureClip("Counted_3", timeline);
      }
      head.place(10 + k, "a" + std::to_string(k + 1), 1, ChainClip::kRestsAt, make);
    }
    // Part k hands over on its frame handsOverAt, which is the head's frame 3 + handsOverAt - 2
    // after the parts before it.
    int handsOver = ChainClip::kStartsFirstPart;
    std::string icon(row.things[0].picture);
    for (int k = 0; k < 3; ++k) {
      int from = 1;
      if (k < 2) {
        handsOver += kChainParts[k].handsOverAt - 2;
        from = handsOver;
      }
      double size = cell * 0.84;
      engine::Point at = spots[k];
      auto star = art::group([icon, size, at](engine::Container& c) { c.addChild(art::picture(icon, size, at.x, at.y)); });
      head.place(20 + k, "", 1, 1, star);
      if (k < 2) head.place(30 + k, "", from, ChainClip::kRestsAt - 1, star);
    }
    auto timeline = head.build();
    return [timeline] { return std::make_shared<ChainClip>(timeline); };
  }
  double cell = 0;
  int frames = member->cues().back() + 20;
  engine::TimelineBuilder b(frames);
  for (int k = 0; k < n; ++k) {
    engine::Point at = countedSpot(k, n, cell);
    b.place(10 + k, countedName(k), 1, frames,
            pictureClip("Counted_" + std::to_string(k + 1), countedTimeline(row, k, at, cell, countedFrames(k))));
  }
  if (member->clicked == "aa") b.place(1, "aa", 1, frames, againButton(), {kAgainAt.x, kAgainAt.y});
  auto timeline = b.build();
  return [member, timeline] { return std::make_shared<CountingClip>(*member, timeline); };
}

// The companion of a colour or a shape: its three things come in one after another, each said.
engine::Factory thingsCompanion(const ContentRow& row) {
  const Thing& lastThing = row.things[2];
  int frames = lastThing.entersAt + std::max(lastThing.frames, kComesInFrames) + 4;
  engine::TimelineBuilder b(frames);
  for (int k = 0; k < 3; ++k) {
    const Thing& thing = row.things[k];
    engine::Placement p{4 + k, "", thing.entersAt, frames, tappableThing(thing, "z9__1182"), {}, {}};
    engine::Point at{kThingsAt[k].x - kThingsAt[1].x, 0};
    p.motion = [at](int n) { return pop(n, at); };
    if (row.kind == ContentKind::Colour) {
      // A colour's things stand on a round ground that the colour shows against.
      uint32_t ground = art::groundFor(art::colourOf(row.key));
      engine::Placement mat{1 + k, "", thing.entersAt, frames, art::group([ground](engine::Container& c) {
                              auto& g = c.graphics();
                              g.beginFill(ground, 0.85);
                              g.drawCircle(0, 0, kThingSize * 0.58);
                              g.endFill();
                              c.setPointerTransparent(true);
                            }),
                            {}, {}};
      mat.motion = p.motion;
      b.place(mat);
    }
    b.place(p);
    // Its word, highlighted under it while it is said.
    engine::Placement said{10 + k, "", thing.entersAt, thing.entersAt + thing.frames,
                           [look = thingLook(thing, kThingSize, true)] {
                             auto made = look();
                             made->setPointerTransparent(true);
                             return made;
                           },
                           {}, {}};
    said.motion = p.motion;
    b.place(said);
    b.sound(thing.entersAt, std::string(thing.sound));
  }
  auto timeline = b.build();
  return pictureClip("Things_" + std::string(row.key), timeline);
}

// The letter card: the root's `a` on a letter screen. It hops when the narration has named the
// letter's things, and says the letter again when tapped.
engine::Factory letterCompanion(const ContentRow& row) {
  engine::TimelineBuilder b(kBounceFrames);
  engine::Placement card{1, "", 1, kBounceFrames,
                         tapClip("sprite95_OverDown__519",
                                 tapTimeline(subjectLook(row, false), {}, row.nameSound, row.nameFrames)),
                         {}, {}};
  card.motion = [](int n) { return hop(n, {0, 0}, kBounceFrames); };
  b.place(card);
  return pictureClip("Letter_" + std::string(row.key), b.build());
}

// The hint of a scratch screen: a finger that shows where to rub.
engine::Factory rubHint() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(40);
    engine::Placement finger{1, "", 2, 40, art::group([](engine::Container& c) {
                               c.addChild(art::picture("backhand-index-pointing-left", 100, 0, 0));
                             }),
                             {}, {}};
    finger.motion = [](int n) {
      double t = std::min(1.0, n / 8.0);
      return engine::Transform{-30 * std::sin(n * std::numbers::pi / 8) * (n < 32), 0, t, t, 0, t};
    };
    b.place(finger);
    return b.build();
  }();
  return pictureClip("RubHint", timeline);
}
// The chooser's helper in the top right corner: a sprout (a tap clip that starts the root's `a`)
// and its speech bubble, the root's `a`, which bobs for a while and then asks again.
constexpr engine::Point kHelperAt{1170, 90};
constexpr engine::Point kToyAt{920, 90};

engine::Factory helperSprout() {
  static const auto timeline = tapTimeline(art::group([](engine::Container& c) {
                                             auto& g = c.graphics();
                                             g.beginFill(art::kPaper);
                                             g.drawCircle(0, 0, 58);
                                             g.endFill();
                                             c.addChild(art::picture("seedling", 90, 0, 0));
                                           }),
                                           {}, "", 0);
  return tapClip("sprite32_OverDown__158", timeline);
}

TimelinePtr bubbleTimeline(int frames, bool withWayToStart) {
  engine::TimelineBuilder b(frames);
  engine::Placement bubble{1, "", 2, frames, art::group([](engine::Container& c) {
                             c.addChild(art::picture("speech-balloon", 110, 0, 0));
                             c.addChild(art::picture("red-question-mark", 48, 0, -6));
                           }),
                           {}, {}};
  bubble.motion = [](int n) {
    double s = std::min(1.0, 0.3 + n / 6.0);
    return engine::Transform{-120, 70 + 6 * std::sin(n * std::numbers::pi / 10), s, s, 0, 1};
  };
  b.place(bubble);
  if (withWayToStart) {
    art::Face face;
    face.round = true;
    face.width = face.height = 64;
    face.colour = 0xA5D6A7;
    face.picture = "sunrise";  // the way back to the start
    b.place(2, "b", 1, frames, art::button(face), {0, 92});
  }
  return b.build();
}

engine::Factory oneShot(std::string_view className, TimelinePtr timeline) {
  const OneShotMember& m = oneShotMember(className);
  return [&m, timeline] { return std::make_shared<OneShotClip>(m, timeline); };
}

// A toy with two looks: `a` shows `before` on frame 1 and `after` from frame 2.
TimelinePtr toyTimeline(int frames, std::string before, std::string after, int growsUntil) {
  engine::TimelineBuilder b(frames);
  b.place(1, "a", 1, 1, art::group([before](engine::Container& c) { c.addChild(art::picture(before, 96, 0, 0)); }));
  engine::Placement opened{2, "a", 2, frames, art::group([after](engine::Container& c) {
                             c.addChild(art::picture(after, 96, 0, 0));
                           }),
                           {}, {}};
  opened.motion = [growsUntil, frames](int n) {
    if (frames <= 2) return engine::Transform{};
    double up = std::min(1.0, 0.4 + n * 0.6 / std::max(1, growsUntil - 2));
    double down = n > growsUntil - 2 ? std::max(0.4, 1 - (n - growsUntil + 2) * 0.6 / std::max(1, frames - growsUntil)) : 1;
    double s = std::min(up, down);
    return engine::Transform{0, 0, s, s, 0, 1};
  };
  b.place(opened);
  return b.build();
}

// The root's `sx` on the colours chooser: a rainbow that sweeps in over the top.
engine::Factory rainbowSweep() {
  engine::TimelineBuilder b(24);
  engine::Placement arc{1, "", 2, 24, art::group([](engine::Container& c) { c.addChild(art::picture("rainbow", 150, 0, 0)); }),
                        {}, {}};
  arc.motion = [](int n) {
    double t = std::min(1.0, n / 20.0);
    return engine::Transform{-700 + 700 * t, 0, 1, 1, 0, t};
  };
  b.place(arc);
  return pictureClip("RainbowSweep", b.build());
}

// The intro's three bubbles: what the lesson teaches, dropping in one after another.
struct Bubble {
  std::string text;
  art::Drawing drawing;
};

std::vector<Bubble> bubblesOf(const LessonScene& lesson) {
  auto rows = rowsOf(lesson.kind);
  std::vector<Bubble> out;
  for (int k = 0; k < 3; ++k) {
    const ContentRow& row = rows[k * (lesson.kind == ContentKind::Colour ? 4 : 1)];
    if (lesson.kind == ContentKind::Letter || lesson.kind == ContentKind::Number) {
      out.push_back({glyphs(row), {}});
    } else {
      out.push_back({"", drawingOf(row)});
    }
  }
  return out;
}

std::shared_ptr<const engine::Timeline> introTimeline(const LessonScene& lesson) {
  engine::TimelineBuilder b = IntroClip::frames(lesson);
  int frames = lesson.introEnd;
  auto bubbles = bubblesOf(lesson);
  for (int k = 0; k < 3; ++k) {
    Bubble bubble = bubbles[k];
    uint32_t colour = art::tileColour(k * 2 + (lesson.kind == ContentKind::Number ? 1 : 0));
    engine::Placement p{1 + k,
                        "",
                        1,
                        frames,
                        art::group([bubble, colour](engine::Container& c) {
                          auto& g = c.graphics();
                          g.beginFill(art::darker(colour, 0.3));
                          g.drawCircle(0, 10, 130);
                          g.beginFill(colour);
                          g.lineStyle(8, art::kPaper);
                          g.drawCircle(0, 0, 126);
                          g.endFill();
                          if (!bubble.text.empty()) c.addChild(art::text(bubble.text, 120, art::kInk, 0, 0));
                          if (bubble.drawing) {
                            auto drawn = std::make_shared<engine::Shape>();
                            bubble.drawing(drawn->graphics(), 170);
                            c.addChild(drawn);
                          }
                        }),
                        {},
                        {}};
    double x = 360 + 280 * k;
    int lands = 1 + 5 * k + 10;
    p.motion = [x, k, lands](int n) {
      constexpr double kRest = 340;
      int falling = n - 5 * k;
      if (falling <= 0) return engine::Transform{x, -200, 1, 1, 0, 1};
      if (n < lands) {
        double t = double(falling) / 10;
        return engine::Transform{x, -200 + (kRest + 200) * t * t, 1, 1, 0, 1};
      }
      double since = n - lands;
      double squash = since < 4 ? 1 + 0.12 * std::sin(since * std::numbers::pi / 4) : 1;
      double bob = std::sin(since * std::numbers::pi / 12) * 12 * (since >= 4);
      return engine::Transform{x, kRest - bob, squash, 2 - squash, 0, 1};
    };
    b.place(p);
  }
  if (lesson.introVoice.find("trace") != std::string_view::npos) {
    engine::Placement crayon{5,
                             "",
                             1,
                             frames,
                             art::group([](engine::Container& c) { c.addChild(art::picture("crayon", 160, 0, 0)); }),
                             {},
                             {}};
    crayon.motion = [](int n) {
      double t = std::min(1.0, std::max(0.0, (n - 16) / 10.0));
      return engine::Transform{1380 - 330 * t, 590, 1, 1, -30 + 30 * t, 1};
    };
    b.place(crayon);
  }
  return b.build();
}

// The letter chooser's 26 tiles stand in rows of 7, 7, 7 and 5, all above the narration's
// caption strip, so that "Pick a letter!" shows whole under them.
constexpr double kLetterTile = 108;
constexpr double kLetterPitch = 120;
constexpr double kLetterFirstRowY = 200;

int chooserTileSize(ContentKind kind) { return kind == ContentKind::Letter ? int(kLetterTile) : 180; }

engine::Point chooserSpot(ContentKind kind, int index) {
  if (kind == ContentKind::Letter) {
    int row = index / 7, col = index % 7;
    int inRow = row < 3 ? 7 : 5;
    return {640 + (col - (inRow - 1) / 2.0) * kLetterPitch, kLetterFirstRowY + row * kLetterPitch};
  }
  return {240 + (index % 5) * 200.0, 290 + (index / 5) * 220.0};
}

// The size of the letter pairs on the chooser's tiles: the widest pair (Mm, Ww) fills no more of
// its tile than a picture does, leaving a margin on either side.
double chooserGlyphSize() {
  static const double size = [] {
    constexpr double kMeasuredAt = 100;
    double widest = 0;
    for (const ContentRow& row : rowsOf(ContentKind::Letter)) {
      widest = std::max(widest, art::text(glyphs(row), kMeasuredAt, art::kInk, 0, 0)->width());
    }
    double fits = kLetterTile * 0.72;
    return widest > 0 ? std::min(58.0, kMeasuredAt * fits / widest) : 48.0;
  }();
  return size;
}

art::Face chooserFace(const ContentRow& row, int index) {
  art::Face face;
  face.width = face.height = chooserTileSize(row.kind);
  face.colour = art::tileColour(index);
  if (row.kind == ContentKind::Letter || row.kind == ContentKind::Number) {
    face.text = glyphs(row);
    face.textSize = row.kind == ContentKind::Letter ? chooserGlyphSize() : 110;
  } else {
    face.colour = art::mix(art::tileColour(index), art::kPaper, 0.6);
    face.drawing = drawingOf(row);
  }
  return face;
}

art::Face arrowFace(bool next) {
  art::Face face;
  face.round = true;
  face.width = face.height = 124;
  face.colour = 0xFFD54F;
  face.picture = next ? "right-arrow" : "left-arrow";
  return face;
}

// The picture clips of a lesson screen that its narration starts, and the companion `a`. A
// scratch screen shows none (the letter or number is under the scratch card, with its hint); a tracing
// screen that the scratch room does not lay out shows its letter or number card at rest.
void placeScreen(engine::TimelineBuilder& root, const LessonScene& lesson, const ContentRow& row, int at,
                 bool scratch) {
  auto place = [&](const app::RootPart<>& part, engine::Factory make, engine::Point where) {
    part.place(root, at, at, std::move(make), {where.x, where.y});
  };
  std::string key(row.key);
  if (lesson.tracing) {
    // On a scratch screen the card's own hand shows where to rub; `a1` stays, drawing nothing,
    // for the narration that starts it.
    place(kPictures[0], scratch ? pictureClip("RubHint", engine::TimelineBuilder(40).build()) : rubHint(),
          kHintAt);
    if (!scratch) {
      place(kCompanion,
            pictureClip("Card_" + key,
                        engine::TimelineBuilder(1).place(1, "", 1, 1, subjectLook(row, false)).build()),
            kSubjectAt);
    }
    return;
  }
  switch (row.kind) {
    case ContentKind::Letter: {
      place(kCompanion, letterCompanion(row), kSubjectAt);
      const char* members[] = {"sprite100_OverDown__494", "Symbol1copy10_588", "sprite137_OverDown__272"};
      for (int k = 0; k < 3; ++k) {
        const Thing& thing = row.things[k];
        place(kPictures[k],
              pictureClip("Picture_" + std::string(thing.word), comesIn(tappableThing(thing, members[k]))),
              kThingsAt[k]);
      }
      break;
    }
    case ContentKind::Number: {
      bool five = row.key == "5", ten = row.key == "10";
      Thing name{row.word, "", row.nameSound, row.nameFrames, 0};
      auto numeral = tapClip(five ? "Symbol2_594" : "rrr1_580",
                             tapTimeline(subjectLook(row, false), subjectLook(row, true), name.sound, name.frames));
      place(kPictures[0], pictureClip("Numeral_" + key, comesIn(numeral)), {400, 230});
      const Thing& counted = row.things[0];
      int n = std::stoi(key);
      auto group = tapClip(ten ? "sprite150_OverDown__526" : "Symbol124_297",
                           tapTimeline(groupLook(counted, n, false), groupLook(counted, n, true), counted.sound,
                                       counted.frames));
      place(kPictures[1], pictureClip("Picture_" + key, comesIn(group)), {400, 480});
      place(kCompanion, countingCompanion(row), kCountingAt);
      break;
    }
    case ContentKind::Colour:
    case ContentKind::Shape: {
      Thing name{row.word, "", row.nameSound, row.nameFrames, 0};
      auto subject = tapClip("_03copy3_569",
                             tapTimeline(subjectLook(row, false), subjectLook(row, true), name.sound, name.frames));
      place(kPictures[0], pictureClip("Subject_" + key, comesIn(subject)), kSubjectAt);
      place(kCompanion, thingsCompanion(row), kThingsAt[1]);
      break;
    }
  }
}

void placeChooser(engine::TimelineBuilder& root, const LessonScene& lesson, std::span<const ContentRow> rows) {
  int chooser = app::at(root, lesson.scene, app::chooserFrame(lesson.scene));
  const NarrationMember& narration = chooserNarrationOf(lesson);
  kNarration.place(root, chooser, chooser, [&narration, timeline = narrationTimeline(narration)] {
    return std::make_shared<NarrationClip>(narration, timeline);
  });
  bool toStart = lesson.kind == ContentKind::Colour || lesson.kind == ContentKind::Shape;
  kCompanion.place(root, chooser, chooser,
                   oneShot(toStart ? "Symbol237copy2_1891" : "Symbol18710_2019",
                           bubbleTimeline(toStart ? 92 : 89, toStart)),
                   {kHelperAt.x, kHelperAt.y});
  root.place(kCompanionDepth + 1, "", chooser, chooser, helperSprout(), {kHelperAt.x, kHelperAt.y});
  if (!lesson.tracing) {
    engine::Factory toy;
    switch (lesson.kind) {
      case ContentKind::Letter:
        toy = oneShot("Symbol361_2026", toyTimeline(2, "wrapped-gift", "party-popper", 2));
        break;
      case ContentKind::Number:
        toy = oneShot("Symbol497_2172", toyTimeline(60, "crescent-moon", "sun-with-face", 40));
        break;
      case ContentKind::Colour:
        toy = oneShot("Symbol5copy2_1885", toyTimeline(2, "artist-palette", "paintbrush", 2));
        kRainbow.place(root, chooser, chooser, rainbowSweep(), {kToyAt.x - 150, kToyAt.y});
        break;
      case ContentKind::Shape:
        toy = oneShot("Symbol361_2026", toyTimeline(2, "wrapped-gift", "sparkles", 2));
        break;
    }
    root.place(kCompanionDepth + 2, "", chooser, chooser, toy, {kToyAt.x, kToyAt.y});
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Point at = chooserSpot(lesson.kind, int(i));
    placeJump(root, kTileDepth + int(i), chooser, chooser, lesson.scene, app::itemFrame(lesson.scene, int(i)),
              chooserFace(rows[i], int(i)), at);
  }
}

// The lesson's frames that the scene table gives this room: the intro, the chooser, and one item
// screen a row.
void placeLesson(engine::TimelineBuilder& root, const LessonScene& lesson) {
  const app::SceneId scene = lesson.scene;
  const app::SceneFacts& facts = app::scene(scene);
  auto mine = [&](int frame) { return app::laidOutBy(facts, app::RoomId::Lessons, frame); };
  auto rows = rowsOf(lesson.kind);
  if (mine(app::kIntroFrame)) {
    int intro = app::at(root, scene, app::kIntroFrame);
    kIntro.place(root, intro, intro, [&lesson, timeline = introTimeline(lesson)] {
      return std::make_shared<IntroClip>(lesson, timeline);
    });
  }
  if (mine(app::chooserFrame(scene))) placeChooser(root, lesson, rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ContentRow& row = rows[i];
    int frame = app::itemFrame(scene, int(i));
    if (!mine(frame)) continue;
    int at = app::at(root, scene, frame);
    const NarrationMember& narration = narrationOf(lesson, row);
    // A write screen is finished by its reveal, not by its hint.
    const std::string_view lessonItem = lesson.tracing ? std::string_view() : row.key;
    kNarration.place(root, at, at, [&narration, lessonItem, timeline = narrationTimeline(narration)] {
      return std::make_shared<NarrationClip>(narration, timeline, lessonItem);
    });
    placeScreen(root, lesson, row, at, app::laidOutBy(facts, app::RoomId::Scratch, frame));
    if (i > 0)
      placeJump(root, kArrowDepth, at, at, scene, app::itemFrame(scene, int(i) - 1), arrowFace(false),
                {90, 360});
    if (i + 1 < rows.size())
      placeJump(root, kArrowDepth + 1, at, at, scene, app::itemFrame(scene, int(i) + 1), arrowFace(true),
                {1190, 360});
  }
}

// Entering a lesson's intro plays it from frame 2, and entering any later frame of the lesson
// plays that screen's narration from frame 2.
std::unique_ptr<app::Room> startLessons(app::Root& root) {
  for (const auto& s : app::scenes()) {
    if (s.pattern != app::EntryPattern::Lesson) continue;
    root.addFrameSteps(s.id, 2, [&root] { kIntro.on(root).gotoAndPlay(2); });
    for (int frame = 3; frame <= s.length; ++frame)
      root.addFrameSteps(s.id, frame, [&root] { kNarration.on(root).gotoAndPlay(2); });
  }
  return nullptr;
}

}  // namespace

art::Drawing drawingOf(const ContentRow& row) {
  if (row.kind == ContentKind::Colour) return art::swatch(art::colourOf(row.key));
  return art::shape(row.key, shapeColour(row));
}

app::RoomKind lessonsRoom() {
  return {app::RoomId::Lessons,
          {app::kScreenBand},
          [](engine::TimelineBuilder& root) {
            for (const auto& lesson : kLessonScenes) placeLesson(root, lesson);
          },
          startLessons};
}

}  // namespace lessons
