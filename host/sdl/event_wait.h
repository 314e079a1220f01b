#pragma once

#include <SDL.h>

namespace host {

// SDL reads the X connection whenever it is asked for events, a dozen reads that find nothing
// at every tick of a still screen. On X this waits on the connection itself and asks SDL only
// when something came or lies read already, when a signal broke the wait, or once a second for
// what SDL does by itself as it reads (holding the screen saver off). Elsewhere it is SDL's wait.
class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Waits up to `ms` for an event and takes the first into `event`; false when none came.
  bool wait(SDL_Event& event, int ms, double nowSeconds);

 private:
  void* display_ = nullptr;  // the X connection, when the window is on X
  double askedAt_ = -1;
};

}  // namespace host
