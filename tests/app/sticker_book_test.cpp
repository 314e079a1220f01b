#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/progress.h"
#include "app/scenes.h"
#include "host/session.h"
#include "shell/parental_gate.h"
#include "shell/root_timeline.h"
#include "stickers/stickers_room.h"
#include "tests/app/app_session.h"
#include "tests/app/stage_pixels.h"

// The sticker book as a child and a grown-up meet it: the stickers earned and the outlines left,
// their words, the pages, the flight of a new sticker, and the grown-ups' page behind its gate.
namespace {

using app::Activity;
using app::SceneId;
using engine::DisplayObject;
using engine::Point;

constexpr const char* kNumberWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

std::string tail(const std::vector<std::string>& lines, size_t from) {
  std::string out;
  for (size_t i = from; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

class Book : public testing::Test {
 protected:
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session{host::Options{}, log, platform};

  Book() { ticks(1); }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) session.runtime().tick();
  }
  shell::RootTimeline& root() { return session.root(); }
  app::Progress& progress() { return session.progress(); }

  void open(int page = 0) {
    root().gotoAndStop(app::itemFrame(SceneId::Stickers, page), app::nameOf(SceneId::Stickers));
    ticks(2);
  }
  stickers::StickerPage& page() { return stickers::kPage.on(root()); }
  stickers::StickerSpot* spot(std::string_view name) {
    return dynamic_cast<stickers::StickerSpot*>(page().findChild(name));
  }
  stickers::GrownUpsCorner& corner() { return stickers::kGrownUps.on(root()); }
  shell::ParentalGate* gate() { return dynamic_cast<shell::ParentalGate*>(corner().findChild("gate")); }
  DisplayObject* grownUpsPage() { return corner().findChild("page"); }

  // A press and release where the object shows, at the middle of its box.
  void tap(const DisplayObject& o) {
    engine::Rect box = o.boundsIn(nullptr);
    Point at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    session.stage().pointerDown(at);
    session.stage().pointerUp(at);
    ticks(1);
  }

  // The numbers the gate asks for, read from its words as a grown-up reads them.
  std::vector<int> asked() {
    std::vector<int> numbers;
    std::string words = gate()->challenge();
    for (size_t at = 0; at < words.size();) {
      size_t end = std::min(words.find(',', at), words.size());
      std::string word = words.substr(at, end - at);
      word.erase(0, word.find_first_not_of(' '));
      for (int n = 1; n <= 9; ++n) {
        if (word == kNumberWords[n - 1]) numbers.push_back(n);
      }
      at = end + 1;
    }
    return numbers;
  }

  void passGate() {
    tap(corner().child("grownUpsButton"));
    ASSERT_NE(gate(), nullptr);
    for (int n : asked()) tap(gate()->child("key" + std::to_string(n)));
  }
};

TEST_F(Book, AnEarnedStickerShowsItsPictureWhereAnOutlineStood) {
  open();
  ASSERT_NE(spot("lesson_a"), nullptr);
  EXPECT_FALSE(spot("lesson_a")->earned());
  const auto before = app_test::stagePixels(session);

  progress().record(Activity::Lesson, "a");
  root().gotoAndStop(2, app::nameOf(SceneId::Home));
  open();
  ASSERT_TRUE(spot("lesson_a")->earned());
  EXPECT_FALSE(spot("lesson_b")->earned());
  // The spot's box, and the antialiased rim round it.
  engine::Rect box = spot("lesson_a")->boundsIn(nullptr);
  box = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
  const auto after = app_test::stagePixels(session);
  int changed = 0, changedElsewhere = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      size_t i = size_t(y) * 1280 + x;
      if (before[i] == after[i]) continue;
      box.contains({x + 0.5, y + 0.5}) ? ++changed : ++changedElsewhere;
    }
  }
  // The picture fills most of the disc; nothing else on the page moved.
  EXPECT_GT(changed, int(box.width() * box.height() * 0.3));
  EXPECT_EQ(changedElsewhere, 0);
}

