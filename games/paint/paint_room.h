#pragma once

#include "app/room.h"

namespace games {

// The colouring pages, one on each item screen of the colouring chooser.
app::RoomKind paintRoom();

// The page on the root, through which it finds its feedback clips as they run.
inline constexpr app::RootPart<engine::Container> kPaintPage{"paint", 1000};

}  // namespace games
