#pragma once

#include "engine/geometry.h"
#include "engine/movie_clip.h"
#include "engine/text_field.h"

namespace shell {

// The exit panel's art. The upper half holds the two choices a child makes: the door (yes,
// leave) with a hand waving bye, the mascot, and the play sign (no, keep playing) with the
// hint's pointing hand. Below a line, set apart on a band of its own, the grown-ups' part:
// "Our other apps" and three cards, each a picture of another app (which names it) with an
// arrow button under it to load the picture again, and a card for the maker's other apps.
namespace panel_art {

// How a card that stands over the whole stage looks: the stage dimmed under it, a soft shadow.
struct CardLook {
  double dim;
  double radius;
  double edge;
  uint32_t edgeColour;
  uint32_t face;
};
void drawCardOverStage(engine::Graphics& g, const engine::Rect& card, const CardLook& look);

// Slot k's card (k from 1) and, within it, its placeholder: the picture is laid over the
// placeholder exactly, at 4:3, the proportions of the promotion pictures.
engine::Rect cardOf(int k);
engine::Rect placeholderOf(int k);

// A slot's link, as a text field under its picture that the panel keeps undrawn.
std::shared_ptr<engine::TextField> linkText(int k);
// `infoBox`, the loading progress and error line.
std::shared_ptr<engine::TextField> infoBox();

// The hint's hand, pointing up and to the left, centred on the origin.
std::shared_ptr<engine::DisplayObject> pointingHand();

// Places every child of the panel on the frame.
void placeExitPanel(engine::TimelineBuilder& panel, int frame);

}  // namespace panel_art

// A slot's placeholder (`demo1Ax` .. `demo3Ax`): a card face in soft grey with a drawn app
// icon, shown until the picture arrives; a release on it opens the slot's link.
class PromoPlaceholder : public engine::Container {
 public:
  PromoPlaceholder(double width, double height);
};

// A slot's arrow button (`btnLoad1Ax` ..): a round blue button with a turning arrow.
class ArrowButton : public engine::Button {
 public:
  ArrowButton();
};

// `ourApps1m1`: a card with a grid of app tiles and "More apps".
class MoreAppsButton : public engine::Button {
 public:
  MoreAppsButton();
};

// `h1nt12`: the pointing hand resting beside the play sign. It does nothing when pressed and
// lets presses through to what lies beneath, so that it never takes a press from a choice.
class HintHand : public engine::Button {
 public:
  HintHand();
};

// `playHand`: a hand waving bye beside the door; its first frame is a still hand.
class WavingHand : public engine::MovieClip {
 public:
  WavingHand();
};

}  // namespace shell
