#pragma once

#include "app/room.h"

namespace shell {

// The shell's own screens: the start-up animation, the menus' backdrops, the exit button, the
// menu tune and the exit panel over every screen.
app::RoomKind shellRoom();

}  // namespace shell
