#include "shell/shell_art.h"

#include "engine/stage.h"

namespace shell {

namespace {

std::shared_ptr<const engine::Timeline> menuSoundTimeline() {
  static const auto timeline = engine::TimelineBuilder(2).sound(2, "menu_tune", true).build();
  return timeline;
}

}  // namespace

ExitButton::ExitButton() : Button("ExitButton") {
  auto& g = graphics();
  g.beginFill(0xE8505B);
  g.drawCircle(0, 0, 56);
  g.endFill();
  g.lineStyle(14, 0xFFFFFF);
  g.moveTo(-20, -20);
  g.lineTo(20, 20);
  g.moveTo(20, -20);
  g.lineTo(-20, 20);
}

MenuSound::MenuSound() : MovieClip("MenuSound", menuSoundTimeline()) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { stop(); });
}

PanelButton::PanelButton(bool yes) : Button(yes ? "ButtonYes" : "ButtonNo") {
  auto& g = graphics();
  g.beginFill(yes ? 0x4CB944 : 0xE8505B);
  g.drawCircle(0, 0, 110);
  g.endFill();
  g.lineStyle(26, 0xFFFFFF);
  if (yes) {
    g.moveTo(-50, 0);
    g.lineTo(-12, 40);
    g.lineTo(55, -40);
  } else {
    g.moveTo(-42, -42);
    g.lineTo(42, 42);
    g.moveTo(42, -42);
    g.lineTo(-42, 42);
  }
}

MenuBackdrop::MenuBackdrop() : Container("MenuBackdrop") {
  auto& g = graphics();
  g.beginFill(0xBFE8FF);
  g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
  g.beginFill(0x8BD17C);
  g.drawRect(0, 560, engine::kStageWidth, 160);
  g.endFill();
}

StartUpArt::StartUpArt() : Container("StartUpArt") {
  auto& g = graphics();
  g.beginFill(0xFFD23F);
  g.drawCircle(0, 0, 140);
  g.endFill();
}

namespace art {

void placeExitPanel(engine::TimelineBuilder& panel, int firstFrame) {
  auto backdrop = [] {
    auto shape = std::make_shared<engine::Shape>();
    auto& g = shape->graphics();
    g.beginFill(0x000000, 0.45);
    g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
    g.beginFill(0xFFF6E0);
    g.drawRoundRect(240, 110, 800, 500, 60);
    g.endFill();
    return shape;
  };
  panel.place(0, "", firstFrame, firstFrame, backdrop);
  panel.place(10, "button_yes", firstFrame, firstFrame, engine::make<PanelButton>(true), {470, 360});
  panel.place(11, "button_No", firstFrame, firstFrame, engine::make<PanelButton>(false), {810, 360});
}

}  // namespace art

}  // namespace shell
