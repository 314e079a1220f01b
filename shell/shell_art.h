#pragma once

#include "engine/movie_clip.h"

namespace shell {

// The exit button (`exit_btn`): a press opens the exit panel.
class ExitButton : public engine::Button {
 public:
  ExitButton();
};

// `m`, the menu sound: silent on its frame 1, the menu tune looping from its frame 2.
class MenuSound : public engine::MovieClip {
 public:
  MenuSound();
};

// A big round button of the exit panel, yes (green tick) or no (red cross).
class PanelButton : public engine::Button {
 public:
  explicit PanelButton(bool yes);
};

// The picture behind the first and home menus.
class MenuBackdrop : public engine::Container {
 public:
  MenuBackdrop();
};

// The start-up animation's drawing; the root's frames move it.
class StartUpArt : public engine::Container {
 public:
  StartUpArt();
};

namespace art {
// The exit panel's drawing and buttons, standing from `firstFrame` of the panel's timeline.
void placeExitPanel(engine::TimelineBuilder& panel, int firstFrame);
}  // namespace art

}  // namespace shell
