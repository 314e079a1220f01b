#pragma once

#include <string>
#include <vector>

#include "app/room.h"
#include "engine/geometry.h"
#include "games/puzzle/puzzle_members.h"

namespace games::puzzle {

// Where one piece of a drag puzzle starts (in the tray) and where its shadow stands (in the
// scene): top-left corners of boxes `size` units square, in the puzzle's own space.
struct PieceSpot {
  std::string picture;
  double size;
  engine::Point tray;
  engine::Point shadow;
};

const ShapePuzzleMember& memberNamed(std::string_view className);
// The pieces of a drag screen: their shadows spread over the scene in rows, sky first, a little
// out of line; the pieces in a grid on the tray, in an order of their own.
std::vector<PieceSpot> pieceSpots(const PuzzleScreen& screen);
// The screen row of the frame of the scene; nullptr when none.
const PuzzleScreen* screenAt(app::SceneId scene, int frame);

// Instance names on the root: the game of an item screen, and the free-drag item.
inline constexpr std::string_view kPuzzleName = "puzzle";
inline constexpr std::string_view kFreeDragName = "toy";

app::RoomKind puzzleRoom();

}  // namespace games::puzzle
