#pragma once

#include "engine/movie_clip.h"

namespace shell {

// The exit confirmation panel, standing on the root as `ExitClipe`. It sets itself up hidden
// on its frame 2; BACK on the home screen and the exit button show it; `button_No` hides it,
// `button_yes` quits.
class ExitPanel : public engine::MovieClip {
 public:
  ExitPanel();

  void fl_CloseWindoww1(engine::Event& event);
  void fl_CloseWindowwn1(engine::Event& event);

 private:
  void setUp();
};

}  // namespace shell
