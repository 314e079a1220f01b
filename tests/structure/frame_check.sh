#!/usr/bin/env bash
# Frames of the root's scenes come from the scene table (app/scenes.*): outside it no code works
# a frame out by adding to or taking from a number ("item k is on frame k + 3").
# Looks at every line of navigation/, lessons/, games/ and shell/ that names a frame of a scene
# (app::at, placeJump, buttonTo, laidOutBy, itemPicture, a jump target) and prints those that
# add or take 2 or more (the frames before a scene's items) or step from a `frame`; depth sums
# and the scene table's own answers are left out. Exits 1 when there are any.
#
#   frame_check.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: frame_check.sh SOURCE_ROOT}
cd "$root" || exit 2

status=0
while IFS= read -r line; do
  code=$(sed -E 's/^[^:]*:[0-9]+://; s/k[A-Za-z]*Depth *[-+] *[A-Za-z0-9_()]+//g
                 s/app::itemFrame\([^()]*(\([^()]*\))?[^()]*\)//g' <<<"$line")
  if grep -qE '(([A-Za-z_)]|\]) *[-+] *[2-9]|\bframe *[-+] *[0-9])([^0-9.]|$)' <<<"$code"; then
    [ $status = 0 ] && echo "frame_check: frames worked out outside the scene table (ask app::itemFrame, chooserFrame):"
    echo "  $line"
    status=1
  fi
done < <(grep -rnE --include='*.cpp' --include='*.h' \
  '(app::at|placeJump|buttonTo|laidOutBy|itemPicture|JumpKind::[A-Za-z]+,)' navigation lessons games stickers shell 2>/dev/null)
exit $status
