/*
 * Animates a hand that glides over, taps three times and returns, and times its start. One clip
 * counts off an empty delay, then sends the other into its animation and hides the resting hand;
 * the second shows the resting hand again when it is done. The two meet only through child names
 * on the exit panel, so a renamed child breaks the hand-over.
 */
#include "shell/panel_hint.h"

#include <algorithm>
#include <cmath>

#include "shell/exit_panel_art.h"
#include "shell/shell_room.h"

namespace shell {

namespace {

constexpr engine::Point kTapSpot = {-56, -52};     // where the hand rests to tap, from its own spot
constexpr engine::Point kFingertip = {-26, -24};   // the tip of the finger, from the hand's centre
constexpr int kGlide = 18, kTaps = 3, kTapFrames = 40;
// Of these 198 frames, 18 glide out, 3 x 40 tap, and the remaining 60 glide back. That remainder
// is a divisor in handAt and must stay above zero.
constexpr int kHandFrames = PanelHintHand::kShowHandFrame - 2;  // frames 2 to 199

double easeInOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The hand glides to the play sign, taps it three times (pressing in a little), glides back.
engine::Transform handAt(int n) {
  double reach;
  double press = 0;
  if (n < kGlide) {
    reach = easeInOut(double(n) / kGlide);
  } else if (n < kGlide + kTaps * kTapFrames) {
    reach = 1;
    int m = (n - kGlide) % kTapFrames;
    // The press climbs to 1 at m = 8, is gone by m = 16, then rests until the next tap. At m = 4
    // it is 0.5, so the hand's scale is 0.94.
    press = m < 8 ? m / 8.0 : m < 16 ? (16 - m) / 8.0 : 0;
  } else {
    reach = 1 - easeInOut(double(n - kGlide - kTaps * kTapFrames) / (kHandFrames - kGlide - kTaps * kTapFrames));
  }
  double scale = 1 - 0.12 * press;
  return {kTapSpot.x * reach - 6 * press, kTapSpot.y * reach - 6 * press, scale, scale, 0, 1};
}

// A ring that spreads from the fingertip as each tap lands.
engine::Transform rippleAt(int n) {
  engine::Transform t{kTapSpot.x + kFingertip.x, kTapSpot.y + kFingertip.y, 1, 1, 0, 0};
  if (n < kGlide || n >= kGlide + kTaps * kTapFrames) return t;
  int m = (n - kGlide) % kTapFrames;
  // Until the press peaks at m = 8 the ring stays at alpha 0.
  if (m < 8) return t;
  double grow = (m - 8) / double(kTapFrames - 8);
  t.scaleX = t.scaleY = 0.5 + 1.3 * grow;
  t.alpha = 0.9 * (1 - grow);
  return t;
}

std::shared_ptr<engine::Shape> ripple() {
  auto shape = std::make_shared<engine::Shape>();
  shape->graphics().lineStyle(5, 0xFFFFFF);
  shape->graphics().drawCircle(0, 0, 22);
  shape->graphics().noStroke();
  return shape;
}

std::shared_ptr<const engine::Timeline> hintTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(PanelHintHand::kFrames);
    engine::Placement ring{0, "", 2, 1 + kHandFrames, ripple, {}, rippleAt};
    engine::Placement hand{1, "", 2, 1 + kHandFrames, panel_art::pointingHand, {}, handAt};
    b.place(ring);
    b.place(hand);
    return b.build();
  }();
  return timeline;
}

std::shared_ptr<const engine::Timeline> starterTimeline() {
  static const auto timeline = engine::TimelineBuilder(PanelHintStarter::kStartFrame).build();
  return timeline;
}

}  // namespace

PanelHintStarter::PanelHintStarter() : MovieClip("Symbol33bnjjj_25", starterTimeline()) {
  addFrameScript(kStartFrame, [this] {
    if (auto* root = dynamic_cast<app::Root*>(this->root())) {
      if (auto* panel = kExitPanel.findOn(*root)) {
        // Frame 2, because the script on frame 1 would stop the clip again.
        panel->child<engine::MovieClip>("h1nt1xxx2").gotoAndPlay(2);
        panel->child("h1nt12").setVisible(false);
      }
    }
    stop();
  });
}

PanelHintHand::PanelHintHand() : MovieClip("Symbol33hintsxxx_26", hintTimeline()) {
  addFrameScript(1, [this] { stop(); });
  // The drawn hand is placed up to frame 199, so the resting hand takes over on the first frame
  // without it.
  addFrameScript(kShowHandFrame,
                 [this] { kExitPanel.on(app::rootOf(*this)).child("h1nt12").setVisible(true); });
}

}  // namespace shell
