/*
 * Gathers the rooms of the app into one list, built on the first call and shared afterwards.
 */
#include "shell/rooms.h"

#include <vector>

#include "games/memory/memory_game.h"
#include "games/paint/paint_room.h"
#include "games/puzzle/puzzle_layout.h"
#include "games/scratch/scratch_room.h"
#include "lessons/lessons_room.h"
#include "lessons/quiz_room.h"
#include "navigation/navigation.h"
#include "shell/shell_room.h"
#include "stickers/stickers_room.h"

namespace shell {

std::span<const app::RoomKind> roomKinds() {
  // Static because the returned span only points into it; a local vector would leave the caller
  // with a dangling span.
  static const std::vector<app::RoomKind> kinds = {
      shellRoom(),
      navigation::navigationRoom(),
      lessons::lessonsRoom(),
      games::memoryRoom(),
      lessons::quizRoom(),
      games::puzzle::puzzleRoom(),
      games::paintRoom(),
      games::scratchRoom(),
      stickers::stickersRoom(),
  };
  return kinds;
}

}  // namespace shell
