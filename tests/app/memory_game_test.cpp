#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/memory/memory_card.h"
#include "games/memory/memory_game.h"
#include "host/session.h"
#include "tests/app/app_session.h"
#include "shell/root_timeline.h"

namespace {

using games::MemoryCard;
using games::MemoryLevel;

using Lines = app_test::RecordedLines;
using app_test::NoPlatform;

// Level 1's names carry no number, so its handler is "flipCard" where level 2's is "flipCard2".
std::string suffix(int level) { return level == 1 ? "" : std::to_string(level); }

class MemoryGame : public ::testing::Test {
 protected:
  MemoryGame() : session_(host::Options{}, log_, platform_) {}

  shell::RootTimeline& root() { return session_.root(); }
  engine::Runtime& runtime() { return session_.runtime(); }
  MemoryLevel& level(int n) { return root().room<games::MemoryGame>().level(n); }

  // As a jump button does: sounds stop, then the root goes there and stops.
  void jump(const char* scene, int frame) {
    runtime().stopAllSounds();
    root().gotoAndStop(frame, scene);
  }
  void enterLevel(int n) { jump("Scene 13", games::startFrame(games::kMemoryLevels.at(n - 1))); }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) runtime().tick();
  }

  // A finger's press and release on the middle of the card.
  void tap(const MemoryCard& card) {
    // The card's own origin is taken as its middle, so the touch lands where the card lies on the
    // stage.
    engine::Point centre = card.localToGlobal({0, 0});
    session_.stage().pointerDown(centre);
    session_.stage().pointerUp(centre);
  }

  // Looks at the root's direct children only and keeps their order. The result shares ownership,
  // so cards held here outlive their removal from the root.
  std::vector<std::shared_ptr<MemoryCard>> cardsOn(std::string_view cardClass) {
    std::vector<std::shared_ptr<MemoryCard>> found;
    for (const auto& child : root().children()) {
      if (child->className() == cardClass) found.push_back(std::dynamic_pointer_cast<MemoryCard>(child));
    }
    return found;
  }

  // Taps every pair of the level, each judged on the tick after it.
  void findAllPairs(int n) {
    // Groups by hidden face, since the shuffle decides where each pair lies. The closing tick
    // judges the last pair too, so on return the score is full and the move is due but not yet
    // started. A failed ASSERT leaves this helper only, not the test that called it.
    auto cards = cardsOn(level(n).row().cardClass);
    std::map<std::string, std::vector<MemoryCard*>> byFace;
    for (const auto& card : cards) byFace[card->hiddenValue].push_back(card.get());
    for (const auto& [face, pair] : byFace) {
      ASSERT_EQ(pair.size(), 2u) << face;
      tap(*pair[0]);
      tap(*pair[1]);
      tick();
    }
  }

  // Counts whole lines equal to the given one, from a position that mark() gave earlier, so lines
  // of the setup stay out.
  long count(std::string_view line, size_t from = 0) const {
    return std::count(log_.lines.begin() + long(from), log_.lines.end(), std::string(line));
  }
  size_t mark() const { return log_.lines.size(); }

  std::string label() { return root().currentFrameLabel(); }

  Lines log_;
  NoPlatform platform_;
  // Stays the last member: members are built in declaration order, and the session is given the
  // log and the platform above it.
  host::Session session_;
};

TEST(MemoryShuffle, SwapsByWholePartOfRandomTimesCount) {
  struct Case {
    const char* name;
    int swaps;
    std::vector<double> randoms;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"first with last", 1, {0.0, 0.99}, {"d", "b", "c", "a"}},
      {"same index twice changes nothing", 1, {0.5, 0.5}, {"a", "b", "c", "d"}},
      {"same index by rounding down", 1, {0.51, 0.74}, {"a", "b", "c", "d"}},
      {"just below a boundary rounds down", 1, {0.2499, 0.25}, {"b", "a", "c", "d"}},
      {"a swap undone by the next", 2, {0.0, 0.3, 0.3, 0.0}, {"a", "b", "c", "d"}},
      {"no swaps", 0, {}, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> values{"a", "b", "c", "d"};
    size_t drawn = 0;
    // A draw too many throws from at(), and the count checked below catches a draw too few.
    games::shuffleByRandomSwaps(values, c.swaps, [&] { return c.randoms.at(drawn++); });
    EXPECT_EQ(values, c.expected) << c.name;
    EXPECT_EQ(drawn, c.randoms.size()) << c.name;
  }
}

class MemoryLevels : public MemoryGame, public ::testing::WithParamInterface<int> {};

