// Start-up, the BACK and MENU keys, the exit button, and the exit panel across scenes.
#include "engine/runtime.h"
#include "shell/exit_panel.h"
#include "shell/root_timeline.h"
#include "shell/shell_room.h"

namespace shell {

void RootTimeline::startUpFrame1() {
  bannerSetUp();
  ReadyAdOk = 0;
  AdMob_setVisibility_F();
  AdMob__BanerBaene_installx();
}

void RootTimeline::startUpFrame2() {
  outPro = 0;
  armExitButton();
  stage()->setKeyHandler(this, "onKeyDown1", [this](engine::Event& e) { onKeyDown1(e); });
  AdMob_setVisibility_F();
}

// A button that already carries the handler keeps its one registration.
void RootTimeline::armExitButton() {
  kExitButton.on(*this).addEventListener(engine::EventType::MouseDown, "fl_CloseWindow", this,
                                         [this](engine::Event& e) { fl_CloseWindow(e); });
}

void RootTimeline::fl_CloseWindow(engine::Event&) {
  runtime().stopAllSounds();
  kExitPanel.on(*this).open();
  AdMob_setVisibility_F();
}

void RootTimeline::sceneEntered() {
  if (auto* panel = kExitPanel.findOn(*this)) panel->sceneChanged();
}

// BACK never leaves the app: it goes home, and on the home screen it asks first. The key is
// consumed before anything else runs, so that a failing step cannot let it through.
void RootTimeline::onKeyDown1(engine::Event& event) {
  if (event.key != "back" && event.key != "menu") return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (outPro != 0) return;
  if (currentFrameLabel() == app::kExitPanelLabel) {
    auto& panel = kExitPanel.on(*this);
    if (panel.visible()) return;
    runtime().stopAllSounds();
    panel.open();
    AdMob_setVisibility_F();
  } else {
    runtime().stopAllSounds();
    gotoAndStop(2, app::nameOf(app::SceneId::Home));
  }
}

}  // namespace shell
