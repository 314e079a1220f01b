#pragma once

#include <SDL.h>

namespace host {

// SDL reads the X connection whenever it is asked for events, a dozen reads that find nothing
// at every tick of a still screen. On X this waits on the connection itself and asks SDL only
// when something came or lies read already, when a signal broke the wait, or once a second for
// what SDL does by itself as it reads (holding the screen saver off). Elsewhere it is SDL's wait.
//
// wake() ends a wait from any thread: work handed to the runtime while the window sleeps.
class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Waits up to `ms` for an event and takes the first into `event`; false when none came (or
  // the wait was woken).
  bool wait(SDL_Event& event, int ms, double nowSeconds);
  // Thread-safe: ends the wait under way, or the next one, at once.
  void wake();

 private:
  void* display_ = nullptr;  // the X connection, when the window is on X
  int wakeFd_ = -1;          // an eventfd the wait on X watches beside the connection
  uint32_t wakeEvent_ = 0;   // the SDL event that ends SDL's own wait elsewhere
  double askedAt_ = -1;
};

}  // namespace host
