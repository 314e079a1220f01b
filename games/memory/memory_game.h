#pragma once

#include <nlohmann/json_fwd.hpp>

namespace shell {
class RootTimeline;
}

namespace games {

// The memory card game of "Scene 13": five levels, their state held for the root.
class MemoryGame {
 public:
  explicit MemoryGame(shell::RootTimeline& root);

  // A level's frame action: its score to 0, then the level starts.
  void beginLevel(int level);
  void describeFields(nlohmann::json& out) const;

 private:
  shell::RootTimeline& root_;
};

}  // namespace games
