#include "assets/layout/layout.h"
#include "shell/scene_catalogue.h"

namespace layout {

namespace {

std::shared_ptr<engine::DisplayObject> stillClip() {
  static const auto timeline = engine::TimelineBuilder(2).build();
  auto clip = std::make_shared<engine::MovieClip>("Placeholder", timeline);
  clip->addFrameScript(1, [raw = clip.get()] { raw->stop(); });
  return clip;
}

}  // namespace

// The lesson scenes' intro clip `abc` on frame 2 and a narration `ss` on every later frame.
void placeNavigation(engine::TimelineBuilder& root) {
  for (const auto& scene : shell::kScenes) {
    if (scene.pattern != shell::EntryPattern::Lesson) continue;
    std::string name(scene.name);
    root.place(100, "abc", root.at(name, 2), root.at(name, 2), stillClip);
    for (int frame = 3; frame <= scene.length; ++frame) {
      root.place(100, "ss", root.at(name, frame), root.at(name, frame), stillClip);
    }
  }
}

}  // namespace layout
