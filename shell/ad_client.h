#pragma once

#include <functional>
#include <memory>
#include <string>

namespace shell {

// The mobile advertising client, as the app uses it. Calls that fail throw; the root's
// advertising operations decide which failures are caught. Callbacks arrive on the app's thread.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void setAdUnitId(const std::string& id) = 0;
  virtual void setAdaptiveSize() = 0;
  virtual void alignBottomCentre() = 0;
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void setAdUnitId(const std::string& id) = 0;
  virtual void onDismissed(std::function<void()> handler) = 0;
  virtual void onShown(std::function<void()> handler) = 0;
  virtual void onFailedToShow(std::function<void()> handler) = 0;
  virtual void load() = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

struct RequestConfiguration {
  bool tagForUnderAgeOfConsent = false;
  bool tagForChildDirectedTreatment = false;
};

class AdClient {
 public:
  virtual ~AdClient() = default;
  virtual bool isAvailable() const = 0;
  virtual bool supportsAdMob() const = 0;
  virtual void setUpAdMob() = 0;
  virtual RequestConfiguration requestConfiguration() const = 0;
  virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual void initialise() = 0;
  // The view is handed over later, through the callback.
  virtual void createBannerView(std::function<void(std::shared_ptr<BannerView>)> handOver) = 0;
  virtual bool supportsInterstitial() const = 0;
  virtual std::shared_ptr<Interstitial> createInterstitial() = 0;
};

}  // namespace shell
