#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/art.h"
#include "app/scenes.h"
#include "engine/svg_art.h"
#include "engine/text_field.h"
#include "host/session.h"
#include "lessons/lesson_clips.h"
#include "lessons/lesson_content.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"
#include "tests/app/stage_pixels.h"

// What the child sees on the colour and number screens, measured on the drawn stage: the
// pictures are found in the display tree, and their pixels are the ones that change when they
// are hidden.
namespace {

using lessons::ContentKind;
using lessons::ContentRow;
using lessons::rowsOf;

// The picture an object shows, when it is one of the app's pictures; "" otherwise.
std::string pictureOf(const engine::DisplayObject& o) {
  if (auto* svg = dynamic_cast<const engine::SvgArt*>(&o)) return svg->picture();
  if (auto* drawn = dynamic_cast<const app::art::DrawnPicture*>(&o)) return drawn->picture();
  return "";
}

bool seen(const engine::DisplayObject& o) {
  for (const engine::DisplayObject* at = &o; at; at = at->parent()) {
    if (!at->visible() || at->alpha() <= 0) return false;
  }
  return true;
}

// Every picture under `from` that shows, whose name passes `wanted`.
void picturesUnder(engine::DisplayObject& from, const std::function<bool(const std::string&)>& wanted,
                   std::vector<engine::DisplayObject*>& out) {
  std::string name = pictureOf(from);
  if (!name.empty() && wanted(name) && seen(from)) out.push_back(&from);
  if (auto* c = dynamic_cast<engine::Container*>(&from)) {
    for (const auto& child : c->children()) picturesUnder(*child, wanted, out);
  }
}

struct Hsv {
  double h, s, v;
};

Hsv hsvOf(uint32_t rgb) {
  double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  double h = 0;
  if (d > 0) {
    if (hi == r) h = std::fmod((g - b) / d + 6, 6);
    else if (hi == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
  }
  return {h * 60, hi > 0 ? d / hi : 0, hi};
}

double luminance(uint32_t rgb) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(((rgb >> 16) & 0xFF) / 255.0) + 0.7152 * linear(((rgb >> 8) & 0xFF) / 255.0) +
         0.0722 * linear((rgb & 0xFF) / 255.0);
}

// What each colour's name covers, as a child would say it: a golden yellow is yellow, an indigo
// purple.
bool named(std::string_view colour, Hsv c) {
  auto hue = [&](double from, double to) { return from <= to ? c.h >= from && c.h <= to : c.h >= from || c.h <= to; };
  if (colour == "red") return hue(345, 15) && c.s >= 0.45 && c.v >= 0.35;
  if (colour == "orange") return hue(15, 40) && c.s >= 0.5 && c.v >= 0.55;
  if (colour == "yellow") return hue(40, 70) && c.s >= 0.4 && c.v >= 0.6;
  if (colour == "green") return hue(70, 170) && c.s >= 0.3 && c.v >= 0.25;
  if (colour == "blue") return hue(185, 245) && c.s >= 0.35 && c.v >= 0.3;
  if (colour == "purple") return hue(245, 315) && c.s >= 0.25 && c.v >= 0.2;
  if (colour == "pink") return hue(300, 20) && c.s >= 0.15 && c.s <= 0.75 && c.v >= 0.7;
  if (colour == "brown") return hue(0, 45) && c.s >= 0.3 && c.v >= 0.15 && c.v <= 0.7;
  if (colour == "black") return c.v <= 0.3;
  if (colour == "white") return c.v >= 0.85 && c.s <= 0.12;
  ADD_FAILURE() << "no range for the colour " << colour;
  return false;
}

using Pixels = std::vector<uint32_t>;

struct LessonScreens : testing::Test {
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session{host::Options{}, log, platform};

  // The screen as a jump leaves it, once `ticks` frames have played.
  void show(app::SceneId scene, int frame, int ticks) {
    session.runtime().stopAllSounds();
    session.root().gotoAndStop(frame, app::nameOf(scene));
    for (int i = 0; i < ticks; ++i) session.runtime().tick();
  }
  engine::DisplayObject& rootChild(const char* name) { return session.root().child(name); }

  Pixels drawn() { return app_test::stagePixels(session); }

