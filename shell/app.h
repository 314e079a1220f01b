#pragma once

#include <memory>

#include "engine/runtime.h"
#include "shell/root_timeline.h"

namespace shell {

// Puts the root timeline on the runtime's stage and enters frame 1 of "Scene 1", playing. The
// root records what the child finishes in `progress`, which must outlive it.
std::shared_ptr<RootTimeline> startApp(engine::Runtime& runtime, AppSettings settings, AdClient& adClient,
                                       app::Progress& progress);

}  // namespace shell
