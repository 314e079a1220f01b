#!/usr/bin/env bash
# The include check on small trees: a clean one passes; each planted fault fails it.
set -uo pipefail
check="$(dirname "$0")/include_check.sh"
source "$(dirname "$0")/fixture_trees.sh"

# tree NAME: a clean tree in $work/NAME; then plant faults by writing files into it.
tree() {
  local t="$work/$1"
  mkdir -p "$t"/{engine,app,shell,navigation,lessons,games/memory,host,assets,store}
  echo '#include <vector>' >"$t/engine/stage.h"
  echo '#include "engine/stage.h"' >"$t/app/room.h"
  echo '#include "app/room.h"' >"$t/navigation/jump.h"
  printf '#include "navigation/jump.h"\n#include "app/room.h"\n' >"$t/lessons/lesson.h"
  echo '#include "app/room.h"' >"$t/games/memory/game.h"
  printf '#include "lessons/lesson.h"\n#include "games/memory/game.h"\n' >"$t/shell/rooms.cpp"
  echo '#include "app/room.h"' >"$t/store/db.h"
  printf '#include "shell/rooms.h"\n#include "store/db.h"\n' >"$t/host/main.cpp"
  echo "$t"
}

tree clean >/dev/null
expect pass clean

t=$(tree engine_includes_shell)
echo '#include "shell/rooms.h"' >>"$t/engine/stage.h"
expect fail engine_includes_shell

t=$(tree engine_includes_games)
echo '#include "games/memory/game.h"' >>"$t/engine/stage.h"
expect fail engine_includes_games

t=$(tree rooms_include_each_other)
echo '#include "lessons/lesson.h"' >>"$t/navigation/jump.h"
expect fail rooms_include_each_other

t=$(tree three_rooms_in_a_loop)
echo '#include "games/memory/game.h"' >>"$t/lessons/lesson.h"
echo '#include "navigation/jump.h"' >>"$t/games/memory/game.h"
echo '#include "lessons/lesson.h"' >>"$t/navigation/jump.h"
expect fail three_rooms_in_a_loop

t=$(tree room_includes_shell)
echo '#include "shell/rooms.h"' >>"$t/games/memory/game.h"
expect fail room_includes_shell

t=$(tree room_includes_store)
echo '#include "store/db.h"' >>"$t/lessons/lesson.h"
expect fail room_includes_store

t=$(tree shell_includes_store)
echo '#include "store/db.h"' >>"$t/shell/rooms.cpp"
expect fail shell_includes_store

t=$(tree store_includes_engine)
echo '#include "engine/stage.h"' >>"$t/store/db.h"
expect fail store_includes_engine

t=$(tree layout_in_assets)
echo '#include "lessons/lesson.h"' >"$t/assets/screens.cpp"
expect fail layout_in_assets

exit $failed
