#pragma once

#include "app/room.h"

namespace games {

// The colouring pages, one on each item screen of the colouring chooser.
app::RoomKind paintRoom();

}  // namespace games
