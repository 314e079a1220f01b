#include "app/wait_panel.h"

#include "app/art.h"
#include "app/room.h"
#include "engine/stage.h"

namespace app {

namespace {

constexpr int kRestFrame = WaitPanel::kDoneFrame + 1;
constexpr int kDepth = kWaitPanelBand.first;

// A friendly card in the middle of the screen: a star and "Here comes a break!".
void drawBreakCard(engine::Container& card) {
  constexpr double kWidth = 720, kHeight = 200, kRadius = 44, kRim = 12;
  auto& g = card.graphics();
  g.noStroke();
  g.beginFill(0x000000, 0.14);
  g.drawRoundRect(-kWidth / 2, -kHeight / 2 + 10, kWidth, kHeight, kRadius);
  g.endFill();
  g.beginFill(art::kPaper);
  g.drawRoundRect(-kWidth / 2, -kHeight / 2, kWidth, kHeight, kRadius);
  g.endFill();
  g.beginFill(art::mix(art::kPaper, art::kTileColours[5], 0.55));
  g.drawRoundRect(-kWidth / 2 + kRim, -kHeight / 2 + kRim, kWidth - 2 * kRim, kHeight - 2 * kRim, kRadius - kRim);
  g.endFill();
  card.addChild(art::picture("glowing-star", 120, -kWidth / 2 + 95, 0));
  card.addChild(art::text("Here comes a break!", 52, art::kInk, 60, 0));
}

std::shared_ptr<const engine::Timeline> waitPanelTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(kRestFrame);
    b.label(kRestFrame, WaitPanel::kRestLabel);
    b.place(1, "", WaitPanel::kTestFrame, WaitPanel::kShowFrame, art::group(drawBreakCard), {640, 360});
    return b.build();
  }();
  return timeline;
}

}  // namespace

WaitPanel::WaitPanel() : MovieClip("SymbolWitePcopy2_206", waitPanelTimeline()) {
  // The card is only a notice: a finger on it reaches the screen beneath, so a child can still
  // leave before the break.
  setPointerTransparent(true);
  addFrameScript(kTestFrame, [this] { testForAd(); });
  addFrameScript(kShowFrame, [this] { showAd(); });
  addFrameScript(kDoneFrame, [this] { done(); });
}

// The finding is read and cleared at once, so that a ready signal never outlives this action.
void WaitPanel::testForAd() {
  Root& root = rootOf(*this);
  const bool ready = root.interstitialReady();
  root.adReadyMark = 0;
  if (!ready) {
    gotoAndStop(kRestLabel);
    return;
  }
  root.hideBanner();
}

void WaitPanel::showAd() { rootOf(*this).showInterstitial(); }

void WaitPanel::done() {
  stop();
  Root& root = rootOf(*this);
  root.requestInterstitial();
  root.showBanner();
}

void placeWaitPanel(engine::TimelineBuilder& root, int first, int last) {
  root.place(kDepth, "waitPanelS", first, last, engine::make<WaitPanel>());
}

}  // namespace app