TEST_F(Book, ATapOnAnEarnedStickerSaysItsWordAndOnAnOutlineNothing) {
  progress().record(Activity::Colouring, "2");
  open(int(app::StickerPage::Games));
  auto* earned = spot("colouring_2");
  ASSERT_NE(earned, nullptr);
  ASSERT_TRUE(earned->earned());
  size_t from = log.lines.size();
  tap(*earned);
  EXPECT_NE(tail(log.lines, from).find("sound " + earned->sticker().word + "\n"), std::string::npos)
      << tail(log.lines, from);

  auto* outline = spot("colouring_3");
  ASSERT_NE(outline, nullptr);
  ASSERT_FALSE(outline->earned());
  ticks(48);
  from = log.lines.size();
  tap(*outline);
  EXPECT_EQ(tail(log.lines, from).find("sound "), std::string::npos) << tail(log.lines, from);
}

TEST_F(Book, ItOpensSayingItsLineAndItsTabsTurnThePages) {
  size_t from = log.lines.size();
  open();
  EXPECT_NE(tail(log.lines, from).find("sound look_stickers"), std::string::npos);
  struct Case {
    const char* tab;
    app::StickerPage page;
    const char* aSticker;
  };
  for (const Case& c : {Case{"StickerPageNumbers", app::StickerPage::Numbers, "lesson_7"},
                        Case{"StickerPageColoursShapes", app::StickerPage::ColoursAndShapes, "lesson_red"},
                        Case{"StickerPageGames", app::StickerPage::Games, "memory_3"},
                        Case{"StickerBook", app::StickerPage::Letters, "write_z"}}) {
    DisplayObject* tab = nullptr;
    for (const auto& child : root().children()) {
      if (child->className() == c.tab) tab = child.get();
    }
    ASSERT_NE(tab, nullptr) << c.tab;
    ticks(12);  // past a jump button's settling time
    tap(*tab);
    EXPECT_EQ(root().currentScene().name, app::nameOf(SceneId::Stickers)) << c.tab;
    EXPECT_EQ(page().page(), c.page) << c.tab;
    EXPECT_NE(spot(c.aSticker), nullptr) << c.tab;
  }
}

// Turning back to a page shows the stickers it showed, the same ones, so that they are drawn
// from the rasters they had; a sticker earned since has the page laid out afresh.
TEST_F(Book, APageKeepsItsStickersUntilOneIsEarned) {
  open(int(app::StickerPage::Letters));
  const stickers::StickerSpot* before = spot("lesson_a");
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->earned());
  open(int(app::StickerPage::Numbers));
  open(int(app::StickerPage::Letters));
  EXPECT_EQ(spot("lesson_a"), before) << "the page made again with nothing earned";
  progress().record(Activity::Lesson, "a");
  open(int(app::StickerPage::Numbers));
  open(int(app::StickerPage::Letters));
  ASSERT_NE(spot("lesson_a"), nullptr);
  EXPECT_TRUE(spot("lesson_a")->earned()) << "the page shown as it was before the sticker was earned";
  EXPECT_EQ(page().numChildren(), 52u);
}

TEST_F(Book, ANewStickerFliesToTheBookWithItsSoundAndTakesNoPress) {
  root().gotoAndStop(2, app::nameOf(SceneId::Home));
  ticks(2);
  size_t from = log.lines.size();
  root().finished(Activity::Puzzle, "1");
  auto flights = [&] {
    return std::count_if(root().children().begin(), root().children().end(),
                         [](const auto& c) { return c->className() == "StickerFlight"; });
  };
  ASSERT_EQ(flights(), 1);
  // As the sticker pops up, its chime sounds; over it a press still reaches the menu beneath.
  ticks(8);
  EXPECT_NE(tail(log.lines, from).find("sound stara1"), std::string::npos) << tail(log.lines, from);
  DisplayObject* hit = session.stage().targetAt(stickers::StickerFlight::kFrom);
  for (DisplayObject* o = hit; o; o = o->parent()) EXPECT_NE(o->className(), "StickerFlight");
  ticks(stickers::StickerFlight::kFrames);
  EXPECT_EQ(flights(), 0);
  // Only the first sticker of an item flies.
  root().finished(Activity::Puzzle, "1");
  EXPECT_EQ(flights(), 0);
  EXPECT_EQ(progress().tally(Activity::Puzzle, "1")->attempts, 2);
}

