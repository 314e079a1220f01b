/*
 * Starts one run of the app for a host and holds its parts together until the run ends. Both
 * constructors build the runtime first, settle on an advertising client and then go through
 * start(), which loads the assets, opens the progress store and puts the root timeline on its
 * stage. After that a timer hands play time to the progress about once a minute, and the
 * destructor hands over what is left.
 */
#include "host/session.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "engine/art_library.h"
#include "shell/app.h"
#include "shell/simulated_ads.h"

namespace host {

namespace {

std::int64_t wallClock() { return std::int64_t(std::time(nullptr)); }

// The local calendar day of a time, in days since 1970.
std::int64_t localDay(std::int64_t at) {
  std::time_t t = std::time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  // Reading the local clock fields as if they were UTC makes the day change at local midnight:
  // 84,600 is 23:30 UTC, but 00:30 the next day one hour east, so 88,200 / 86,400 gives day 1, not
  // 0.
  return std::int64_t(timegm(&local)) / 86'400;
}

}  // namespace

Session::Session(const Options& options, engine::EventLog& log, engine::Platform& platform)
    : runtime_(std::make_unique<engine::Runtime>(log, platform, options.seed)) {
  if (options.ads == "sim") {
    // The window paces the simulated network itself; the driver's `ads` commands pace it there.
    auto pace = options.headless ? shell::SimulatedAds::Pace::Scripted : shell::SimulatedAds::Pace::Timed;
    auto simulated = std::make_unique<shell::SimulatedAds>(*runtime_, pace);
    // ownAds_ knows the client by its base type, so this plain pointer is kept for
    // bannerShowing(); with NoAds it stays null.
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
  const std::filesystem::path file =
      options.dataDir.empty() ? std::filesystem::path() : std::filesystem::path(options.dataDir) / "progress.db";
  store_ = store::ProgressDb::open(
      file, [](const std::string& line) { std::cerr << "sprout: " + line + "\n" << std::flush; }, wallClock, localDay);
  // The store may be null here, when none could be opened; the run still gets its progress object.
  progress_ = std::make_unique<app::Progress>(store_.get(), wallClock, localDay);
  root_ = shell::startApp(*runtime_, settings, adClient, *progress_);
  if (options.checkRedraw) redrawCheck_ = std::make_unique<engine::RedrawCheck>(*runtime_, renderer_);
  if (options.checkSounds) soundChecks_ = std::make_unique<SoundChecks>(*runtime_);
  if (redrawCheck_ || soundChecks_) {
    runtime_->setAfterTick([this] {
      if (redrawCheck_) redrawCheck_->check();
      if (soundChecks_) {
        soundChecks_->checkVoices();
        soundChecks_->checkCaptions();
      }
    });
  }
  countPlayTime();
}

// A timer, not a step of every tick: the window sleeps through the ticks that change nothing.
void Session::countPlayTime() {
  runtime_->timers().start(kPlayTimeMs, runtime_->nowMs(), nullptr, "countPlayTime", [this] {
    handPlayTime(false);
    countPlayTime();
  });
}

Session::~Session() {
  // The checks are declared after the runtime and so destroyed before it: the hook that calls them
  // has to go first.
  runtime_->setAfterTick({});
  handPlayTime(true);
}

void Session::handPlayTime(bool atEnd) {
  const double gathered = runtime_->nowMs() - playTimeHandedMs_;
  if (gathered < (atEnd ? 1000 : kPlayTimeMs)) return;
  const int seconds = int(gathered / 1000);
  // Moves on by whole seconds, so the remainder is carried: 60,016 ms hands over 60 s and leaves
  // 16 ms for the next time. At the end, less than a second is dropped.
  playTimeHandedMs_ += seconds * 1000.0;
  progress_->addPlayTime(seconds);
}

WindowLayout Session::windowLayout(int width, int height) const {
  return WindowLayout::of(width, height, simulatedAds_ && simulatedAds_->bannerShowing());
}

}  // namespace host
