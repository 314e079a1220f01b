#!/usr/bin/env bash
# Checks that the lessons' table generator stops the build with the table, the row and the name
# for each fault it guards against, and writes the table when nothing is wrong.
#
#   check_content_rows.sh PIPELINE_DIR ASSET_SOURCE_DIR MANIFEST
set -uo pipefail
pipeline=$1 sources=$2 manifest=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=0

# expect_fault NAME WANTED_MESSAGE: runs the generator on the tables in $work and wants it to fail
# with a message holding WANTED_MESSAGE.
run() {
  bash "$pipeline/content_rows.sh" "$work/content.tsv" "$work/narrations.tsv" "$sources/voices.tsv" \
    "$work/pictures.txt" "$work/sounds.tsv" "$work/out.inc" 2>"$work/err"
}
fresh() {
  cp "$sources/content.tsv" "$sources/narrations.tsv" "$sources/pictures.txt" "$work/"
  cp "$manifest" "$work/sounds.tsv"
}
expect_fault() {
  if run; then
    echo "FAIL: $1: the generator accepted it"
    problems=$((problems + 1))
  elif ! grep -qF -- "$2" "$work/err"; then
    echo "FAIL: $1: wanted '$2', got:"
    cat "$work/err"
    problems=$((problems + 1))
  fi
}

fresh
if ! run || ! grep -q '"b__262", 102\|"b__262",' "$work/out.inc"; then
  echo "FAIL: the tables as they are do not make the narration of the b screen"
  cat "$work/err"
  problems=$((problems + 1))
fi

fresh
sed -i '/^bear$/d' "$work/pictures.txt"
expect_fault "a picture the set does not list" 'content.tsv: row b: the picture "bear" of "bear" is not in'

fresh
sed -i '/^q\tletter/d' "$work/content.tsv"
expect_fault "a letter screen without its row" "screen 26 has no narration"

fresh
sed -i 's/^letters\tb\tb__262\t.*/letters\tb\tb__262\t26:a1 30:a2 74:a3 96:a/' "$work/narrations.tsv"
expect_fault "a word that runs into the next fixed cue" 'b__262: "word_ball" lasts'

fresh
sed -i 's/^colours\tred\tc1a__961\t.*/colours\tred\tc1a__961\t26:a1 480:a/' "$work/narrations.tsv"
expect_fault "a cue beyond the clip's last frame" "c1a__961: the cue at frame 480 lies beyond the clip's last frame"

fresh
sed -i '/^word_banana\t/d' "$work/sounds.tsv"
expect_fault "a sound that was not made" 'row b: the sound "word_banana" was not made'

if ((problems)); then
  echo "$problems problem(s)"
  exit 1
fi
echo "the lessons' tables are checked as they should be"