// A child pressing anywhere on the book, the gate, and its keys at random, meets no grown-ups'
// page: only the numbers the gate spells out open it.
TEST_F(Book, TheGrownUpsPageOpensOnlyBehindTheGate) {
  progress().record(Activity::Lesson, "a");
  open(int(app::StickerPage::Games));
  for (double y = 5; y < 720; y += 30) {
    for (double x = 5; x < 1280; x += 30) {
      session.stage().pointerDown({x, y});
      session.stage().pointerUp({x, y});
      ticks(1);
      // Presses that open the gate land on its keys next, a wrong one making it rest; one on the
      // way home is followed by the book opened again.
      if (root().currentScene().name != app::nameOf(SceneId::Stickers)) open(int(app::StickerPage::Games));
      ASSERT_EQ(grownUpsPage(), nullptr) << "at " << x << ", " << y;
    }
  }
  tap(corner().child("grownUpsButton"));
  ASSERT_NE(gate(), nullptr);
  ticks(int(shell::ParentalGate::kRestMs / 1000 * engine::kFramesPerSecond) + 2);
  std::vector<int> numbers = asked();
  ASSERT_EQ(numbers.size(), 4u);
  tap(gate()->child("key" + std::to_string(numbers[0])));
  tap(gate()->child("key" + std::to_string(numbers[1] % 9 + 1)));
  EXPECT_TRUE(gate()->resting());
  EXPECT_EQ(grownUpsPage(), nullptr);
  tap(gate()->child("gateClose"));
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(grownUpsPage(), nullptr);

  ticks(int(shell::ParentalGate::kRestMs / 1000 * engine::kFramesPerSecond) + 2);
  passGate();
  ASSERT_NE(grownUpsPage(), nullptr);
  nlohmann::json fields;
  grownUpsPage()->describeFields(fields);
  EXPECT_NE(fields["pages"].get<std::string>().find("Letters met: a"), std::string::npos) << fields.dump();
}

TEST_F(Book, TheGrownUpsPageShowsLevelsAndMinutes) {
  for (Activity a : {Activity::Lesson, Activity::Write, Activity::QuizStep}) progress().record(a, "b", true);
  progress().record(Activity::Lesson, "c");
  progress().record(Activity::Lesson, "c");
  progress().record(Activity::Lesson, "7");
  progress().record(Activity::Memory, "2");
  progress().addPlayTime(5 * 60);
  open();
  passGate();
  ASSERT_NE(grownUpsPage(), nullptr);
  nlohmann::json fields;
  grownUpsPage()->describeFields(fields);
  const std::string pages = fields["pages"];
  EXPECT_NE(pages.find("Letters mastered: b; practised: c"), std::string::npos) << pages;
  EXPECT_NE(pages.find("Numbers met: 7"), std::string::npos) << pages;
  EXPECT_NE(pages.find("Colours and shapes nothing yet"), std::string::npos) << pages;
  EXPECT_NE(pages.find("Games met: Pairs, level two"), std::string::npos) << pages;
  EXPECT_NE(fields["played"].get<std::string>().find("Played today: 5 minutes."), std::string::npos)
      << fields["played"];
}

// Clearing asks first; "No" keeps everything, "Yes" forgets it, and the book beneath shows it.
TEST_F(Book, ClearingAllProgressTakesASecondYes) {
  progress().record(Activity::Lesson, "a");
  open();
  passGate();
  ASSERT_NE(grownUpsPage(), nullptr);
  auto& page = dynamic_cast<engine::Container&>(*grownUpsPage());
  tap(page.child("clearAll"));
  EXPECT_EQ(progress().earnedCount(), 1);
  ASSERT_NE(page.findChild("clearNo"), nullptr);
  tap(page.child("clearNo"));
  EXPECT_EQ(progress().earnedCount(), 1);
  EXPECT_EQ(page.findChild("clearYes"), nullptr);
  tap(page.child("clearAll"));
  tap(page.child("clearYes"));
  EXPECT_EQ(progress().earnedCount(), 0);
  EXPECT_FALSE(spot("lesson_a")->earned());
  nlohmann::json fields;
  page.describeFields(fields);
  EXPECT_NE(fields["pages"].get<std::string>().find("Letters nothing yet"), std::string::npos) << fields.dump();
  tap(page.child("close"));
  EXPECT_EQ(grownUpsPage(), nullptr);
}

}  // namespace
