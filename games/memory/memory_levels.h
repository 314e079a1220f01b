#pragma once

#include <array>
#include <string_view>

namespace games {

// The five levels of the memory card game. A level uses the faces "card1" up to "cardN" for
// N = cards / 2, each on two cards.
struct MemoryLevelRow {
  int level;
  std::string_view cardClass;
  int cards;
  int swaps;
  std::string_view nextLabel;
};

inline constexpr std::array<MemoryLevelRow, 5> kMemoryLevels{{
    {1, "Card", 4, 10, "level2"},
    {2, "Card2", 6, 100, "level3"},
    {3, "Card3", 8, 100, "level4"},
    {4, "Card4", 12, 100, "level5"},
    {5, "Card5", 16, 16, "win_end"},
}};

inline constexpr int kMemoryFaces = 8;

}  // namespace games
