/*
 * Waits for input either by polling the X connection beside an eventfd or, elsewhere, through
 * SDL's own timed wait. The constructor picks the path, and wake() signals whichever one wait()
 * uses.
 */
#include "host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace host {

EventWait::EventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ >= 0) display_ = info.info.x11.display;
  }
  // Also reached when eventfd fails on X: display_ stays null, so wait() falls back to SDL.
  if (!display_) wakeEvent_ = SDL_RegisterEvents(1);
}

EventWait::~EventWait() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void EventWait::wake() {
  if (wakeFd_ >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
  } else if (wakeEvent_ != uint32_t(-1)) {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }
}

bool EventWait::wait(SDL_Event& event, int ms, double nowSeconds) {
  if (!display_) return SDL_WaitEventTimeout(&event, ms) != 0;
  auto* display = static_cast<Display*>(display_);
  // Events already in Xlib's or SDL's queue no longer make the socket readable, so poll would
  // sleep on them.
  bool askSdl = nowSeconds - askedAt_ >= 1.0 || XEventsQueued(display, QueuedAlready) > 0 ||
                SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  if (!askSdl) {
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(watched, 2, ms) == 0) return false;
    if (watched[1].revents & POLLIN) {
      uint64_t count;
      // One read resets the counter, so several wakes before it end a single wait.
      [[maybe_unused]] ssize_t read = ::read(wakeFd_, &count, sizeof count);
      if (!(watched[0].revents & POLLIN)) return false;
    }
  }
  askedAt_ = nowSeconds;
  return SDL_PollEvent(&event) != 0;
}

}  // namespace host