// Each level's frame holds its cards on their backs, deals the faces by exactly its number of
// random swaps, and arms the level's own handlers.
TEST_P(MemoryLevels, StartDealsShuffledFacesOntoStillCards) {
  const int n = GetParam();
  const auto& row = games::kMemoryLevels.at(n - 1);
  // A copy taken before the level starts, so that replaying the shuffle from it draws the same
  // numbers as the game. A draw added between entering the frame and the shuffle would break the
  // match.
  engine::Random before = runtime().random();
  enterLevel(n);

  std::vector<std::string> expected;
  // The order before shuffling has equal faces side by side: six cards give card1, card1, card2,
  // card2, card3, card3.
  for (int face = 1; face <= row.cards / 2; ++face) {
    expected.insert(expected.end(), 2, "card" + std::to_string(face));
  }
  games::shuffleByRandomSwaps(expected, row.swaps, [&] { return before.next(); });

  MemoryLevel& game = level(n);
  EXPECT_EQ(game.cardValues, expected);
  auto cards = cardsOn(row.cardClass);
  ASSERT_EQ(cards.size(), size_t(row.cards));
  ASSERT_EQ(game.cards.size(), cards.size());
  for (size_t k = 0; k < cards.size(); ++k) {
    // The level's list must name the same objects in the same order as the root's children,
    // because faces are dealt by position.
    EXPECT_EQ(game.cards[k].lock(), cards[k]);
    EXPECT_EQ(cards[k]->hiddenValue, expected[k]);
    EXPECT_EQ(cards[k]->currentFrameLabel(), "back");
    EXPECT_FALSE(cards[k]->playing());
    EXPECT_TRUE(cards[k]->hasEventListener(engine::EventType::Click, "flipCard" + suffix(n)));
    EXPECT_GE(cards[k]->width(), 120);
  }
  EXPECT_TRUE(root().hasEventListener(engine::EventType::EnterFrame, "update" + suffix(n)));
  EXPECT_EQ(game.score, 0);
  EXPECT_FALSE(game.gotoWin);
  EXPECT_EQ(game.firstCard.lock(), nullptr);
  EXPECT_EQ(game.secondCard.lock(), nullptr);
}

// Every card lies whole on the stage, apart from the others and from the screen's buttons.
TEST_P(MemoryLevels, CardsLieApart) {
  const int n = GetParam();
  enterLevel(n);
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    // Strict comparisons, so boxes that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const auto cards = cardsOn(games::kMemoryLevels.at(n - 1).cardClass);
  for (const auto& card : cards) {
    engine::Rect box = card->boundsIn(nullptr);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, engine::kStageWidth);
    EXPECT_LE(box.bottom, engine::kStageHeight);
    for (const auto& other : root().children()) {
      // Cards of the same class are compared whether interactive or not; objects of other classes
      // count only when visible and interactive, so scenery may lie under a card.
      if (other == card || !other->visible() || (!other->interactive() && other->className() != card->className())) {
        continue;
      }
      EXPECT_FALSE(overlap(box, other->boundsIn(nullptr))) << card->className() << " and " << other->className();
    }
  }
}

// A pair is judged on the tick after it; the last one starts exactly one 900 ms move to the
// next label, and a found card touched while the move waits does nothing.
TEST_P(MemoryLevels, LastPairMovesOnOnceAfter900Ms) {
  const int n = GetParam();
  const auto& row = games::kMemoryLevels.at(n - 1);
  enterLevel(n);
  const size_t start = mark();
  findAllPairs(n);
  // Each pair writes one "tru" line and each turned card one "fals" line, and a pair adds 2 to the
  // score. A level of six cards thus ends with 3, 6 and a score of 6.
  EXPECT_EQ(count("sound tru", start), row.cards / 2);
  EXPECT_EQ(count("sound fals", start), row.cards);
  EXPECT_EQ(level(n).score, row.cards);
  EXPECT_TRUE(level(n).gotoWin);

  // Taken before the tick that starts the move, so that the difference shows exactly one new
  // timer.
  const size_t timersBefore = runtime().timers().pending();
  tick();
  EXPECT_FALSE(level(n).gotoWin);
  EXPECT_EQ(runtime().timers().pending(), timersBefore + 1);

  const size_t beforeTouch = mark();
  tap(*cardsOn(row.cardClass).front());
  EXPECT_EQ(mark(), beforeTouch);
  EXPECT_EQ(level(n).firstCard.lock(), nullptr);

  const int levelFrame = root().currentFrame();
  tick(20);  // 833 ms
  EXPECT_EQ(root().currentFrame(), levelFrame);
  // Three more ticks make 23, about 958 ms at the same rate, which is past the 900 ms.
  tick(3);
  if (row.nextLabel == "win_end") {
    EXPECT_EQ(root().currentFrame(), app::scene(app::SceneId::Memory).length);
    EXPECT_EQ(count("sound win", start), 1);
  } else {
    EXPECT_EQ(label(), row.nextLabel);
  }
  const int arrived = root().currentFrame();
  // Two more seconds would show a second move, had the move been started more than once.
  tick(48);
  EXPECT_EQ(root().currentFrame(), arrived);
  EXPECT_EQ(runtime().timers().pending(), timersBefore);
}

