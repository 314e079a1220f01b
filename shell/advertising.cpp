// The advertising operations of the root, callable by any clip. Every one tolerates a device
// without an advertising client, and a client whose calls fail.
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/runtime.h"
#include "shell/root_timeline.h"

namespace shell {

namespace {

constexpr const char* kNoAd = " no ad present to change visibility of!";

// The text of the exception being handled, whatever its kind.
std::string errorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error of unknown kind";
  }
}

}  // namespace

// A client may call back at any time and from any thread, even from inside the call that asked.
// Its callbacks run on the app's queue, one at a time between frame actions and input, and not
// at all once the root has left the stage or the session has ended.
template <class... Args>
std::function<void(Args...)> RootTimeline::queued(std::string where, void (RootTimeline::*handler)(Args...)) {
  std::weak_ptr<engine::DisplayObject> stage = this->runtime().stage().weak_from_this();
  std::weak_ptr<engine::DisplayObject> root = weak_from_this();
  return [stage, root, where, handler](Args... args) {
    auto on = std::static_pointer_cast<engine::Stage>(stage.lock());
    if (!on) return;
    engine::Runtime& runtime = on->stageRuntime();
    runtime.post([&runtime, root, where, handler, args...] {
      auto self = std::static_pointer_cast<RootTimeline>(root.lock());
      if (!self || !self->onStage()) return;
      runtime.guard(where, [&] { (self.get()->*handler)(args...); });
    });
  };
}

void RootTimeline::bannerSetUp() {
  try {
    if (!adClient_.isAvailable() || !adClient_.supportsAdMob()) return;
    adClient_.setUpAdMob();
    RequestConfiguration configuration = adClient_.requestConfiguration();
    configuration.tagForUnderAgeOfConsent = true;
    configuration.tagForChildDirectedTreatment = true;
    configuration.maxAdContentRating = MaxAdContentRating::G;
    adClient_.setRequestConfiguration(configuration);
    adClient_.initialise();
    adClient_.createBannerView(queued("RootTimeline.bannerHandOver", &RootTimeline::bannerHandOver));
  } catch (...) {
    runtime().trace(errorText());
  }
}

// The end of the banner set-up, when the client hands the view over. The first view is kept;
// one handed over again is not used. A view is kept only once it is set up, so that a failing
// client leaves the banner as it was.
void RootTimeline::bannerHandOver(std::shared_ptr<BannerView> view) {
  if (banner_ || !view) return;
  try {
    view->setAdUnitId(settings_.bannerAdUnit);
    view->setAdaptiveSize();
    view->alignBottomCentre();
    view->load();
    banner_ = std::move(view);
    showBannerView();
  } catch (...) {
    runtime().trace(errorText());
  }
}

// No banner shows over the start-up: one asked for while it plays waits for the first menu.
void RootTimeline::showBannerView() {
  if (currentScene().name == app::nameOf(app::SceneId::StartUp)) {
    bannerWaits_ = true;
    return;
  }
  banner_->show();
  bannerShown_ = true;
}

void RootTimeline::showWaitingBanner() {
  if (!std::exchange(bannerWaits_, false)) return;
  try {
    showBannerView();
  } catch (...) {
    runtime().trace(errorText());
  }
}

void RootTimeline::showBanner() {
  try {
    if (!banner_) throw std::runtime_error("no banner");
    showBannerView();
  } catch (...) {
    runtime().trace(kNoAd);
  }
}

void RootTimeline::hideBanner() {
  try {
    if (!banner_) throw std::runtime_error("no banner");
    banner_->hide();
    bannerShown_ = false;
  } catch (...) {
    runtime().trace(kNoAd);
  }
}

// Not guarded: a failing client call ends the calling frame action here. The interstitial is
// made once per run and kept from the moment it exists.
void RootTimeline::requestInterstitial() {
  runtime().trace("loadInterstitial");
  if (!adClient_.isAvailable() || !adClient_.supportsInterstitial()) return;
  if (!interstitial_) {
    interstitial_ = adClient_.createInterstitial();
    if (!interstitial_) throw std::runtime_error("the advertising client made no interstitial");
    interstitial_->setAdUnitId(settings_.interstitialAdUnit);
    interstitial_->onDismissed(queued("RootTimeline.dismissedHandler", &RootTimeline::interstitialDismissed));
    interstitial_->onShown([] {});
    interstitial_->onFailedToShow([] {});
  }
  interstitial_->load();
}

void RootTimeline::showInterstitial() {
  runtime().trace("showInterstitial");
  try {
    if (!interstitial_) return;
    if (interstitial_->isLoaded()) {
      runtime().stopAllSounds();
      interstitial_->show();
    } else {
      interstitial_->load();
    }
  } catch (...) {
    runtime().trace(kNoAd);
  }
}

bool RootTimeline::interstitialReady() {
  try {
    if (!interstitial_) return false;
    if (interstitial_->isLoaded()) {
      adReadyMark = kAdReady;
      return true;
    }
    interstitial_->load();
  } catch (...) {
  }
  return false;
}

// Not guarded beyond the notice it arrives in.
void RootTimeline::interstitialDismissed() {
  if (interstitial_) interstitial_->load();
}

std::string RootTimeline::bannerState() const {
  if (!banner_) return "none";
  return bannerShown_ ? "shown" : "hidden";
}

}  // namespace shell
