#include "shell/root_timeline.h"

#include <nlohmann/json.hpp>

#include "assets/layout/layout.h"
#include "engine/runtime.h"
#include "shell/scene_catalogue.h"

namespace shell {

namespace {

std::shared_ptr<const engine::Timeline> buildRootTimeline() {
  engine::TimelineBuilder builder;
  for (const auto& scene : kScenes) builder.scene(std::string(scene.name), scene.length);
  builder.label(builder.at("Scene 2", 2), std::string(kExitPanelLabel));
  builder.label(builder.at("Scene 3", 2), std::string(kExitPanelLabel));
  for (const auto& level : kMemoryLevelFrames) {
    if (!level.label.empty()) builder.label(builder.at("Scene 13", level.frame), std::string(level.label));
  }
  builder.label(builder.at("Scene 13", kMemoryWinFrame), "win_end");
  layout::placeShell(builder);
  layout::placeNavigation(builder);
  layout::placeMemoryGame(builder);
  return builder.build();
}

const std::shared_ptr<const engine::Timeline>& rootTimeline() {
  static const auto timeline = buildRootTimeline();
  return timeline;
}

}  // namespace

RootTimeline::RootTimeline(AppSettings settings, AdClient& adClient)
    : MovieClip("RootTimeline", rootTimeline()), settings_(std::move(settings)), adClient_(adClient),
      memory_(*this) {
  installFrameActions();
}

void RootTimeline::sound_tru() {
  runtime().stopAllSounds();
  runtime().playSound("tru");
}

void RootTimeline::sound_fals() {
  runtime().stopAllSounds();
  runtime().playSound("fals");
}

void RootTimeline::sound_win() {
  runtime().stopAllSounds();
  runtime().playSound("win");
}

void RootTimeline::installFrameActions() {
  auto childTo2 = [this](const char* name, bool play) {
    auto& clip = child<engine::MovieClip>(name);
    play ? clip.gotoAndPlay(2) : clip.gotoAndStop(2);
  };
  for (const auto& scene : kScenes) {
    std::string name(scene.name);
    auto on = [&](int frame, std::function<void()> action) { addFrameScript(name, frame, std::move(action)); };
    switch (scene.pattern) {
      case EntryPattern::StartUp:
        on(1, [this] { startUpFrame1(); });
        on(2, [this] { startUpFrame2(); });
        break;
      case EntryPattern::FirstMenu:
        on(1, [this] { AdMob_setVisibility_F(); });
        on(2, [this, childTo2] {
          stop();
          childTo2("m", false);
          AdMob_setVisibility_F();
          outPro = 0;
          armExitButton();
        });
        break;
      case EntryPattern::Home:
        on(2, [this, childTo2] {
          outPro = 0;
          armExitButton();
          stop();
          childTo2("m", false);
        });
        break;
      case EntryPattern::Lesson:
        on(1, [this] { AdMob_setVisibility_F(); });
        on(2, [this, childTo2] {
          AdMob_setVisibility_F();
          stop();
          childTo2("abc", true);
        });
        for (int frame = 3; frame <= scene.length; ++frame) {
          on(frame, [this, childTo2] {
            stop();
            childTo2("ss", true);
          });
        }
        break;
      case EntryPattern::Menu:
      case EntryPattern::Chooser:
        on(1, [this] { AdMob_setVisibility_F(); });
        on(2, [this, childTo2] {
          AdMob_setVisibility_F();
          stop();
          childTo2("m", false);
        });
        if (scene.pattern == EntryPattern::Chooser) {
          for (int frame = 3; frame <= scene.length; ++frame) on(frame, [this] { stop(); });
        }
        break;
      case EntryPattern::Item:
        on(1, [this] { AdMob_setVisibility_F(); });
        on(2, [this] {
          AdMob_setVisibility_F();
          stop();
        });
        for (int frame = 3; frame <= scene.length; ++frame) on(frame, [this] { stop(); });
        break;
      case EntryPattern::Memory:
        on(1, [this] { AdMob_setVisibility_F(); });
        for (const auto& level : kMemoryLevelFrames) {
          on(level.frame, [this, level] {
            if (level.level == 1) AdMob_setVisibility_F();
            stop();
            memory_.beginLevel(level.level);
          });
        }
        on(kMemoryWinFrame, [this] {
          gotoAndStop(kMemoryEndFrame, "Scene 13");
          sound_win();
        });
        on(kMemoryEndFrame, [this] { stop(); });
        break;
    }
  }
}

void RootTimeline::describeFields(nlohmann::json& out) const {
  out["outPro"] = outPro;
  out["ReadyAdOk"] = ReadyAdOk;
  out["banner"] = bannerState();
  memory_.describeFields(out);
}

}  // namespace shell
