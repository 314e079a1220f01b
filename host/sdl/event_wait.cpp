#include "host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace host {

EventWait::EventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display_ = info.info.x11.display;
}

bool EventWait::wait(SDL_Event& event, int ms, double nowSeconds) {
  if (!display_) return SDL_WaitEventTimeout(&event, ms) != 0;
  auto* display = static_cast<Display*>(display_);
  bool askSdl = nowSeconds - askedAt_ >= 1.0 || XEventsQueued(display, QueuedAlready) > 0 ||
                SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  if (!askSdl) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (::poll(&connection, 1, ms) == 0) return false;
  }
  askedAt_ = nowSeconds;
  return SDL_PollEvent(&event) != 0;
}

}  // namespace host
