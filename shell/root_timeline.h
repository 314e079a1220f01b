#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/room.h"
#include "shell/ad_client.h"
#include "shell/parental_gate.h"

namespace shell {

struct AppSettings {
  std::string bannerAdUnit = SPROUT_BANNER_AD_UNIT;
  std::string interstitialAdUnit = SPROUT_INTERSTITIAL_AD_UNIT;
  std::string promoBase = SPROUT_PROMO_BASE;
  std::string storePage = SPROUT_STORE_PAGE;
};

// The app's one top-level clip: 27 scenes of screens, the operations every clip may call, and
// the state that more than one screen shares. It runs the scene table's entry steps, and opens
// every room on itself; the rooms keep their own state and add their own frame steps.
class RootTimeline : public app::Root {
 public:
  // `progress` is the run's, shared by every root made in it.
  RootTimeline(AppSettings settings, AdClient& adClient, app::Progress& progress);
  ~RootTimeline() override;

  const AppSettings& settings() const { return settings_; }

  // Feedback sounds: each stops all sounds, then plays its asset once.
  void playRightSound() override;
  void playWrongSound() override;
  void playWinSound() override;

  void setMenuTune(bool playing) override;
  void rewindCompanion() override;
  void rewindNarration() override;

  app::Progress& progress() override { return progress_; }
  void finished(app::Activity activity, std::string_view item, bool firstTry = false) override;

  // Advertising (shell/advertising.cpp).
  void bannerSetUp();
  void showBanner() override;
  void hideBanner() override;
  void requestInterstitial() override;
  void showInterstitial() override;
  bool interstitialReady() override;
  void interstitialDismissed();
  std::string bannerState() const;  // none, shown or hidden

  // Start-up, keys and the exit button (shell/keys.cpp).
  void startUpFrame1();
  void startUpFrame2();
  void armExitButton();
  void onKeyDown(engine::Event& event);          // registered as "onKeyDown1"
  void exitButtonPressed(engine::Event& event);  // registered as "fl_CloseWindow"
  int keyGate = 0;  // "outPro" in the driver's fields: BACK and MENU act only while it is 0

  void askGrownUp(engine::Container& over, std::function<void()> passed) override;
  // What every grown-ups' gate on this root keeps from one to the next: a wrong key on one rests
  // them all.
  ParentalGate::Memory& gateMemory() { return gateMemory_; }

  void addFrameSteps(app::SceneId scene, int frame, std::function<void()> steps) override;
  void describeFields(nlohmann::json& out) const override;

 protected:
  std::vector<app::Room*> rooms() override;
  // A grown-ups' gate showing on the exit panel closes (shell/keys.cpp).
  void sceneEntered() override;

 private:
  void addEntrySteps();
  void installFrameScripts();
  void bannerHandOver(std::shared_ptr<BannerView> view);
  void showBannerView();
  // The first menu shows a banner that was handed over, or asked for, during the start-up.
  void showWaitingBanner();
  template <class... Args>
  std::function<void(Args...)> queued(std::string where, void (RootTimeline::*handler)(Args...));

  AppSettings settings_;
  AdClient& adClient_;
  app::Progress& progress_;
  std::shared_ptr<BannerView> banner_;
  bool bannerShown_ = false;
  bool bannerWaits_ = false;
  std::shared_ptr<Interstitial> interstitial_;
  std::map<std::pair<app::SceneId, int>, std::vector<std::function<void()>>> steps_;  // in order
  std::vector<std::unique_ptr<app::Room>> rooms_;
  ParentalGate::Memory gateMemory_;
};

}  // namespace shell
