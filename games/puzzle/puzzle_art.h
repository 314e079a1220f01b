#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/scenes.h"
#include "engine/movie_clip.h"

// The puzzles' drawings: the scene each puzzle's shadows stand in, the tray its pieces start on,
// the row of stars, the well-done clip and the tap-to-find picture. None takes the pointer.
namespace games::puzzle::art {

// Where things stand on a drag puzzle's screen (stage units; the puzzle stands at the origin).
// The corners on the left stay free for the way home and the way back.
inline const engine::Rect kScene = engine::Rect::of(170, 110, 630, 590);
inline const engine::Rect kTray = engine::Rect::of(820, 110, 430, 590);
inline const engine::Rect kFindScene = engine::Rect::of(170, 110, 1080, 590);
inline constexpr double kStarRowY = 58;
inline constexpr double kStarRadius = 27;

// The picture behind the shadows, on the chooser's theme.
engine::Factory scene(app::SceneId chooser);
engine::Factory tray();
// The centres of a row of `count` stars, centred on `middle`.
std::vector<engine::Point> starRow(int count, double middle);
// The unlit places of the stars, drawn under them.
engine::Factory starPlaces(std::vector<engine::Point> at);
// A lit star, centred on its origin.
engine::Factory star();
// The well-done clip: it stands still on frame 1; from frame 3 confetti falls over the whole stage
// and a badge pops up at `badge`, its words those of the praise that is spoken.
engine::Factory goodM(engine::Point badge);

// The tap-to-find game's busy garden, its things to find (where each stands and how it is turned),
// and the card that shows what to find.
engine::Factory findScene();
struct FindSpot {
  double x, y, turn;
};
std::vector<FindSpot> findSpots();
inline constexpr double kFindSize = 104;
engine::Factory findHint(std::string_view picture, int count);

}  // namespace games::puzzle::art
