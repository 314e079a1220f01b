// The advertising operations of the root, callable by any clip. Every one tolerates a device
// without an advertising client.
#include <stdexcept>

#include "engine/runtime.h"
#include "shell/root_timeline.h"

namespace shell {

namespace {
constexpr const char* kNoAd = " no ad present to change visibility of!";
}

void RootTimeline::bannerSetUp() {
  try {
    if (!adClient_ || !adClient_->isAvailable() || !adClient_->supportsAdMob()) return;
    adClient_->setUpAdMob();
    RequestConfiguration configuration = adClient_->requestConfiguration();
    configuration.tagForUnderAgeOfConsent = true;
    configuration.tagForChildDirectedTreatment = true;
    adClient_->setRequestConfiguration(configuration);
    adClient_->initialise();
    std::weak_ptr<engine::DisplayObject> self = weak_from_this();
    adClient_->createBannerView([this, self](std::shared_ptr<BannerView> view) {
      if (self.expired()) return;
      runtime().guard("RootTimeline.bannerHandOver", [&] {
        banner_ = std::move(view);
        banner_->setAdUnitId(settings_.bannerAdUnit);
        banner_->setAdaptiveSize();
        banner_->alignBottomCentre();
        banner_->load();
        banner_->show();
        bannerShown_ = true;
      });
    });
  } catch (const std::exception& e) {
    runtime().trace(e.what());
  }
}

void RootTimeline::AdMob_setVisibility_T() {
  try {
    if (!banner_) throw std::runtime_error("no banner");
    banner_->show();
    bannerShown_ = true;
  } catch (const std::exception&) {
    runtime().trace(kNoAd);
  }
}

void RootTimeline::AdMob_setVisibility_F() {
  try {
    if (!banner_) throw std::runtime_error("no banner");
    banner_->hide();
    bannerShown_ = false;
  } catch (const std::exception&) {
    runtime().trace(kNoAd);
  }
}

// Not guarded: a failing client call ends the calling frame action here.
void RootTimeline::AdMob__BanerBaene_installx() {
  runtime().trace("loadInterstitial");
  if (!adClient_ || !adClient_->isAvailable() || !adClient_->supportsInterstitial()) return;
  if (!interstitial_) {
    interstitial_ = adClient_->createInterstitial();
    interstitial_->setAdUnitId(settings_.interstitialAdUnit);
    interstitial_->onDismissed([this] { dismissedHandler(); });
    interstitial_->onShown([] {});
    interstitial_->onFailedToShow([] {});
  }
  interstitial_->load();
}

void RootTimeline::dismissedHandler() {
  if (interstitial_) interstitial_->load();
}

std::string RootTimeline::bannerState() const {
  if (!banner_) return "none";
  return bannerShown_ ? "shown" : "hidden";
}

}  // namespace shell
