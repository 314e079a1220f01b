#!/usr/bin/env bash
# The frame check on one-file trees: the scene table's answers and depth sums pass; each planted
# sum on a frame fails it.
set -uo pipefail
check="$(dirname "$0")/frame_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect() {  # expect pass|fail NAME LINE
  local want=$1 name=$2 got=pass
  mkdir -p "$work/$name/navigation"
  printf '%s\n' "$3" >"$work/$name/navigation/layout.cpp"
  "$check" "$work/$name" >"$work/$name.out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: expected $want, got $got"
    cat "$work/$name.out"
    failed=1
  else
    echo "ok: $name ($want)"
  fi
}

expect pass asks_the_table '  placeJump(root, kTileDepth + k, frame, frame, s, app::itemFrame(s, k), face, at[k]);'
expect pass neighbour_item '  placeJump(root, kArrowDepth + 1, at, at, s, app::itemFrame(s, int(i) + 1), face, at);'
expect pass depth_sum '  root.place(kCornerDepth + 3, "", app::at(root, s.id, 2), last, make);'
expect fail item_plus_three '  placeJump(root, kTileDepth + k, frame, frame, s, k + 3, face, at[k]);'
expect fail row_plus_four '    int item = app::at(root, lesson.scene, int(i) + 4);'
expect fail jump_target '      out.push_back({name, JumpKind::Letter, l.scene, n + 3, l.rewinds});'
expect fail frame_minus_one '  placeJump(root, kArrowDepth, at, at, scene, frame - 1, face, at);'
expect fail item_of_frame '  const auto item = navigation::itemPicture(scene->id, frame - 3);'

exit $failed
