#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace shell {

// The mobile advertising client, as the app uses it. Calls that fail throw; the root's
// advertising operations decide which failures are caught. A callback may come at any time
// after the call that asked for it, on any thread, even from inside that call: the root hands
// every one to the app's queue itself.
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

// The advertising network's content ratings; G is the one for all audiences.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

// Applies to every request the client makes after it is set.
struct RequestConfiguration {
  bool tagForUnderAgeOfConsent = false;
  bool tagForChildDirectedTreatment = false;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

using BannerHandOver = std::function<void(std::shared_ptr<BannerView>)>;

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
  virtual void createBannerView(BannerHandOver handOver) = 0;
  virtual bool supportsInterstitial() const = 0;
  virtual std::shared_ptr<Interstitial> createInterstitial() = 0;
};

// A device without advertising: the app runs as it does with ads, less the ads.
class NoAds final : public AdClient {
 public:
  bool isAvailable() const override { return false; }
  bool supportsAdMob() const override { return false; }
  bool supportsInterstitial() const override { return false; }
  void setUpAdMob() override { unavailable(); }
  RequestConfiguration requestConfiguration() const override { unavailable(); }
  void setRequestConfiguration(const RequestConfiguration&) override { unavailable(); }
  void initialise() override { unavailable(); }
  void createBannerView(BannerHandOver) override { unavailable(); }
  std::shared_ptr<Interstitial> createInterstitial() override { unavailable(); }

 private:
  [[noreturn]] static void unavailable() { throw std::logic_error("advertising is not available on this device"); }
};

}  // namespace shell
