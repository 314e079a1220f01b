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
using navigation::kScreenDepth;
using navigation::kTileDepth;
using navigation::placeJump;

constexpr engine::Point kWordsAt{400, 330};    // the screen's letter, numeral, swatch or word
constexpr engine::Point kPictureAt{880, 360};  // the companion `a`
constexpr double kPictureSize = 340;
constexpr int kBounceFrames = 30;
constexpr int kCountFirst = 20;  // the companion's frame on which counting begins
constexpr int kCountStep = 16;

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

art::Drawing drawingOf(const ContentRow& row) {
  if (row.kind == ContentKind::Colour) return art::swatch(art::colourOf(row.key));
  return art::shape(row.key, shapeColour(row));
}

// A gentle hop: up and back down with a squash as it lands, resting at n = 0 and at the end.
engine::Transform hop(int n, engine::Point at, int frames) {
  if (n <= 0 || n >= frames - 1) return {at.x, at.y, 1, 1, 0, 1};
  double t = double(n) / (frames - 1);
  double lift = std::abs(std::sin(t * 2 * std::numbers::pi)) * (1 - t) * 70;
  double squash = 1 + 0.06 * std::sin(t * 4 * std::numbers::pi);
  return {at.x, at.y - lift, squash, 2 - squash, 0, 1};
}

// Pops in from nothing over a few frames, a little past full size and back.
engine::Transform pop(int n, engine::Point at) {
  constexpr double kSteps[] = {0.2, 0.6, 1.0, 1.15, 1.08, 1.0};
  double s = n < 6 ? kSteps[n] : 1.0;
  return {at.x, at.y, s, s, 0, 1};
}

// The screen's own drawing under its narration: the white stage of the companion and the words.
std::shared_ptr<const engine::Timeline> narrationTimeline(const ContentRow& row) {
  engine::TimelineBuilder b = LessonNarration::frames(&row);
  int last = LessonNarration::kFrames;
  b.place(1, "", 1, last, art::group([](engine::Container& c) {
            auto& g = c.graphics();
            g.beginFill(art::darker(art::kPaper, 0.1));
            g.drawCircle(kPictureAt.x, kPictureAt.y + 12, 230);
            g.beginFill(art::kPaper);
            g.drawCircle(kPictureAt.x, kPictureAt.y, 230);
            g.endFill();
          }));
  std::string word(row.word);
  engine::Placement words{2, "", 1, last, nullptr, {}, {}};
  switch (row.kind) {
    case ContentKind::Letter:
    case ContentKind::Number: {
      std::string big = glyphs(row);
      words.make = art::group([big, word](engine::Container& c) {
        c.addChild(art::text(big, 250, art::kInk, 0, -40));
        c.addChild(art::text(word, 64, art::kInk, 0, 200, false));
      });
      break;
    }
    case ContentKind::Colour: {
      art::Drawing blob = art::swatch(art::colourOf(row.key));
      words.make = art::group([blob, word](engine::Container& c) {
        auto drawn = std::make_shared<engine::Shape>();
        blob(drawn->graphics(), 300);
        drawn->setPosition(0, -40);
        c.addChild(drawn);
        c.addChild(art::text(word, 72, art::kInk, 0, 200));
      });
      break;
    }
    case ContentKind::Shape:
      words.make =
          art::group([word](engine::Container& c) { c.addChild(art::text(word, 96, art::kInk, 0, 0)); });
      break;
  }
  words.motion = [](int n) { return pop(n < 1 ? 5 : n - 1, kWordsAt); };
  b.place(words);
  return b.build();
}

// The companion: the word's picture hops; the numbers' things come in one by one, counted.
std::shared_ptr<const engine::Timeline> companionTimeline(const ContentRow& row) {
  if (row.kind == ContentKind::Number) {
    int count = std::stoi(std::string(row.key));
    int frames = kCountFirst + kCountStep * count + 8;
    engine::TimelineBuilder b(frames);
    int cols = count <= 3 ? count : count <= 4 ? 2 : count <= 6 ? 3 : count <= 8 ? 4 : 5;
    int rows = (count + cols - 1) / cols;
    double cell = std::min(380.0 / cols, 340.0 / rows);
    std::string icon(row.picture);
    for (int k = 0; k < count; ++k) {
      int col = k % cols, line = k / cols;
      int inRow = std::min(cols, count - line * cols);
      engine::Point at{(col - (inRow - 1) / 2.0) * cell, (line - (rows - 1) / 2.0) * cell};
      int appears = kCountFirst + kCountStep * k;
      engine::Placement thing{1,
                              "",
                              appears,
                              frames,
                              art::group([icon, cell](engine::Container& c) {
                                c.addChild(art::picture(icon, cell * 0.86, 0, 0));
                              }),
                              {},
                              {}};
      thing.motion = [at](int n) { return pop(n, at); };
      b.place(thing);
      b.sound(appears, "name_" + std::to_string(k + 1));
    }
    return b.build();
  }
  engine::TimelineBuilder b(kBounceFrames);
  engine::Factory make;
  if (row.kind == ContentKind::Shape) {
    art::Drawing drawing = drawingOf(row);
    make = art::group([drawing](engine::Container& c) {
      auto drawn = std::make_shared<engine::Shape>();
      drawing(drawn->graphics(), kPictureSize);
      c.addChild(drawn);
    });
  } else {
    std::string icon(row.picture);
    make = art::group([icon](engine::Container& c) { c.addChild(art::picture(icon, kPictureSize, 0, 0)); });
  }
  engine::Placement picture{1, "", 1, kBounceFrames, make, {}, {}};
  picture.motion = [](int n) { return hop(n, {0, 0}, kBounceFrames); };
  b.place(picture);
  return b.build();
}

