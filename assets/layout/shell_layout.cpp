#include "assets/layout/layout.h"
#include "shell/exit_panel.h"
#include "shell/shell_art.h"
#include "shell/start_up_art.h"

namespace layout {

using engine::make;

void placeShell(engine::TimelineBuilder& root) {
  shell::art::placeStartUp(root, 1, root.at("Scene 1", 81));

  // From each menu's frame 1 too, so that the hand-over from the start-up shows no bare frame.
  for (const char* scene : {"Scene 2", "Scene 3"}) {
    root.place(1, "", root.at(scene, 1), root.at(scene, 2), make<shell::MenuBackdrop>());
  }

  // One exit button from the start-up animation into the first menu, so the first menu's
  // instance keeps the press handler frame 2 of "Scene 1" gave it.
  root.place(10001, "exit_btn", root.at("Scene 1", 2), root.at("Scene 2", 2), make<shell::ExitButton>(),
             {1190, 90});
  root.place(10001, "exit_btn", root.at("Scene 3", 2), root.at("Scene 3", 2), make<shell::ExitButton>(),
             {1190, 90});

  for (const char* scene : {"Scene 2", "Scene 3", "Scene 10", "Scene 11", "Scene 20", "Scene 21"}) {
    root.place(2, "m", root.at(scene, 2), root.at(scene, 2), make<shell::MenuSound>());
  }

  root.place(10000, "ExitClipe", 1, root.at("Scene 26", 12), make<shell::ExitPanel>());
}

}  // namespace layout
