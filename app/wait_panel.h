#pragma once

#include "engine/movie_clip.h"

namespace app {

// The interstitial wait panel `SymbolWitePcopy2_206`, standing on the root as `waitPanelS` on a
// screen that is a natural break: the end of a game, the win frame of a quiz; never a lesson or
// a game in progress. It runs its own cycle as it comes on screen:
//   frame 2   asks the root whether an interstitial is loaded. With none it rests at
//             "EXitPanelWait", which shows nothing; with one it hides the banner and plays on,
//             showing a short "here comes a break" card until frame 18;
//   frame 18  shows the interstitial (all sounds stop), or requests an ad if it went meanwhile;
//   frame 48  stops, requests the next ad and shows the banner.
//
// A room offers a break on a screen with one line in its layout:
//   app::placeWaitPanel(root, app::at(root, SceneId::QuizLetters, winFrame));
class WaitPanel : public engine::MovieClip {
 public:
  static constexpr int kTestFrame = 2;
  static constexpr int kShowFrame = 18;
  static constexpr int kDoneFrame = 48;
  static constexpr const char* kRestLabel = "EXitPanelWait";

  WaitPanel();

 private:
  void testForAd();
  void showAd();
  void done();
};

// Places `waitPanelS` over the screen on root frames [first, last] (absolute), above the room's
// own children and below the exit panel.
void placeWaitPanel(engine::TimelineBuilder& root, int first, int last);
inline void placeWaitPanel(engine::TimelineBuilder& root, int frame) { placeWaitPanel(root, frame, frame); }

}  // namespace app