// The chooser's companion: a little sprout that waves when the chooser opens.
std::shared_ptr<const engine::Timeline> mascotTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(kBounceFrames);
    engine::Placement sprout{
        1,
        "",
        1,
        kBounceFrames,
        art::group([](engine::Container& c) { c.addChild(art::picture("seedling", 110, 0, 0)); }),
        {},
        {}};
    sprout.motion = [](int n) {
      double t = double(n) / (kBounceFrames - 1);
      return engine::Transform{0, 0, 1, 1, 14 * std::sin(t * 4 * std::numbers::pi) * (1 - t), 1};
    };
    b.place(sprout);
    return b.build();
  }();
  return timeline;
}

std::shared_ptr<const engine::Timeline> chooserNarrationTimeline() {
  static const auto timeline = LessonNarration::frames(nullptr).build();
  return timeline;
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

int chooserTileSize(ContentKind kind) { return kind == ContentKind::Letter ? 120 : 180; }

engine::Point chooserSpot(ContentKind kind, int index) {
  if (kind == ContentKind::Letter) {
    int row = index / 7, col = index % 7;
    int inRow = row < 3 ? 7 : 5;
    return {640 + (col - (inRow - 1) / 2.0) * 136, 210 + row * 136.0};
  }
  return {240 + (index % 5) * 200.0, 290 + (index / 5) * 220.0};
}

art::Face chooserFace(const ContentRow& row, int index) {
  art::Face face;
  face.width = face.height = chooserTileSize(row.kind);
  face.colour = art::tileColour(index);
  if (row.kind == ContentKind::Letter || row.kind == ContentKind::Number) {
    face.text = glyphs(row);
    face.textSize = row.kind == ContentKind::Letter ? 58 : 110;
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

void placeChooser(engine::TimelineBuilder& root, const LessonScene& lesson,
                  std::span<const ContentRow> rows) {
  int chooser = app::at(root, lesson.scene, 3);
  root.place(kScreenDepth, "ss", chooser, chooser, [timeline = chooserNarrationTimeline()] {
    return std::make_shared<LessonNarration>(nullptr, timeline);
  });
  root.place(
      kCompanionDepth, "a", chooser, chooser,
      [timeline = mascotTimeline()] { return std::make_shared<Companion>("Companion_chooser", timeline); },
      {1170, 84});
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Point at = chooserSpot(lesson.kind, int(i));
    placeJump(root, kTileDepth + int(i), chooser, chooser, lesson.scene, int(i) + 4,
              chooserFace(rows[i], int(i)), at);
  }
}

// The lesson's frames that the scene table gives this room: the intro on frame 2, the chooser
// on frame 3, one screen a row from frame 4.
void placeLesson(engine::TimelineBuilder& root, const LessonScene& lesson) {
  const app::SceneId scene = lesson.scene;
  const app::SceneFacts& facts = app::scene(scene);
  auto mine = [&](int frame) { return app::laidOutBy(facts, app::RoomId::Lessons, frame); };
  auto rows = rowsOf(lesson.kind);
  if (mine(2)) {
    int intro = app::at(root, scene, 2);
    root.place(kScreenDepth, "abc", intro, intro, [&lesson, timeline = introTimeline(lesson)] {
      return std::make_shared<IntroClip>(lesson, timeline);
    });
  }
  if (mine(3)) placeChooser(root, lesson, rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ContentRow& row = rows[i];
    int frame = int(i) + 4;
    if (!mine(frame)) continue;
    int at = app::at(root, scene, frame);
    root.place(kScreenDepth, "ss", at, at, [&row, timeline = narrationTimeline(row)] {
      return std::make_shared<LessonNarration>(&row, timeline);
    });
    root.place(kCompanionDepth, "a", at, at,
               [&row, timeline = companionTimeline(row)] {
                 return std::make_shared<Companion>("Companion_" + std::string(row.key), timeline);
               },
               {kPictureAt.x, kPictureAt.y});
    if (i > 0) placeJump(root, kArrowDepth, at, at, scene, frame - 1, arrowFace(false), {90, 360});
    if (i + 1 < rows.size())
      placeJump(root, kArrowDepth + 1, at, at, scene, frame + 1, arrowFace(true), {1190, 360});
  }
}

}  // namespace

app::RoomKind lessonsRoom() {
  return {app::RoomId::Lessons,
          [](engine::TimelineBuilder& root) {
            for (const auto& lesson : kLessonScenes) placeLesson(root, lesson);
          },
          nullptr};
}

}  // namespace lessons
