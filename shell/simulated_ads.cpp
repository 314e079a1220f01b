/*
 * Plays the part of an ad network in memory: views only keep flags, and the window asks those
 * flags what to draw. The client must be set up, then initialised, before it makes any view, and
 * each load checks the request configuration again. Client, views and timers meet in one shared
 * State, which owns the latest interstitial and the single banner, while views and timers point
 * back weakly, so no ownership cycle forms. In the timed pace timers move things along; in the
 * scripted pace the calls from outside do.
 */
#include "shell/simulated_ads.h"

#include <stdexcept>

#include "engine/runtime.h"

namespace shell {

class SimulatedBanner;
class SimulatedInterstitial;

// Shared with the views it hands out, which may outlive the client: a view whose client is
// gone refuses every request.
struct SimulatedAds::State : std::enable_shared_from_this<State> {
  State(engine::Runtime& runtime, Pace pace) : runtime(runtime), pace(pace) {}

  // Held by reference, so the runtime must outlive this state.
  engine::Runtime& runtime;
  Pace pace;
  bool setUp = false;
  bool initialised = false;
  RequestConfiguration configuration;
  BannerHandOver handOver;
  std::shared_ptr<SimulatedBanner> banner;
  std::shared_ptr<SimulatedInterstitial> interstitial;
  // The pending hand-over's timer, or 0 when none is waiting.
  int bannerTimer = 0;

  bool handOverBanner();
};

namespace {

using State = SimulatedAds::State;

// Throws unless the client is alive and initialised, the configuration carries both child tags and
// the G rating, and an ad unit is set. Both load methods call it first, so a refused request
// changes nothing in the view.
void checkRequest(const std::weak_ptr<State>& weak, const std::string& adUnit) {
  auto state = weak.lock();
  if (!state) throw std::logic_error("the advertising client is gone");
  if (!state->initialised) throw std::logic_error("the advertising client is not initialised");
  const RequestConfiguration& c = state->configuration;
  if (!c.tagForChildDirectedTreatment || !c.tagForUnderAgeOfConsent || c.maxAdContentRating != MaxAdContentRating::G) {
    throw std::invalid_argument("ad request refused: not marked child-directed, under the age of consent and rated G");
  }
  if (adUnit.empty()) throw std::invalid_argument("ad request refused: no ad unit");
}

}  // namespace

class SimulatedBanner : public BannerView {
 public:
  explicit SimulatedBanner(std::weak_ptr<State> state) : state_(std::move(state)) {}

  void setAdUnitId(const std::string& id) override { adUnit_ = id; }
  void setAdaptiveSize() override {}
  void alignBottomCentre() override {}
  void load() override {
    checkRequest(state_, adUnit_);
    loaded_ = true;
  }
  void show() override { shown_ = true; }
  void hide() override { shown_ = false; }

  // Loading and showing are separate flags, so show() may come before load(): the banner appears
  // once both hold, and hide() keeps it loaded.
  bool showing() const { return loaded_ && shown_; }

 private:
  std::weak_ptr<State> state_;
  std::string adUnit_;
  bool loaded_ = false;
  bool shown_ = false;
};

class SimulatedInterstitial : public Interstitial, public std::enable_shared_from_this<SimulatedInterstitial> {
 public:
  explicit SimulatedInterstitial(std::weak_ptr<State> state) : state_(std::move(state)) {}

  void setAdUnitId(const std::string& id) override { adUnit_ = id; }
  void onDismissed(std::function<void()> handler) override { dismissed_ = std::move(handler); }
  void onShown(std::function<void()> handler) override { shown_ = std::move(handler); }
  void onFailedToShow(std::function<void()> handler) override { failedToShow_ = std::move(handler); }

  // A real network answers some time after the request; the timed pace does the same.
  void load() override {
    checkRequest(state_, adUnit_);
    auto state = state_.lock();
    // In the scripted pace a load is only checked, and setLoaded() decides the outcome. In the
    // timed pace a repeated load does nothing while an ad is ready or its timer is running.
    if (state->pace != SimulatedAds::Pace::Timed || loaded_ || loadTimer_) return;
    // The timer holds the ad weakly, so a pending load doesn't keep a dropped ad alive.
    std::weak_ptr<SimulatedInterstitial> self = weak_from_this();
    loadTimer_ = state->runtime.timers().start(SimulatedAds::kInterstitialDelayMs, state->runtime.nowMs(), nullptr,
                                               "SimulatedAds.interstitialLoaded", [self] {
                                                 if (auto ad = self.lock()) {
                                                   ad->loadTimer_ = 0;
                                                   ad->loaded_ = true;
                                                 }
                                               });
  }
  bool isLoaded() const override { return loaded_; }

