/*
 * Plays the memory game's levels on the one root. Reaching a level's start frame calls beginLevel,
 * which silences all the levels and then deals the one asked for. From then on clicks turn cards
 * through flipCard, while update judges the open pair once a frame; both go through
 * handleGameLogic, which clears the pair as it counts it, so that no pair scores twice. The last
 * pair only sets gotoWin, and the next update turns that into a timer that moves the root on.
 */
#include "games/memory/memory_game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "games/memory/memory_card.h"

namespace games {

namespace {

constexpr double kMoveDelayMs = 900;

}  // namespace

// random() must stay below 1: with 4 values 0.74 picks index 2, but 1.0 would pick index 4 and
// at() would throw. An empty list throws too, unless swaps is 0.
void shuffleByRandomSwaps(std::vector<std::string>& values, int swaps, const std::function<double()>& random) {
  const double n = double(values.size());
  for (int swap = 0; swap < swaps; ++swap) {
    auto i = size_t(std::floor(random() * n));
    auto j = size_t(std::floor(random() * n));
    std::swap(values.at(i), values.at(j));
  }
}

MemoryLevel::MemoryLevel(app::Root& root, const MemoryLevelRow& row) : root_(root), row_(row) {}

// Level 1 gets the bare name and level 3 gets "flipCard3". Listeners are removed by name, so
// adding and removing must both go through here.
std::string MemoryLevel::named(std::string_view operation) const {
  std::string name(operation);
  if (row_.level > 1) name += std::to_string(row_.level);
  return name;
}

// Leaves score alone: beginLevel has to zero it first.
void MemoryLevel::startGame() {
  gotoWin = false;
  firstCard.reset();
  secondCard.reset();
  cards.clear();
  setupGame();

  cardValues.clear();
  for (int face = 1; face <= row_.cards / 2; ++face) {
    cardValues.push_back("card" + std::to_string(face));
    cardValues.push_back("card" + std::to_string(face));
  }
  engine::Random& random = root_.runtime().random();
  shuffleByRandomSwaps(cardValues, row_.swaps, [&random] { return random.next(); });

  // The smaller count rules, so a root with fewer cards than the row says never reads past either
  // list.
  const size_t dealt = std::min(cards.size(), cardValues.size());
  for (size_t k = 0; k < dealt; ++k) {
    auto card = cards[k].lock();
    card->hiddenValue = cardValues[k];
    card->setButtonMode(true);
    card->addEventListener(engine::EventType::Click, named("flipCard"), &root_,
                           [this](engine::Event& event) { flipCard(event); });
  }
  root_.addEventListener(engine::EventType::EnterFrame, named("update"), &root_,
                         [this](engine::Event& event) { update(event); });
}

// Only the level's own class is taken, in the order of the root's children, which is the order the
// values are dealt in.
void MemoryLevel::setupGame() {
  for (const auto& child : root_.children()) {
    if (child->className() != row_.cardClass) continue;
    if (auto card = std::dynamic_pointer_cast<MemoryCard>(child)) cards.push_back(card);
  }
}

void MemoryLevel::showFace(MemoryCard& card) { card.gotoAndStop(card.hiddenValue); }

void MemoryLevel::flipCard(engine::Event& event) {
  auto* touched = dynamic_cast<MemoryCard*>(event.currentTarget);
  if (!touched) return;
  auto card = std::static_pointer_cast<MemoryCard>(touched->shared_from_this());
  auto first = firstCard.lock();
  auto second = secondCard.lock();
  root_.playWrongSound();
  if (!first) {
    firstCard = card;
    showFace(*card);
  } else if (!second) {
    // Without this a second touch on the same card would pair it with itself and score.
    if (card == first) return;
    secondCard = card;
    showFace(*card);
  } else {
    // Two cards already show. A pair the per-frame test has not judged yet is found all the
    // same: it stays up and counts, and a touch on one of its cards ends there.
    if (first->hiddenValue == second->hiddenValue) {
      // This resets both members, but the local pointers still hold the two cards for the test
      // below. A touch on a third card goes on to open it as the new first card.
      handleGameLogic();
      if (card == first || card == second) return;
    } else {
      first->gotoAndStop("back");
      second->gotoAndStop("back");
      // firstCard needs no reset, as it is overwritten below. A touch on one of the two mismatched
      // cards turns it back and then opens it again.
      secondCard.reset();
    }
    firstCard = card;
    showFace(*card);
  }
}

void MemoryLevel::update(engine::Event&) {
  // Off the card game's screens the test has nothing to judge, and a listener left on the root
  // would keep the window ticking on every screen after.
  if (root_.currentScene().name != app::nameOf(app::SceneId::Memory)) {
    stopWatching();
    return;
  }
  if (gotoWin) {
    // Cleared before the timer starts, so a finished level starts one timer and not one a frame.
    gotoWin = false;
    auto& runtime = root_.runtime();
    moveTimer_ = runtime.timers().start(kMoveDelayMs, runtime.nowMs(), &root_, named("gotoWin"), [this] {
      // The timer has fired, so cancelMove must find nothing left to cancel.
      moveTimer_ = 0;
      root_.gotoAndStop(row_.nextLabel);
    });
  }
  handleGameLogic();
}

void MemoryLevel::handleGameLogic() {
  auto first = firstCard.lock();
  auto second = secondCard.lock();
  if (!first || !second || first->hiddenValue != second->hiddenValue) return;
  root_.playRightSound();
  for (const auto& found : {first, second}) {
    found->removeEventListener(engine::EventType::Click, named("flipCard"));
    found->setButtonMode(false);
  }
  firstCard.reset();
  secondCard.reset();
  // The score counts cards, not pairs: a level of 6 cards goes 2, 4, 6 and ends there. The test is
  // for equality, so a score that did not start at 0 could step past the end.
  score += 2;
  if (score == row_.cards) {
    gotoWin = true;
    root_.finished(app::Activity::Memory, std::to_string(row_.level));
  }
}

void MemoryLevel::cancelMove() {
  if (moveTimer_ == 0) return;
  root_.runtime().timers().cancel(moveTimer_);
  moveTimer_ = 0;
}

void MemoryLevel::stopWatching() { root_.removeEventListener(engine::EventType::EnterFrame, named("update")); }

void MemoryLevel::describeFields(nlohmann::json& out) const {
  // A card as the driver's path finds it among the root's children, or null once it is gone.
  auto pathOf = [this](const std::weak_ptr<MemoryCard>& weak) -> nlohmann::json {
    auto card = weak.lock();
    if (!card || card->parent() != &root_) return nullptr;
    // Counts from 1 among the children of the same class: the third Card2 on the root gives
    // "@Card2:3".
    int k = 0;
    for (const auto& child : root_.children()) {
      if (child->className() == card->className()) ++k;
      if (child == card) break;
    }
    return "@" + card->className() + ":" + std::to_string(k);
  };
  auto paths = nlohmann::json::array();
  for (const auto& card : cards) paths.push_back(pathOf(card));
  out[named("score")] = score;
  out[named("firstCard")] = pathOf(firstCard);
  out[named("secondCard")] = pathOf(secondCard);
  out[named("cards")] = std::move(paths);
  out[named("cardValues")] = cardValues;
  out[named("gotoWin")] = gotoWin;
}

int startFrame(const MemoryLevelRow& row) {
  return row.startLabel.empty() ? 2 : app::frameOf(app::SceneId::Memory, row.startLabel);
}

MemoryGame::MemoryGame(app::Root& root) {
  for (const auto& row : kMemoryLevels) {
    levels_.emplace_back(root, row);
    // The step keeps the level's number, not a pointer to the level, because levels_ may move its
    // entries as it grows.
    root.addFrameSteps(app::SceneId::Memory, startFrame(row), [this, level = row.level] { beginLevel(level); });
  }
  const int end = app::scene(app::SceneId::Memory).length;
  root.addFrameSteps(app::SceneId::Memory, app::frameOf(app::SceneId::Memory, "win_end"), [&root, end] {
    root.gotoAndStop(end, app::nameOf(app::SceneId::Memory));
    root.playWinSound();
  });
}

void MemoryGame::beginLevel(int number) {
  // A move still pending from an earlier visit would carry a fresh start off to another level.
  for (auto& level : levels_) {
    level.cancelMove();
    level.stopWatching();
  }
  auto& started = level(number);
  started.score = 0;
  started.startGame();
}

void MemoryGame::describeFields(nlohmann::json& out) const {
  for (const auto& level : levels_) level.describeFields(out);
}

}  // namespace games