  // Where `objects` draw: the pixels that change when they are hidden; `behind` gets the stage
  // without them.
  std::vector<int> drawnBy(const std::vector<engine::DisplayObject*>& objects, Pixels* behind = nullptr) {
    Pixels with = drawn();
    for (auto* o : objects) o->setVisible(false);
    Pixels without = drawn();
    for (auto* o : objects) o->setVisible(true);
    std::vector<int> at;
    for (size_t i = 0; i < with.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        if (std::abs(int((with[i] >> shift) & 0xFF) - int((without[i] >> shift) & 0xFF)) > 24) {
          at.push_back(int(i));
          break;
        }
      }
    }
    if (behind) *behind = std::move(without);
    return at;
  }
};

// Each of a colour screen's three pictures is mostly, in the pixels it draws, the colour the
// screen names; black and white, which have no hue, are seen by their lightness against what is
// drawn behind them, so that lightness must differ plainly.
TEST_F(LessonScreens, EachColourScreenShowsThingsOfItsColour) {
  auto colours = rowsOf(ContentKind::Colour);
  for (size_t i = 0; i < colours.size(); ++i) {
    const ContentRow& row = colours[i];
    show(app::SceneId::Colours, int(i) + 4, 300);
    std::vector<engine::DisplayObject*> pictures;
    picturesUnder(rootChild("a"), [](const std::string&) { return true; }, pictures);
    ASSERT_EQ(pictures.size(), 3u) << row.key;
    for (auto* picture : pictures) {
      Pixels shown = drawn(), behind;
      std::vector<int> at = drawnBy({picture}, &behind);
      ASSERT_GT(at.size(), 2000u) << row.key << " " << pictureOf(*picture);
      int inColour = 0;
      double front = 0, back = 0;
      for (int p : at) {
        if (!named(row.key, hsvOf(shown[p]))) continue;
        ++inColour;
        front += luminance(shown[p]);
        back += luminance(behind[p]);
      }
      double share = double(inColour) / double(at.size());
      EXPECT_GT(share, 0.5) << row.key << ": " << pictureOf(*picture) << " is " << int(share * 100) << "% "
                            << row.key;
      if ((row.key == "black" || row.key == "white") && inColour > 0) {
        front /= inColour;
        back /= inColour;
        double contrast = (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
        EXPECT_GE(contrast, 2.0) << row.key << ": " << pictureOf(*picture) << " against what is behind it";
      }
    }
  }
}

// The separate blobs of a mask of stage pixels, not counting specks under a third of the largest
// (a highlight, the end of a string).
int blobs(const std::vector<int>& at) {
  std::vector<char> in(1280 * 720, 0);
  for (int p : at) in[p] = 1;
  std::vector<int> sizes, stack;
  for (int start : at) {
    if (in[start] != 1) continue;
    int size = 0;
    stack.push_back(start);
    in[start] = 2;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      ++size;
      int x = p % 1280, y = p / 1280;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= 1280 || ny >= 720 || in[ny * 1280 + nx] != 1) continue;
          in[ny * 1280 + nx] = 2;
          stack.push_back(ny * 1280 + nx);
        }
      }
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) return 0;
  int largest = *std::max_element(sizes.begin(), sizes.end());
  return int(std::count_if(sizes.begin(), sizes.end(), [&](int s) { return s * 3 >= largest; }));
}

