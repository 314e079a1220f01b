#!/usr/bin/env bash
# Synthesises every voice line: for each row of the content table the name of the letter, number,
# colour or shape (name_<key>) and the word of each of its things (word_<word>), plus the lines of
# the voice table (introductions, hints and praise). A screen's narration is these lines laid out
# on its narration clip's frames, so each is a sound of its own. The names made are listed, one a
# line, in SOUND_DIR/voices.list.
#
#   voice.sh CONTENT_TSV VOICES_TSV SOUND_DIR CACHE_DIR
#
# Speech comes from flite's slt voice (espeak-ng when flite fails), shaped with sox: leading and
# trailing silence trimmed, short fades, 22050 Hz mono 16-bit, peak at -1 dBFS like the feedback
# sounds (the mixer plays every sound at half level, so a word said over another never clips).
# A line whose text
# and settings are unchanged since the last run is not synthesised again; its file is only touched
# so that the build sees it as up to date.
set -euo pipefail

# Bump when the synthesis or shaping below changes, so that cached lines are made again.
readonly RECIPE="voice-7 slt stretch=1.1 norm trim-0.2% fade norm-1 22050"

speak_one() {
  local name=$1 text=$2 sound_dir=$3 cache_dir=$4
  local out="$sound_dir/$name.wav" key="$cache_dir/$name.key"
  local want="$RECIPE|$text"
  if [[ -f $out && -f $key && "$(cat "$key")" == "$want" ]]; then
    touch "$out"
    return 0
  fi
  local raw="$cache_dir/$name.raw.wav" shaped="$cache_dir/$name.shaped.wav" fallback=0
  rm -f "$key"
  if ! flite -voice slt --setf duration_stretch=1.1 -t "$text" -o "$raw" 2>/dev/null \
      || [[ ! -s $raw ]]; then
    echo "voice: flite failed on $name, using espeak-ng" >&2
    fallback=1
    espeak-ng -v en-us -s 140 -w "$raw" "$text" \
      || { echo "voice: cannot synthesise '$name' ($text)" >&2; return 1; }
  fi
  # Fading in on the reversed audio fades out the end: silence trimming leaves the length unknown.
  sox "$raw" -b 16 -c 1 "$shaped" \
    norm -1 silence 1 0.01 0.2% reverse silence 1 0.01 0.2% fade q 0.04 reverse fade q 0.01 \
    rate -v 22050 norm -1 \
    || { echo "voice: sox could not shape '$name'" >&2; return 1; }
  if [[ $(soxi -s "$shaped") -lt 2205 ]]; then
    echo "voice: '$name' came out shorter than 0.1 s: is its text ($text) speakable?" >&2
    return 1
  fi
  mv "$shaped" "$out"
  rm -f "$raw"
  # A line spoken by the fallback voice is not cached, so that a later run tries flite again.
  if [[ $fallback == 0 ]]; then printf '%s' "$want" >"$key"; fi
}

if [[ $# -ne 4 ]]; then
  echo "usage: voice.sh CONTENT_TSV VOICES_TSV SOUND_DIR CACHE_DIR" >&2
  exit 2
fi
content=$1 voices=$2 sound_dir=$3 cache_dir=$4
mkdir -p "$sound_dir" "$cache_dir"
jobs_file="$cache_dir/jobs.txt"
: >"$jobs_file"

add_job() {
  local name=$1 text=$2
  # xargs reads one name and one text a line.
  printf '%s\n%s\n' "$name" "$text" >>"$jobs_file"
}

# The content table: key, kind, word, then word, picture and sound of each thing. A word that
# several rows show is made once.
"$(dirname "$0")/read_content.sh" "$content" >"$cache_dir/rows.tsv"
declare -A made_words
while IFS=$'\t' read -r key _kind word t1 _p1 s1 t2 _p2 s2 t3 _p3 s3; do
  add_job "name_$key" "$word"
  for pair in "$t1=$s1" "$t2=$s2" "$t3=$s3"; do
    thing=${pair%%=*} sound=${pair#*=}
    [[ $sound == - || -n ${made_words[$sound]:-} ]] && continue
    made_words[$sound]=1
    add_job "$sound" "$thing"
  done
done <"$cache_dir/rows.tsv"

line_number=0
while IFS= read -r line || [[ -n $line ]]; do
  line_number=$((line_number + 1))
  line=${line%$'\r'}
  if [[ $line_number -eq 1 ]]; then
    if [[ $line != $'name\ttext' ]]; then
      echo "$voices:1: the header must be 'name<TAB>text'" >&2
      exit 1
    fi
    continue
  fi
  [[ -z $line || $line == \#* ]] && continue
  IFS=$'\t' read -r name text extra <<<"$line"
  if [[ ! $name =~ ^[a-z0-9_]+$ || -z ${text:-} || -n ${extra:-} ]]; then
    echo "$voices:$line_number: expected 'name<TAB>text' with a name of a-z, 0-9 and _" >&2
    exit 1
  fi
  add_job "$name" "$text"
done <"$voices"

duplicates=$(awk 'NR % 2 == 1' "$jobs_file" | sort | uniq -d)
if [[ -n $duplicates ]]; then
  echo "voice: these sound names are made twice: $duplicates" >&2
  exit 1
fi

export RECIPE SOUND_DIR=$sound_dir CACHE_DIR=$cache_dir
export -f speak_one
if ! xargs -d '\n' -n 2 -P "$(nproc)" \
    bash -c 'speak_one "$1" "$2" "$SOUND_DIR" "$CACHE_DIR"' speak <"$jobs_file"; then
  echo "voice: some lines could not be synthesised (see above)" >&2
  exit 1
fi
awk 'NR % 2 == 1' "$jobs_file" >"$sound_dir/voices.list"
