#!/usr/bin/env bash
# Checks the generated assets against the content table: the sound manifest lists, with a length
# that matches its file, the name and the things' words of every content row and every feedback
# sound, and every picture the table names was extracted (but those pictures.txt, beside the
# table, says the app draws itself).
#
#   check_generated.sh CONTENT_TSV ASSET_DIR
set -uo pipefail
content=$1 assets=$2
manifest="$assets/sounds/sounds.tsv"
problems=0
problem() { echo "FAIL: $*"; problems=$((problems + 1)); }

declare -A drawn
while read -r name source; do
  [[ $source == drawn ]] && drawn[${name%:}]=1
done < <(sed 's/#.*//' "$(dirname "$content")/pictures.txt")

[[ -s $manifest ]] || { echo "FAIL: no sound manifest at $manifest"; exit 1; }
declare -A length_ms
while IFS=$'\t' read -r name ms; do
  length_ms[$name]=$ms
done <"$manifest"

expect_sound() {
  local name=$1 ms=${length_ms[$1]:-}
  if [[ -z $ms ]]; then
    problem "the manifest does not list '$name'"
  elif ((ms <= 0)); then
    problem "the manifest gives '$name' a length of $ms ms"
  fi
}

rows=0
while IFS=$'\t' read -r key _kind _word t1 p1 s1 t2 p2 s2 t3 p3 s3; do
  rows=$((rows + 1))
  expect_sound "name_$key"
  for thing in "$p1 $s1" "$p2 $s2" "$p3 $s3"; do
    read -r picture sound <<<"$thing"
    [[ $picture == - ]] && continue
    expect_sound "$sound"
    [[ -n ${drawn[$picture]:-} ]] && continue
    [[ -s "$assets/pictures/$picture.svg" ]] ||
      problem "row '$key' shows picture '$picture', but pictures/$picture.svg was not made"
  done
done < <("$(dirname "$0")/../../assets/pipeline/read_content.sh" "$content")
((rows > 0)) || problem "no rows read from $content"

for name in tru fals win stara1 good1 wronig1 menu_tune well_done try_again great; do
  expect_sound "$name"
done

# A manifest entry that disagrees with its file would end sounds early or late in the headless host.
for name in "${!length_ms[@]}"; do
  file="$assets/sounds/$name.wav"
  if [[ ! -f $file ]]; then
    problem "the manifest lists '$name' but $file is missing"
    continue
  fi
  actual=$(soxi -D "$file" | awk '{ printf "%d", $1 * 1000 + 0.5 }')
  if ((actual - length_ms[$name] > 1 || length_ms[$name] - actual > 1)); then
    problem "'$name' lasts $actual ms, but the manifest says ${length_ms[$name]} ms"
  fi
done

for face in Regular Bold; do
  [[ -s "$assets/fonts/Andika-$face.ttf" ]] || problem "fonts/Andika-$face.ttf is missing"
done

if ((problems)); then
  echo "$problems problem(s) in the generated assets"
  exit 1
fi
echo "generated assets match $content"
