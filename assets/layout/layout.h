#pragma once

#include "engine/movie_clip.h"

// What each screen of the root timeline shows: the placements of its children, room by room.
// Depths: shell art 0-99, navigation and lessons 100-899, games 1000-1999, the exit panel
// 10000 over every screen, and the exit button 10001 above it (a press on it while the panel
// shows must still reach it).
namespace layout {

void placeShell(engine::TimelineBuilder& root);
void placeNavigation(engine::TimelineBuilder& root);
void placeMemoryGame(engine::TimelineBuilder& root);

}  // namespace layout
