#pragma once

#include "app/room.h"

namespace lessons {

// The lesson scenes' intros, choosers and screens.
app::RoomKind lessonsRoom();

}  // namespace lessons
