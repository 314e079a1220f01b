#include "games/memory/memory_game.h"

#include <nlohmann/json.hpp>

#include "shell/root_timeline.h"

namespace games {

MemoryGame::MemoryGame(shell::RootTimeline& root) : root_(root) {}

void MemoryGame::beginLevel(int) {}

void MemoryGame::describeFields(nlohmann::json&) const {}

}  // namespace games
