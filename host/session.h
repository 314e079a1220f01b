#pragma once

#include <memory>
#include <string>

#include "app/progress.h"
#include "engine/redraw_check.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "host/options.h"
#include "host/window_layout.h"
#include "host/sound_checks.h"
#include "store/progress_db.h"

namespace shell {
class AdClient;
class RootTimeline;
class SimulatedAds;
}  // namespace shell

namespace host {

// One run of the app, as both hosts start it: the runtime with its sounds and pictures
// loaded from the asset folder, the advertising client that --ads names, the run's progress
// with its store, and the root timeline on its stage at frame 1 of "Scene 1".
class Session {
 public:
  Session(const Options& options, engine::EventLog& log, engine::Platform& platform);
  // With an advertising client of the caller's in place of the one the options name.
  Session(const Options& options, engine::EventLog& log, engine::Platform& platform, shell::AdClient& adClient);
  ~Session();

  engine::Runtime& runtime() { return *runtime_; }
  engine::Stage& stage() { return runtime_->stage(); }
  shell::RootTimeline& root() { return *root_; }
  app::Progress& progress() { return *progress_; }
  // The store the progress is kept in (--data-dir, or in memory); null when none could be used.
  store::ProgressDb* progressStore() { return store_.get(); }
  engine::Renderer& renderer() { return renderer_; }
  // The simulated advertising client (--ads sim); null otherwise.
  shell::SimulatedAds* simulatedAds() { return simulatedAds_; }
  // How a window of width x height pixels lays the app out now: the stage, above the banner's
  // strip while a banner shows. The headless host models a window of the stage's own size.
  WindowLayout windowLayout(int width, int height) const;

 private:
  void start(const Options& options, shell::AdClient& adClient);
  // Hands the seconds the runtime's clock has run since the last hand-over to the progress:
  // once a minute, and whatever has gathered at the end.
  void countPlayTime();
  void handPlayTime(bool atEnd);
  static constexpr double kPlayTimeMs = 60'000;

  // The progress outlives the runtime, whose stage holds the root that records in it.
  std::unique_ptr<store::ProgressDb> store_;
  std::unique_ptr<app::Progress> progress_;
  double playTimeHandedMs_ = 0;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<shell::AdClient> ownAds_;
  shell::SimulatedAds* simulatedAds_ = nullptr;
  std::shared_ptr<shell::RootTimeline> root_;
  engine::Renderer renderer_;
  std::unique_ptr<engine::RedrawCheck> redrawCheck_;
  std::unique_ptr<SoundChecks> soundChecks_;
};

}  // namespace host
