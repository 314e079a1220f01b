#pragma once

#include <SDL.h>

#include <string>

namespace host {

// The name the stage knows a key by: "back" (Escape, Backspace, the AC Back key), "menu" (the
// Menu or Application key, F1), otherwise SDL's own name in lower case ("space", "a"); empty
// for a key SDL cannot name.
std::string stageKeyName(SDL_Keycode key);

}  // namespace host
