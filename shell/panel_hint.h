#pragma once

#include "engine/movie_clip.h"

namespace shell {

// The hint that shows a child the way back to play: a pointing hand taps the exit panel's play
// sign a few times. `PanelHintStarter` starts it; `PanelHintHand` is the animation.

// Plays from its frame 1 as soon as it exists; at its frame 74 it starts the root's
// `ExitClipe/h1nt1xxx2` from frame 2, hides `ExitClipe/h1nt12`, and stops. With no exit panel
// on the root it only stops. It stands on the root's frames labelled "EXitPanel", where BACK
// opens the panel, so that a child who leaves by BACK twice sees the hint while it is open.
// Its class, as the driver shows it, is "Symbol33bnjjj_25".
class PanelHintStarter : public engine::MovieClip {
 public:
  static constexpr int kStartFrame = 74;
  PanelHintStarter();
};

// `h1nt1xxx2`: rests, empty, on its frame 1; started from frame 2 it plays the tapping hand,
// and at its frame 200 shows the panel's resting hand `h1nt12` again. Past its last frame it
// comes back to frame 1 and rests. Its class, as the driver shows it, is "Symbol33hintsxxx_26".
class PanelHintHand : public engine::MovieClip {
 public:
  static constexpr int kShowHandFrame = 200;
  static constexpr int kFrames = 216;
  PanelHintHand();
};

}  // namespace shell
