#pragma once

#include <array>
#include <string_view>

namespace games {

// How a level's cards lie: a grid centred on the stage, as large as the frame allows while the
// corner buttons at the top left (home and up, to x 280 and y 150) stay clear.
struct CardGrid {
  int columns;
  int rows;
  double size;
  double gap;
};

// The five levels of the memory card game. A level starts on the frame of the memory scene that
// carries `startLabel` (level 1: frame 2, entered by its entry button) and uses the faces
// "card1" up to "cardN" for N = cards / 2, each on two cards. When all its pairs are found the
// game moves on to `nextLabel`.
struct MemoryLevelRow {
  int level;
  std::string_view startLabel;
  std::string_view cardClass;
  int cards;
  int swaps;
  CardGrid grid;
  std::string_view nextLabel;
};

inline constexpr std::array<MemoryLevelRow, 5> kMemoryLevels{{
    {1, "", "Card", 4, 10, {2, 2, 260, 36}, "level2"},
    {2, "level2", "Card2", 6, 100, {3, 2, 220, 25}, "level3"},
    {3, "level3", "Card3", 8, 100, {4, 2, 190, 30}, "level4"},
    {4, "level4", "Card4", 12, 100, {4, 3, 160, 22}, "level5"},
    {5, "level5", "Card5", 16, 16, {4, 4, 160, 12}, "win_end"},
}};

inline constexpr int kMemoryFaces = 8;

}  // namespace games
