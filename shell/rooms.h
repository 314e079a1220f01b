#pragma once

#include <span>

#include "app/room.h"

namespace shell {

// Every room of the app, in the order they lay out their screens.
std::span<const app::RoomKind> roomKinds();

}  // namespace shell
