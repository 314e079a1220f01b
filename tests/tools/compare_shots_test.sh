#!/usr/bin/env bash
# compare_shots on made-up screens of 100 x 100 pixels (1000 x 1000 for stray pixels): what it
# counts, the worst screens it names, and where antialiasing noise ends (0.1% of the pixels, of
# which 0.001% may differ by more than 2 levels, none by more than 16).
# Usage: compare_shots_test.sh COMPARE_SHOTS
set -uo pipefail
compare_shots=$1
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=0

# FILE [LEVELS COUNT]: a grey screen of SIDE x SIDE pixels, COUNT of them LEVELS brighter in red.
SIDE=100
screen() {
  local draw=()
  for ((i = 0; i < ${3:-0}; i++)); do draw+=(-draw "point $i,$((i / 2))"); done
  convert -size ${SIDE}x${SIDE} xc:'rgb(100,100,100)' -fill "rgb($((100 + ${2:-0})),100,100)" "${draw[@]}" "PNG24:$1"
}

# CASE STATUS TEXT: compare_shots on $work/CASE/{a,b} ends with STATUS and prints TEXT.
expect() {
  local out status
  out=$("$compare_shots" "$work/$1/a" "$work/$1/b")
  status=$?
  if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: status $status, wanted $2 and the line '$3' in:"
    echo "$out"
    problems=$((problems + 1))
  fi
}

pair() {
  mkdir -p "$work/$1/a" "$work/$1/b"
  screen "$work/$1/a/$2.png"
  screen "$work/$1/b/$2.png" "${@:3}"
}

pair same s
expect same 0 "compare_shots: 1 screens, 0 differ"

pair noise edge 1 10
pair noise rim 2 3
pair noise still
expect noise 0 "edge: 10 of 10000 pixels differ (0.1000%), by 1 level at most, 0 by more than 2"
expect noise 0 "the most pixels: edge: 10 of"
expect noise 0 "the largest difference: rim: 3 of 10000 pixels differ (0.0300%), by 2 levels at most, 0 by more than 2"
expect noise 0 "compare_shots: 3 screens, 2 differ"

pair levels s 3 1
expect levels 1 "s: 1 of 10000 pixels differ (0.0100%), by 3 levels at most, 1 by more than 2: beyond antialiasing noise"

pair share s 1 11
expect share 1 "s: 11 of 10000 pixels differ (0.1100%), by 1 level at most, 0 by more than 2: beyond antialiasing noise"

SIDE=1000
pair strays s 5 10
expect strays 0 "s: 10 of 1000000 pixels differ (0.0010%), by 5 levels at most, 10 by more than 2"
pair many_strays s 5 11
expect many_strays 1 "s: 11 of 1000000 pixels differ (0.0011%), by 5 levels at most, 11 by more than 2: beyond antialiasing noise"
pair far s 17 1
expect far 1 "s: 1 of 1000000 pixels differ (0.0001%), by 17 levels at most, 1 by more than 2: beyond antialiasing noise"
SIDE=100

pair missing s
rm "$work/missing/b/s.png"
expect missing 1 "s: cannot be read in $work/missing/b"

pair size s
convert -size 100x99 xc:'rgb(100,100,100)' "PNG24:$work/size/b/s.png"
expect size 1 "s: the two are of different sizes"

[ "$problems" -eq 0 ] || exit 1
echo "compare_shots counts, names the worst and fails past noise"
