#pragma once

#include "app/room.h"

namespace lessons {

// The five step-through quizzes.
app::RoomKind quizRoom();

}  // namespace lessons
