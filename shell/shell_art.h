#pragma once

#include "engine/movie_clip.h"

namespace shell {

// The exit button (`exit_btn`), a door on a round badge: a press opens the exit panel.
class ExitButton : public engine::Button {
 public:
  ExitButton();
};

// `m`, the menu sound: silent on its frame 1, the menu tune looping from its frame 2.
class MenuSound : public engine::MovieClip {
 public:
  MenuSound();
};

// A big round button of the exit panel: yes leaves (the exit button's door), no stays and plays
// on (a play sign).
class PanelButton : public engine::Button {
 public:
  explicit PanelButton(bool yes);
};

// The picture behind the menus: sky, sun, clouds and hills, and the mascot in the lower left
// corner unless a way out stands there; the middle stays free for the menu's buttons.
class MenuBackdrop : public engine::Container {
 public:
  explicit MenuBackdrop(bool withMascot);
};

// The start-up animation's sky, behind the pieces that the root's frames move.
class StartUpArt : public engine::Container {
 public:
  StartUpArt();
};

}  // namespace shell