// Range leaves out its upper end, so these are levels 1 to 5.
INSTANTIATE_TEST_SUITE_P(EachLevel, MemoryLevels, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Touch sequences within one attempt on level 2 (three faces): `a` and `A` hold one face, `b`
// and `c` two others; "tick" runs the per-frame pair test.
TEST_F(MemoryGame, AttemptsFollowTheTouches) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::string first, second;
    std::string faceUp;  // the cards showing their face
    long fals, tru;
    int score;
  };
  // In the steps a, A, c the third touch settles the pair itself: three "fals" lines, one "tru",
  // score 2, and c opens the next attempt. The tick after it must not score the pair again.
  const std::vector<Case> cases{
      {"the same card twice", {"a", "a", "tick"}, "a", "", "a", 2, 0, 0},
      {"a wrong pair stays up", {"a", "b", "tick", "tick"}, "a", "b", "ab", 2, 0, 0},
      {"a third card turns the pair down", {"a", "b", "tick", "c"}, "c", "", "c", 3, 0, 0},
      {"touching the first of the pair", {"a", "b", "tick", "a"}, "a", "", "a", 3, 0, 0},
      {"touching the second of the pair", {"a", "b", "tick", "b"}, "b", "", "b", 3, 0, 0},
      {"a pair waits for the tick", {"a", "A"}, "a", "A", "aA", 2, 0, 0},
      {"a pair is found on the tick", {"a", "A", "tick"}, "", "", "aA", 2, 1, 2},
      {"a found card ignores touches", {"a", "A", "tick", "A", "a", "tick"}, "", "", "aA", 2, 1, 2},
      {"after a pair the next attempt", {"a", "A", "tick", "b", "a"}, "b", "", "aAb", 3, 1, 2},
      // A found pair stays found, however soon the next touch comes.
      {"a third card before the tick keeps the pair", {"a", "A", "c"}, "c", "", "aAc", 3, 1, 2},
      {"and the tick after it finds nothing more", {"a", "A", "c", "tick"}, "c", "", "aAc", 3, 1, 2},
      {"a found card touched before the tick", {"a", "A", "A"}, "", "", "aA", 3, 1, 2},
      {"two more cards before the tick", {"a", "A", "b", "c", "tick"}, "b", "c", "aAbc", 4, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving first makes every case enter the level anew, with a fresh deal and nothing left of
    // the case before.
    jump("Scene 3", 2);
    enterLevel(2);
    std::map<std::string, std::vector<MemoryCard*>> byFace;
    auto cards = cardsOn("Card2");
    for (const auto& card : cards) byFace[card->hiddenValue].push_back(card.get());
    ASSERT_EQ(byFace.size(), 3u);
    // Roles follow the faces dealt, not positions, so the cases hold for any shuffle.
    std::map<std::string, MemoryCard*> role{{"a", byFace["card1"][0]}, {"A", byFace["card1"][1]},
                                            {"b", byFace["card2"][0]}, {"c", byFace["card3"][0]}};
    // Gives an empty name for no card, and "?" for a live card that has no role, so a wrong card
    // cannot pass for none.
    auto roleOf = [&](const std::weak_ptr<MemoryCard>& weak) {
      for (const auto& [name, card] : role) {
        if (weak.lock().get() == card) return name;
      }
      return std::string(weak.lock() ? "?" : "");
    };
    const size_t start = mark();
    for (const auto& step : c.steps) step == "tick" ? tick() : tap(*role.at(step));

    MemoryLevel& game = level(2);
    EXPECT_EQ(roleOf(game.firstCard), c.first);
    EXPECT_EQ(roleOf(game.secondCard), c.second);
    std::string faceUp;
    for (const auto& card : cards) {
      // A card that is not on its back must stand on the frame labelled with its own face.
      if (card->currentFrameLabel() == "back") continue;
      EXPECT_EQ(card->currentFrameLabel(), card->hiddenValue);
      for (const auto& [name, r] : role) {
        if (r == card.get()) faceUp += name;
      }
    }
    // The names were gathered in the order the cards lie, which the shuffle changes, so both sides
    // are sorted before comparing.
    std::sort(faceUp.begin(), faceUp.end());
    std::string wanted = c.faceUp;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(faceUp, wanted);
    EXPECT_EQ(count("sound fals", start), c.fals);
    EXPECT_EQ(count("sound tru", start), c.tru);
    EXPECT_EQ(game.score, c.score);
  }
}

