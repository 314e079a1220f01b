#pragma once

#include "app/room.h"

namespace games {

// The scratch-to-reveal screens of "Scene 6" and "Scene 7": the frames the scene table gives the
// room, each with its member of the scratch clip kind as the root's `ms`.
app::RoomKind scratchRoom();

// The scratch clip on the root, through which its reward's steps find the reward as they run.
inline constexpr app::RootPart<engine::Container> kScratchClip{"ms", 1000};

}  // namespace games
