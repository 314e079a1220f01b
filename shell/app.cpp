/*
 * Starts the app on a runtime: it sorts the library's sounds into voices and others, then builds,
 * names and stages the root before sending it into its first frame.
 */
#include "shell/app.h"

#include "lessons/voice_lines.h"

namespace shell {

std::shared_ptr<RootTimeline> startApp(engine::Runtime& runtime, AppSettings settings, AdClient& adClient,
                                       app::Progress& progress) {
  runtime.soundLibrary().classifyVoices([](const std::string& name) { return lessons::isVoiceLine(name); });
  auto root = std::make_shared<RootTimeline>(std::move(settings), adClient, progress);
  root->setName("root");
  runtime.stage().addChild(root);
  root->enterFirstFrame();
  return root;
}

}  // namespace shell
