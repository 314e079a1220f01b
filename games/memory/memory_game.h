#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/room.h"
#include "engine/events.h"
#include "games/memory/memory_levels.h"

namespace games {

class MemoryCard;

// Exchanges entries i and j, each the whole part of random() times the size, `swaps` times;
// i may equal j.
void shuffleByRandomSwaps(std::vector<std::string>& values, int swaps, const std::function<double()>& random);

// One level of the memory card game: its state and operations, held by the root. The
// operations carry the level's number in the names they register under ("flipCard2").
class MemoryLevel {
 public:
  MemoryLevel(app::Root& root, const MemoryLevelRow& row);

  const MemoryLevelRow& row() const { return row_; }

  void startGame();
  void setupGame();
  void flipCard(engine::Event& event);
  void update(engine::Event& event);
  void handleGameLogic();

  // Drops the pending move to the next level, if any.
  void cancelMove();
  // Takes the level's per-frame test off the root.
  void stopWatching();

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

  app::Root& root_;
  const MemoryLevelRow& row_;
  int moveTimer_ = 0;
};

// The memory card game: five levels, their state on one root, each started by the frame its
// row names.
class MemoryGame : public app::Room {
 public:
  explicit MemoryGame(app::Root& root);

  // A level's frame action: its score to 0, then the level starts.
  void beginLevel(int level);
  MemoryLevel& level(int level) { return levels_.at(level - 1); }
  void describeFields(nlohmann::json& out) const override;

 private:
  std::vector<MemoryLevel> levels_;
};

// The frame of the memory scene on which the level starts.
int startFrame(const MemoryLevelRow& row);

app::RoomKind memoryRoom();

}  // namespace games
