/*
 * Turns SDL key codes into stage names, folding several keys into two shared ones.
 */
#include "host/sdl/sdl_keys.h"

#include <cctype>

namespace host {

std::string stageKeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F1:
      return "menu";
    default:
      break;
  }
  std::string name = SDL_GetKeyName(key);
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace host
