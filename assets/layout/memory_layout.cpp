#include <array>

#include "assets/layout/layout.h"
#include "engine/stage.h"
#include "games/memory/memory_art.h"
#include "games/memory/memory_card.h"
#include "games/memory/memory_levels.h"
#include "shell/scene_catalogue.h"

namespace layout {

namespace {

// Each level's cards in a grid centred on the stage, as large as its frame allows while the
// corner buttons at the top left (home and up, to x 280 and y 150) stay clear.
struct CardGrid {
  int columns;
  int rows;
  double size;
  double gap;
};

constexpr std::array<CardGrid, 5> kCardGrids{{
    {2, 2, 260, 36},
    {3, 2, 220, 25},
    {4, 2, 190, 30},
    {4, 3, 160, 22},
    {4, 4, 160, 12},
}};

// The table and the end screen lie under the navigation's corner buttons, in the band of the
// screens' own backdrops, which holds nothing else on these frames.
constexpr int kBackdropDepth = 50;
constexpr int kCardDepth = 1100;

}  // namespace

void placeMemoryGame(engine::TimelineBuilder& root) {
  root.place(kBackdropDepth, "", root.at("Scene 13", 1), root.at("Scene 13", shell::kMemoryEndFrame - 1),
             games::art::gameBackdrop);
  root.place(kBackdropDepth, "", root.at("Scene 13", shell::kMemoryEndFrame),
             root.at("Scene 13", shell::kMemoryEndFrame), games::art::winScreen);

  for (size_t i = 0; i < games::kMemoryLevels.size(); ++i) {
    const auto& level = games::kMemoryLevels[i];
    const CardGrid& grid = kCardGrids[i];
    const int frame = root.at("Scene 13", shell::kMemoryLevelFrames[i].frame);
    const double pitch = grid.size + grid.gap;
    const double left = (engine::kStageWidth - grid.columns * pitch + grid.gap) / 2;
    const double top = (engine::kStageHeight - grid.rows * pitch + grid.gap) / 2;
    const double scale = grid.size / games::MemoryCard::kSize;
    for (int k = 0; k < level.cards; ++k) {
      const int column = k % grid.columns, row = k / grid.columns;
      engine::Transform at{left + column * pitch + grid.size / 2, top + row * pitch + grid.size / 2, scale, scale, 0, 1};
      root.place(kCardDepth + k, "", frame, frame, engine::make<games::MemoryCard>(level.cardClass), at);
    }
  }
}

}  // namespace layout