// Leaving the game while the move waits: when the timer fires nothing moves, and a fresh start
// of the game is not carried off to level 2 either.
TEST_F(MemoryGame, LeavingWithin900MsStopsTheMove) {
  struct Case {
    const char* name;
    bool comeBack;
  };
  for (const Case c : {Case{"stay away", false}, Case{"come back at once", true}}) {
    SCOPED_TRACE(c.name);
    enterLevel(1);
    findAllPairs(1);
    tick();  // the move starts
    // About 208 ms into the wait; the 48 ticks after the jump carry the clock well past 900 ms.
    tick(5);
    jump("Scene 3", 2);
    if (c.comeBack) jump("Scene 13", 2);
    tick(48);
    EXPECT_EQ(root().currentScene().name, c.comeBack ? "Scene 13" : "Scene 3");
    EXPECT_EQ(root().currentFrame(), 2);
    if (c.comeBack) {
      // A score of 0 shows that coming back dealt a new game instead of resuming the finished one.
      EXPECT_EQ(level(1).score, 0);
    }
    jump("Scene 3", 2);
  }
}

// An attempt cut short by leaving refers to cards that are gone: the ticks and the root's
// fields carry on without them.
TEST_F(MemoryGame, LeavingMidAttemptForgetsTheCards) {
  enterLevel(3);
  auto cards = cardsOn("Card3");
  tap(*cards[0]);
  tap(*cards[1]);
  jump("Scene 3", 2);
  // This list holds the cards alive; without letting go of it the level's weak references would
  // still find them.
  cards.clear();
  tick(3);
  nlohmann::json fields;
  root().describeFields(fields);
  EXPECT_TRUE(fields["firstCard3"].is_null());
  EXPECT_TRUE(fields["secondCard3"].is_null());
  // The list keeps its eight places, each null once its card is gone.
  EXPECT_EQ(fields["cards3"], nlohmann::json(std::vector<std::nullptr_t>(8, nullptr)));
  EXPECT_EQ(fields["score3"], 0);
}

// A card beyond the level's count gets no face and no handler.
TEST_F(MemoryGame, ExtraCardIsLeftOut) {
  enterLevel(1);
  auto& extra = root().addChild(std::make_shared<MemoryCard>("Card"));
  // Begins the level again so that it gathers the cards anew, now five where level 1 deals four
  // faces. The added one comes last and is the one left without a face.
  root().room<games::MemoryGame>().beginLevel(1);
  auto& card = dynamic_cast<MemoryCard&>(extra);
  ASSERT_EQ(level(1).cards.size(), 5u);
  EXPECT_EQ(level(1).cards.back().lock().get(), &card);
  EXPECT_EQ(card.hiddenValue, "");
  EXPECT_FALSE(card.hasEventListener(engine::EventType::Click, "flipCard"));
  for (size_t k = 0; k < 4; ++k) EXPECT_NE(level(1).cards[k].lock()->hiddenValue, "");
}

// The root shows each level's state under the level's own names, cards as driver paths.
TEST_F(MemoryGame, RootFieldsNameEachLevel) {
  enterLevel(2);
  auto cards = cardsOn("Card2");
  tap(*cards[4]);
  nlohmann::json fields;
  root().describeFields(fields);
  // Driver paths count cards of a class from 1, so index 4 reads as ":5".
  EXPECT_EQ(fields["firstCard2"], "@Card2:5");
  EXPECT_TRUE(fields["secondCard2"].is_null());
  EXPECT_EQ(fields["cards2"].size(), 6u);
  EXPECT_EQ(fields["cards2"][0], "@Card2:1");
  EXPECT_EQ(fields["cardValues2"].size(), 6u);
  EXPECT_EQ(fields["score2"], 0);
  EXPECT_EQ(fields["gotoWin2"], false);
  EXPECT_TRUE(fields["firstCard"].is_null());
  // Level 5 was not entered here, yet its fields are present.
  EXPECT_TRUE(fields.contains("score5"));
}

}  // namespace

// The per-frame test runs only while the card game shows: after it, a still screen sleeps.
TEST_F(MemoryGame, LeavingTakesItsPerFrameTestOffTheRoot) {
  for (int n : {1, 3, 5}) {
    SCOPED_TRACE(n);
    enterLevel(n);
    tick(2);
    EXPECT_TRUE(root().hasEventListener(engine::EventType::EnterFrame));
    jump("Scene 3", 2);
    tick(24 * 10);  // past the home menu's hint
    EXPECT_FALSE(root().hasEventListener(engine::EventType::EnterFrame));
    EXPECT_GT(runtime().idleTicks(), 0u);
  }
  enterLevel(1);
  enterLevel(2);
  tick();
  EXPECT_FALSE(root().hasEventListener(engine::EventType::EnterFrame, "update"));
  EXPECT_TRUE(root().hasEventListener(engine::EventType::EnterFrame, "update2"));
}
