#!/usr/bin/env bash
# The frame check on one-file trees: the scene table's answers and depth sums pass; each planted
# sum on a frame fails it.
set -uo pipefail
check="$(dirname "$0")/frame_check.sh"
source "$(dirname "$0")/fixture_trees.sh"

# line pass|fail NAME LINE: a tree whose one file holds the line.
line() {
  mkdir -p "$work/$2/navigation"
  printf '%s\n' "$3" >"$work/$2/navigation/layout.cpp"
  expect "$1" "$2"
}

line pass asks_the_table '  placeJump(root, kTileDepth + k, frame, frame, s, app::itemFrame(s, k), face, at[k]);'
line pass neighbour_item '  placeJump(root, kArrowDepth + 1, at, at, s, app::itemFrame(s, int(i) + 1), face, at);'
line pass depth_sum '  root.place(kCornerDepth + 3, "", app::at(root, s.id, 2), last, make);'
line fail item_plus_three '  placeJump(root, kTileDepth + k, frame, frame, s, k + 3, face, at[k]);'
line fail row_plus_four '    int item = app::at(root, lesson.scene, int(i) + 4);'
line fail jump_target '      out.push_back({name, JumpKind::Letter, l.scene, n + 3, l.rewinds});'
line fail frame_minus_one '  placeJump(root, kArrowDepth, at, at, scene, frame - 1, face, at);'
line fail item_of_frame '  const auto item = navigation::itemPicture(scene->id, frame - 3);'

exit $failed