// On each number screen, once the count has run, the counted thing shows in two groups, the
// tapped picture with its words and the counted things, and each shows as many as the number;
// nothing else on the screen shows the thing.
TEST_F(LessonScreens, EachNumberScreenShowsItsNumberInEveryGroup) {
  auto numbers = rowsOf(ContentKind::Number);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const ContentRow& row = numbers[i];
    int n = std::stoi(std::string(row.key));
    std::string thing(row.things[0].picture);
    show(app::SceneId::Numbers, int(i) + 4, 420);
    auto isThing = [&](const std::string& name) { return name == thing; };
    std::vector<engine::DisplayObject*> everywhere, tapped, counted;
    picturesUnder(session.root(), isThing, everywhere);
    picturesUnder(rootChild("a2"), isThing, tapped);
    picturesUnder(rootChild("a"), isThing, counted);
    EXPECT_EQ(everywhere.size(), tapped.size() + counted.size()) << row.key << ": the thing shows outside its groups";
    EXPECT_EQ(blobs(drawnBy(tapped)), n) << row.key << ": the tapped picture";
    EXPECT_EQ(blobs(drawnBy(counted)), n) << row.key << ": the counted things";

    std::vector<std::string> words;
    std::function<void(engine::DisplayObject&)> read = [&](engine::DisplayObject& o) {
      if (auto* field = dynamic_cast<engine::TextField*>(&o); field && seen(o)) words.push_back(field->text());
      if (auto* c = dynamic_cast<engine::Container*>(&o)) {
        for (const auto& child : c->children()) read(*child);
      }
    };
    read(rootChild("a2"));
    ASSERT_EQ(words.size(), 1u) << row.key;
    EXPECT_EQ(words[0], row.things[0].word) << row.key;
    EXPECT_EQ(words[0].substr(0, words[0].find(' ')), row.word) << row.key << ": the words say another number";
  }
}

// Counting again puts every counted thing back to rest before the count starts over: until the
// second one's turn, only the first has come in, whatever the last count left lit.
TEST(CountAgain, RewindsEveryCountedThing) {
  using nlohmann::json;
  for (const ContentRow& row : rowsOf(ContentKind::Number)) {
    int n = std::stoi(std::string(row.key)), frame = 4 + n - 1;
    const lessons::CountingMember* member = lessons::countingMemberFor(n);
    std::vector<std::string> objects;
    std::string again;
    int beforeSecond = 0;
    if (member) {
      for (int k = 0; k < n; ++k) objects.push_back(lessons::countedName(k));
      again = std::string(member->clicked);
      beforeSecond = n > 1 ? member->cues()[1] - 1 : member->cues()[0] + 10;
    } else {
      objects = {"a1", "a2", "a3"};
      again = "a";
      // A part started in a tick is advanced in that tick too, so the first part's hand-over
      // comes on the chain's frame 3 + handsOverAt - 3.
      beforeSecond = lessons::ChainClip::kStartsFirstPart + lessons::kChainParts[0].handsOverAt - 4;
    }
    std::string script = "jump 5 " + std::to_string(frame) + "\ntick 420\ntap a/" + again + "\ntick " +
                         std::to_string(beforeSecond - 2) + "\nget a\n";
    for (const auto& o : objects) script += "get a/" + o + "\n";
    std::vector<json> got;
    for (const auto& line : app_test::drive(script)) {
      if (line.rfind("get ", 0) == 0) got.push_back(json::parse(line.substr(4)));
    }
    ASSERT_EQ(got.size(), objects.size() + 1) << row.key;
    EXPECT_EQ(got[0]["frame"], beforeSecond) << row.key << ": the count did not start over";
    EXPECT_GT(got[1]["frame"].get<int>(), 1) << row.key << ": the first one did not come in again";
    EXPECT_LE(got[1]["frame"].get<int>(), beforeSecond) << row.key << ": the first one did not come in again";
    for (size_t k = 1; k < objects.size(); ++k) {
      EXPECT_EQ(got[k + 1]["frame"], 1) << row.key << ": " << objects[k] << " (" << got[k + 1]["class"].get<std::string>()
                                        << ") is still lit";
    }
  }
}

// Every picture a lesson screen names can be shown: the set's from its extracted file, the
// kit's by its drawing.
TEST_F(LessonScreens, EveryContentPictureDraws) {
  for (const ContentRow& row : lessons::kContent) {
    for (const auto& thing : row.things) {
      if (!thing.shown()) continue;
      auto picture = app::art::picture(thing.picture, 100, 50, 50);
      session.stage().addChild(picture);
      if (auto* svg = dynamic_cast<engine::SvgArt*>(picture.get())) {
        EXPECT_FALSE(svg->pictureRect().empty()) << row.key << ": " << thing.picture;
      } else {
        EXPECT_FALSE(dynamic_cast<engine::Shape&>(*picture).graphics().empty()) << row.key << ": " << thing.picture;
      }
      session.stage().removeChild(*picture);
    }
  }
}

}  // namespace
