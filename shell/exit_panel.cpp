#include "shell/exit_panel.h"

#include "engine/runtime.h"
#include "shell/shell_art.h"

namespace shell {

namespace {

std::shared_ptr<const engine::Timeline> exitPanelTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(2);
    // Frame 1 shows nothing: the panel hides itself on frame 2, so it never flashes at launch.
    art::placeExitPanel(b, 2);
    return b.build();
  }();
  return timeline;
}

}  // namespace

ExitPanel::ExitPanel() : MovieClip("Symbol3copy_4", exitPanelTimeline()) {
  addFrameScript(2, [this] { setUp(); });
}

void ExitPanel::setUp() {
  stop();
  setVisible(false);
  child("button_yes").addEventListener(engine::EventType::MouseDown, "fl_CloseWindoww1", this,
                                       [this](engine::Event& e) { fl_CloseWindoww1(e); });
  child("button_No").addEventListener(engine::EventType::MouseDown, "fl_CloseWindowwn1", this,
                                      [this](engine::Event& e) { fl_CloseWindowwn1(e); });
}

void ExitPanel::fl_CloseWindoww1(engine::Event&) { runtime().quit(); }

void ExitPanel::fl_CloseWindowwn1(engine::Event&) { setVisible(false); }

}  // namespace shell
