#pragma once

#include <memory>

#include "shell/ad_client.h"

namespace engine {
class Runtime;
}

namespace shell {

// A stand-in advertising client that serves test ads only, from no network. It holds the app
// to what a real network asks: nothing is served before the client is initialised, nor to a
// request that is not marked child-directed, under the age of consent and rated G.
//
// Scripted (the headless driver): the banner view is handed over, and an interstitial is
// loaded or not, only when the driver's `ads` commands say so. Timed (the window): the banner
// view a second after it is asked for, an interstitial a few seconds after each request.
class SimulatedAds : public AdClient {
 public:
  enum class Pace { Scripted, Timed };
  static constexpr double kBannerDelayMs = 1000;
  static constexpr double kInterstitialDelayMs = 4000;

  SimulatedAds(engine::Runtime& runtime, Pace pace);

  bool isAvailable() const override { return true; }
  bool supportsAdMob() const override { return true; }
  bool supportsInterstitial() const override { return true; }
  void setUpAdMob() override;
  RequestConfiguration requestConfiguration() const override;
  void setRequestConfiguration(const RequestConfiguration& configuration) override;
  void initialise() override;
  void createBannerView(BannerHandOver handOver) override;
  std::shared_ptr<Interstitial> createInterstitial() override;

  // The driver's `ads` commands and the window's close button. Each returns false when there
  // is nothing to act on: no banner view asked for, no interstitial made, none showing.
  bool handOverBanner();
  bool setInterstitialLoaded(bool loaded);
  bool dismissInterstitial();

  // What the window draws above the stage.
  bool bannerShowing() const;
  bool interstitialShowing() const;

  struct State;

 private:
  // Held weakly by the views and the timers it hands out.
  std::shared_ptr<State> state_;
};

}  // namespace shell
