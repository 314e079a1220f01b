#pragma once

#include "app/room.h"
#include "shell/exit_panel.h"

namespace shell {

// The shell's own screens: the start-up animation, the menus' backdrops, the exit button, the
// menu tune and the exit panel over every screen.
app::RoomKind shellRoom();

// The shell's children of the root that its code finds on the frame shown.
inline constexpr app::RootPart<> kMenuTune{"m", 2};
inline constexpr app::RootPart<engine::Container> kExitButton{"exit_btn", 10001};
inline constexpr app::RootPart<ExitPanel> kExitPanel{"ExitClipe", 10000};

}  // namespace shell
