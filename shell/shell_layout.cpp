#include "shell/exit_panel.h"
#include "shell/panel_hint.h"
#include "shell/shell_art.h"
#include "shell/shell_room.h"
#include "shell/start_up_art.h"

namespace shell {

namespace {

using app::SceneId;
using engine::make;

void placeShell(engine::TimelineBuilder& root) {
  art::placeStartUp(root, 1, app::at(root, SceneId::StartUp, app::scene(SceneId::StartUp).length));

  // The first and home menus' from their frame 1 too, so that the hand-over from the start-up
  // shows no bare frame.
  for (const auto& s : app::scenes()) {
    bool menu = s.pattern == app::EntryPattern::FirstMenu || s.pattern == app::EntryPattern::Home;
    if (menu || s.pattern == app::EntryPattern::Menu) {
      bool backCornerTaken = s.upCorner == app::UpCorner::BottomOnEvery;
      root.place(1, "", app::at(root, s.id, menu ? 1 : 2), app::at(root, s.id, 2),
                 [backCornerTaken] { return std::make_shared<MenuBackdrop>(!backCornerTaken); });
    }
  }

  // One exit button from the start-up animation into the first menu, so the first menu's
  // instance keeps the press handler frame 2 of the start-up gave it.
  kExitButton.place(root, app::at(root, SceneId::StartUp, 2), app::at(root, SceneId::FirstMenu, 2),
                    make<ExitButton>(), {1190, 90});
  kExitButton.place(root, app::at(root, SceneId::Home, 2), app::at(root, SceneId::Home, 2),
                    make<ExitButton>(), {1190, 90});

  for (const auto& s : app::scenes()) {
    if (!app::playsMenuTune(s.pattern)) continue;
    kMenuTune.place(root, app::at(root, s.id, 2), app::at(root, s.id, 2), make<MenuSound>());
  }

  const auto& last = app::scenes().back();
  kExitPanel.place(root, 1, app::at(root, last.id, last.length), make<ExitPanel>());

  // The panel's hint starts a little after the child reaches a screen where BACK opens it.
  for (const auto& s : app::scenes()) {
    for (const auto& l : s.labels) {
      if (l.label != app::kExitPanelLabel) continue;
      int frame = app::at(root, s.id, l.frame);
      root.place(90, "", frame, frame, make<PanelHintStarter>());
    }
  }
}

}  // namespace

app::RoomKind shellRoom() { return {app::RoomId::Shell, {app::kShellBand, app::kExitBand}, placeShell, nullptr}; }

}  // namespace shell
