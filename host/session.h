#pragma once

#include <memory>
#include <string>

#include "engine/renderer.h"
#include "engine/runtime.h"
#include "host/options.h"

namespace shell {
class RootTimeline;
}

namespace host {

// One run of the app, as both hosts start it: the runtime with its sounds and pictures
// loaded from the asset folder, and the root timeline on its stage at frame 1 of "Scene 1".
class Session {
 public:
  Session(const Options& options, engine::EventLog& log, engine::Platform& platform);
  ~Session();

  engine::Runtime& runtime() { return *runtime_; }
  engine::Stage& stage() { return runtime_->stage(); }
  shell::RootTimeline& root() { return *root_; }
  engine::Renderer& renderer() { return renderer_; }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
  std::shared_ptr<shell::RootTimeline> root_;
  engine::Renderer renderer_;
};

}  // namespace host
