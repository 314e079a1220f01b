#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/movie_clip.h"

namespace games {

// A card of the memory game, of its level's class (`Card`, `Card2` ... `Card5`). Frame 1 is
// its back ("back"), where it stands still when created; frames 2 to 9 are the faces "card1"
// to "card8". Drawn kSize units square around its origin.
class MemoryCard : public engine::MovieClip {
 public:
  static constexpr double kSize = 200;

  explicit MemoryCard(std::string_view cardClass);

  void describeFields(nlohmann::json& out) const override;

  // The label of its face, given at level start.
  std::string hiddenValue;
};

}  // namespace games
