#include "app/room.h"
#include "app/wait_panel.h"
#include "engine/stage.h"
#include "games/memory/memory_art.h"
#include "games/memory/memory_card.h"
#include "games/memory/memory_game.h"
#include "games/memory/memory_levels.h"

namespace games {

namespace {

using app::SceneId;

// The table and the end screen lie under the navigation's corner buttons, as the screens' own
// backdrops do; the scene has none of its own.
constexpr int kBackdropDepth = app::kBackdropBand.first;
constexpr int kCardDepth = 1100;

void placeMemoryGame(engine::TimelineBuilder& root) {
  const int end = app::scene(SceneId::Memory).length;
  root.place(kBackdropDepth, "", app::at(root, SceneId::Memory, 1), app::at(root, SceneId::Memory, end - 1),
             art::gameBackdrop);
  root.place(kBackdropDepth, "", app::at(root, SceneId::Memory, end), app::at(root, SceneId::Memory, end),
             art::winScreen);
  // The end screen is a natural break: the game is over, so an interstitial may be offered.
  app::placeWaitPanel(root, app::at(root, SceneId::Memory, end));

  for (const auto& level : kMemoryLevels) {
    const CardGrid& grid = level.grid;
    const int frame = app::at(root, SceneId::Memory, startFrame(level));
    const double pitch = grid.size + grid.gap;
    const double left = (engine::kStageWidth - grid.columns * pitch + grid.gap) / 2;
    const double top = (engine::kStageHeight - grid.rows * pitch + grid.gap) / 2;
    const double scale = grid.size / MemoryCard::kSize;
    for (int k = 0; k < level.cards; ++k) {
      const int column = k % grid.columns, row = k / grid.columns;
      engine::Transform at{
          left + column * pitch + grid.size / 2, top + row * pitch + grid.size / 2, scale, scale, 0, 1};
      root.place(kCardDepth + k, "", frame, frame, engine::make<MemoryCard>(level.cardClass), at);
    }
  }
}

}  // namespace

app::RoomKind memoryRoom() {
  return {app::RoomId::Memory,
          {app::kBackdropBand, app::kGameBand, app::kWaitPanelBand},
          placeMemoryGame,
          [](app::Root& root) { return std::make_unique<MemoryGame>(root); }};
}

}  // namespace games