  // One ad shows once; the next show needs another load.
  void show() override {
    // With no ad ready, or one already on screen, only the failure handler runs and the flags stay
    // as they are. In the timed pace, a show 3000 ms after the load fails this way, as the ad
    // needs 4000.
    if (!loaded_ || showing_) {
      if (failedToShow_) failedToShow_();
      return;
    }
    // The ad is used up before the handler runs, so a handler that calls load() really starts the
    // next request.
    loaded_ = false;
    showing_ = true;
    if (shown_) shown_();
  }

  void setLoaded(bool loaded) { loaded_ = loaded; }
  bool showing() const { return showing_; }
  bool dismiss() {
    if (!showing_) return false;
    // Cleared before the handler runs, so the handler already finds the ad closed and may load or
    // show again.
    showing_ = false;
    if (dismissed_) dismissed_();
    return true;
  }

 private:
  std::weak_ptr<State> state_;
  std::string adUnit_;
  bool loaded_ = false;
  bool showing_ = false;
  int loadTimer_ = 0;
  std::function<void()> dismissed_, shown_, failedToShow_;
};

SimulatedAds::SimulatedAds(engine::Runtime& runtime, Pace pace)
    : state_(std::make_shared<State>(runtime, pace)) {}

void SimulatedAds::setUpAdMob() { state_->setUp = true; }

RequestConfiguration SimulatedAds::requestConfiguration() const { return state_->configuration; }

void SimulatedAds::setRequestConfiguration(const RequestConfiguration& configuration) {
  // Replaces the whole configuration. It counts from the next load on; a view that is already
  // loaded stays loaded.
  state_->configuration = configuration;
}

void SimulatedAds::initialise() {
  if (!state_->setUp) throw std::logic_error("the advertising client is not set up for AdMob");
  state_->initialised = true;
}

void SimulatedAds::createBannerView(BannerHandOver handOver) {
  if (!state_->initialised) throw std::logic_error("the advertising client is not initialised");
  // The newest callback replaces the earlier one even while a timer is pending, so two calls
  // within the delay lead to one hand-over, to the second callback.
  state_->handOver = std::move(handOver);
  if (state_->pace != Pace::Timed || state_->bannerTimer) return;
  std::weak_ptr<State> weak = state_;
  state_->bannerTimer = state_->runtime.timers().start(kBannerDelayMs, state_->runtime.nowMs(), nullptr,
                                                       "SimulatedAds.bannerHandOver", [weak] {
                                                         if (auto state = weak.lock()) {
                                                           // Reset before the hand-over, so that a callback
                                                           // asking for a banner again can start a new timer.
                                                           state->bannerTimer = 0;
                                                           state->handOverBanner();
                                                         }
                                                       });
}

std::shared_ptr<Interstitial> SimulatedAds::createInterstitial() {
  if (!state_->initialised) throw std::logic_error("the advertising client is not initialised");
  // A new interstitial takes the old one's place here. A caller may still hold the old one, but
  // the driver's commands and interstitialShowing() then reach only the new one.
  state_->interstitial = std::make_shared<SimulatedInterstitial>(state_);
  return state_->interstitial;
}

bool SimulatedAds::State::handOverBanner() {
  if (!handOver) return false;
  // The view is made once and handed over again on later calls, keeping its ad unit and flags. Its
  // weak pointer comes from this state, which therefore has to be owned by a shared_ptr, as the
  // constructor arranges.
  if (!banner) banner = std::make_shared<SimulatedBanner>(weak_from_this());
  handOver(banner);
  return true;
}

bool SimulatedAds::handOverBanner() { return state_->handOverBanner(); }

// The result tells whether an interstitial exists, not whether it is loaded: passing false to an
// existing one still returns true.
bool SimulatedAds::setInterstitialLoaded(bool loaded) {
  if (!state_->interstitial) return false;
  state_->interstitial->setLoaded(loaded);
  return true;
}

bool SimulatedAds::dismissInterstitial() { return state_->interstitial && state_->interstitial->dismiss(); }

bool SimulatedAds::bannerShowing() const { return state_->banner && state_->banner->showing(); }

bool SimulatedAds::interstitialShowing() const { return state_->interstitial && state_->interstitial->showing(); }

}  // namespace shell
