// Start-up, the BACK and MENU keys, the exit button, and the exit panel across scenes.
#include "engine/runtime.h"
#include "shell/exit_panel.h"
#include "shell/root_timeline.h"
#include "shell/shell_room.h"

namespace shell {

void RootTimeline::startUpFrame1() {
  bannerSetUp();
  adReadyMark = 0;
  hideBanner();
  requestInterstitial();
}

void RootTimeline::startUpFrame2() {
  keyGate = 0;
  armExitButton();
  stage()->setKeyHandler(this, "onKeyDown1", [this](engine::Event& e) { onKeyDown(e); });
  hideBanner();
}

// A button that already carries the handler keeps its one registration.
void RootTimeline::armExitButton() {
  kExitButton.on(*this).addEventListener(engine::EventType::MouseDown, "fl_CloseWindow", this,
                                         [this](engine::Event& e) { exitButtonPressed(e); });
}

void RootTimeline::exitButtonPressed(engine::Event&) {
  runtime().stopAllSounds();
  kExitPanel.on(*this).open();
  hideBanner();
}

void RootTimeline::sceneEntered() {
  if (auto* panel = kExitPanel.findOn(*this)) panel->sceneChanged();
}

// BACK never leaves the app: it goes home, and on the home screen it asks first. The key is
// consumed before anything else runs, so that a failing step cannot let it through.
void RootTimeline::onKeyDown(engine::Event& event) {
  if (event.key != "back" && event.key != "menu") return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (keyGate != 0) return;
  if (currentFrameLabel() == app::kExitPanelLabel) {
    auto& panel = kExitPanel.on(*this);
    if (panel.visible()) return;
    runtime().stopAllSounds();
    panel.open();
    hideBanner();
  } else {
    runtime().stopAllSounds();
    gotoAndStop(2, app::nameOf(app::SceneId::Home));
  }
}

}  // namespace shell
