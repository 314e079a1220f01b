#include "host/session.h"

#include "engine/art_library.h"
#include "shell/app.h"
#include "shell/simulated_ads.h"

namespace host {

Session::Session(const Options& options, engine::EventLog& log, engine::Platform& platform)
    : runtime_(std::make_unique<engine::Runtime>(log, platform, options.seed)) {
  if (options.ads == "sim") {
    // The window paces the simulated network itself; the driver's `ads` commands pace it there.
    auto pace = options.headless ? shell::SimulatedAds::Pace::Scripted : shell::SimulatedAds::Pace::Timed;
    auto simulated = std::make_unique<shell::SimulatedAds>(*runtime_, pace);
    simulatedAds_ = simulated.get();
    ownAds_ = std::move(simulated);
  } else {
    ownAds_ = std::make_unique<shell::NoAds>();
  }
  start(options, *ownAds_);
}

Session::Session(const Options& options, engine::EventLog& log, engine::Platform& platform, shell::AdClient& adClient)
    : runtime_(std::make_unique<engine::Runtime>(log, platform, options.seed)) {
  start(options, adClient);
}

void Session::start(const Options& options, shell::AdClient& adClient) {
  std::string assets = assetDirectory();
  runtime_->soundLibrary().loadManifest(assets + "/sounds/sounds.tsv", runtime_->log());
  runtime_->art().setDirectory(assets);
  shell::AppSettings settings;
  if (!options.promoBase.empty()) settings.promoBase = options.promoBase;
  root_ = shell::startApp(*runtime_, settings, adClient);
  if (options.checkRedraw) redrawCheck_ = std::make_unique<engine::RedrawCheck>(*runtime_, renderer_);
  if (options.checkRedraw || options.checkVoices) {
    runtime_->setAfterTick([this, voices = options.checkVoices] {
      if (redrawCheck_) redrawCheck_->check();
      if (voices) checkVoices();
    });
  }
}

void Session::checkVoices() {
  std::vector<std::string> speaking;
  for (const auto& name : runtime_->mixer().playing()) {
    if (runtime_->soundLibrary().isVoice(name)) speaking.push_back(name);
  }
  if (speaking.size() > 1) runtime_->fail("voices", speaking[0] + " and " + speaking[1] + " sound at once");
}

Session::~Session() { runtime_->setAfterTick({}); }

}  // namespace host
