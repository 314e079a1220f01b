#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/events.h"
#include "games/memory/memory_levels.h"

namespace shell {
class RootTimeline;
}

namespace games {

class MemoryCard;

// Exchanges entries i and j, each the whole part of random() times the size, `swaps` times;
// i may equal j.
void shuffleByRandomSwaps(std::vector<std::string>& values, int swaps, const std::function<double()>& random);

// One level of the memory card game: its state and operations, held by the root. The
// operations carry the level's number in the names they register under ("flipCard2").
class MemoryLevel {
 public:
  MemoryLevel(shell::RootTimeline& root, const MemoryLevelRow& row);

  const MemoryLevelRow& row() const { return row_; }

  void startGame();
  void setupGame();
  void flipCard(engine::Event& event);
  void update(engine::Event& event);
  void handleGameLogic();

  // Drops the pending move to the next level, if any.
  void cancelMove();

  void describeFields(nlohmann::json& out) const;

  int score = 0;
  std::weak_ptr<MemoryCard> firstCard;
  std::weak_ptr<MemoryCard> secondCard;
  std::vector<std::weak_ptr<MemoryCard>> cards;
  std::vector<std::string> cardValues;
  bool gotoWin = false;

 private:
  std::string named(std::string_view operation) const;
  void showFace(MemoryCard& card);

  shell::RootTimeline& root_;
  const MemoryLevelRow& row_;
  int moveTimer_ = 0;
};

// The memory card game of "Scene 13": five levels, their state held for the root.
class MemoryGame {
 public:
  explicit MemoryGame(shell::RootTimeline& root);

  // A level's frame action: its score to 0, then the level starts.
  void beginLevel(int level);
  MemoryLevel& level(int level) { return levels_.at(level - 1); }
  void describeFields(nlohmann::json& out) const;

 private:
  std::vector<MemoryLevel> levels_;
};

}  // namespace games
