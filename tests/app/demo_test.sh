#!/usr/bin/env bash
# The demo against the sample promotion server, as `./dev run` plays it with no display: it
# ends well, writes each of its screenshots and no other, and the screens of the games and the
# quiz show what their names say, by the driver's answers in its log and, for the colouring page,
# by its pixels.
# Usage: demo_test.sh SPROUT PROMO_SERVER PROMO_DIR
set -uo pipefail

sprout=$1 server=$2 promo_dir=$3
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in jq identify compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (the demo test needs jq and imagemagick)"
    exit 77
  fi
done

exec 4< <(exec "$server" "$promo_dir")
server_pid=$!
read -r -t 10 promo <&4 || fail "the sample promotion server did not start"

timeout 30 "$sprout" --demo "$work/demo" --ads sim --promo-base "$promo" >"$work/out" 2>"$work/err" ||
  fail "the demo did not end well: $(cat "$work/err") $(grep -E '^(error|fail) ' "$work/demo/demo.log")"
grep -q 'played the demo' "$work/out" || fail "the demo did not say where its screenshots are"
log=$work/demo/demo.log
if grep -E '^(error|fail) ' "$log"; then fail "a step of the demo failed"; fi

shots=(01-launch 02-start-up 03-first-menu 04-exit-panel 05-first-menu-again 06-letters-intro
  07-letter-chooser 08-letter-b 09-letter-c 10-home 11-games 12-dots-chooser 13-dots-star
  14-dots-three-lines 15-quiz-numbers 16-quiz-answered-right 17-quiz-next-step 18-puzzle-done
  19-write-revealed 20-paint-page 21-paint-page-coloured 22-memory 23-memory-level-won
  24-memory-level-two)
for shot in "${shots[@]}"; do
  [ "$(identify -format '%wx%h' "$work/demo/$shot.png" 2>/dev/null)" = 1280x720 ] ||
    fail "the demo wrote no stage picture $shot.png"
done
written=$(find "$work/demo" -name '*.png' | wc -l)
[ "$written" -eq "${#shots[@]}" ] || fail "the demo wrote $written screenshots, not ${#shots[@]}"

# The JSON of the driver's answers of one kind (state, get), one a line.
answers() { sed -n "s/^$1 //p" "$log"; }
# Whether some answer of the kind satisfies the jq condition.
some() { answers "$1" | jq -e -s "any(.[]; $2)" >/dev/null; }

some get '.name == "ExitClipe" and .image1Ax and .image2Ax and .image3Ax and
  ([.url_xxd1, .url_xxd2, .url_xxd3] | all(startswith("http")))' ||
  fail "04-exit-panel: the panel's three promotion cards are not filled from the sample server"
some state '.scene == "Scene 24" and .frame == 3' ||
  fail "17-quiz-next-step: the right answer did not move the numbers quiz on to its second step"
some get '.name == "puzzle" and ([to_entries[] | select(.key | startswith("shapeATrue")) | .value] |
  length == 6 and all(. == 1))' || fail "18-puzzle-done: not every piece of the puzzle is in place"
some get '.name == "mask1" and .visible == false' || fail "19-write-revealed: the scratch cover still shows"
some get '.name == "root" and .score == 4 and .gotoWin' || fail "23-memory-level-won: the first level is not won"
some state '.scene == "Scene 13" and .label == "level2"' ||
  fail "24-memory-level-two: the memory game did not move on to its second level"

# Inside the colouring page's frame, clear of the pens around it.
page() { convert "$work/demo/$1.png" -crop 700x520+300+165 +repage "$work/$1-page.png"; }
page 20-paint-page
page 21-paint-page-coloured
changed=$(compare -metric AE "$work/20-paint-page-page.png" "$work/21-paint-page-coloured-page.png" null: 2>&1)
[ "${changed%%.*}" -gt 5000 ] 2>/dev/null || fail "21-paint-page-coloured: only ${changed} pixels of the page changed"

echo "PASS: the demo ends, writes its ${#shots[@]} screenshots, and its games and quiz show what they say"
