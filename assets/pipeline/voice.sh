#!/usr/bin/env bash
# Synthesises every voice line (voice_lines.sh lists them) in the app's voice (speak.sh), shaped
# with sox: leading and trailing silence trimmed, 10 ms fade in, 40 ms fade out, then set to the
# voice's loudness with level.sh (22050 Hz mono 16-bit). A screen's narration is these lines laid
# out on its narration clip's frames, so each is a sound of its own. The names made are listed,
# one a line, in SOUND_DIR/voices.list. Prints the loudness of the quietest and the loudest line.
#
#   voice.sh CONTENT_TSV VOICES_TSV SOUND_DIR CACHE_DIR
#
# A line whose text as said and whose recipe are unchanged since the last run is not synthesised
# again; its file is only touched so that the build sees it as up to date. The recipe is RECIPE
# and the scripts that make a line, so editing any of them makes every line again.
set -euo pipefail
readonly RECIPE="voice-8 trim-0.2% fade level"
here=$(dirname "$0")

if [[ $# -ne 4 ]]; then
  echo "usage: voice.sh CONTENT_TSV VOICES_TSV SOUND_DIR CACHE_DIR" >&2
  exit 2
fi
content=$1 voices=$2 sound_dir=$3 cache_dir=$4
mkdir -p "$sound_dir" "$cache_dir"
voice=$(bash "$here/speak.sh" voice)
recipe="$RECIPE $voice $(cat "$0" "$here/speak.sh" "$here/said_as.tsv" "$here/level.sh" "$here/loudness.sh" |
  sha1sum | cut -c1-12)"

bash "$here/voice_lines.sh" "$content" "$voices" >"$cache_dir/lines.tsv"
bash "$here/speak.sh" said "$cache_dir/lines.tsv" >"$cache_dir/said.tsv"

# The lines to make: those whose key does not match.
stale="$cache_dir/stale.tsv"
: >"$stale"
while IFS=$'\t' read -r name text; do
  if [[ -f $sound_dir/$name.wav && -f $cache_dir/$name.key && -f $cache_dir/$name.loudness &&
    "$(cat "$cache_dir/$name.key")" == "$recipe|$text" ]]; then
    touch "$sound_dir/$name.wav"
  else
    rm -f "$cache_dir/$name.key"
    printf '%s\t%s\n' "$name" "$text" >>"$stale"
  fi
done <"$cache_dir/said.tsv"

if [[ -s $stale ]]; then
  raw="$cache_dir/raw" shaped="$cache_dir/shaped" levelled="$cache_dir/levelled"
  rm -rf "$raw" "$shaped" "$levelled"
  mkdir -p "$shaped"
  bash "$here/speak.sh" wave "$voice" "$stale" "$raw" ||
    { echo "voice: $voice could not synthesise the lines (see above)" >&2; exit 1; }
  # Fading in on the reversed audio fades out the end: silence trimming leaves the length unknown.
  export raw shaped
  cut -f1 "$stale" | xargs -d '\n' -n 1 -P "$(nproc)" bash -c '
    sox "$raw/$1.wav" -e floating-point -b 32 -c 1 "$shaped/$1.wav" \
      norm -3 silence 1 0.01 0.2% reverse silence 1 0.01 0.2% fade q 0.04 reverse fade q 0.01 \
      rate -v 22050 || { echo "voice: sox could not shape '"'"'$1'"'"'" >&2; exit 1; }' shape
  cut -f1 "$stale" | sed "s|^|$shaped/|; s|\$|.wav|" | xargs -d '\n' bash "$here/level.sh" voice "$levelled"
  while IFS=$'\t' read -r name text; do
    if [[ $(soxi -s "$levelled/$name.wav") -lt 2205 ]]; then
      echo "voice: '$name' came out shorter than 0.1 s: is its text ($text) speakable?" >&2
      exit 1
    fi
    mv "$levelled/$name.wav" "$sound_dir/$name.wav"
  done <"$stale"
  cut -f1 "$stale" | sed "s|^|$sound_dir/|; s|\$|.wav|" | xargs -d '\n' bash "$here/loudness.sh" |
    while IFS= read -r measured; do printf '%s\n' "$measured" >"$cache_dir/${measured%%$'\t'*}.loudness"; done
  while IFS=$'\t' read -r name text; do printf '%s' "$recipe|$text" >"$cache_dir/$name.key"; done <"$stale"
  rm -rf "$raw" "$shaped" "$levelled"
fi

cut -f1 "$cache_dir/lines.tsv" >"$sound_dir/voices.list"
# The spread, from each line's measure when it was made.
sed "s|^|$cache_dir/|; s|\$|.loudness|" "$sound_dir/voices.list" | xargs -d '\n' cat |
  sort -t $'\t' -k2,2g | awk -F '\t' -v voice="$voice" -v target="$(bash "$here/level.sh" target voice)" '
    NR == 1 { low = $2; quiet = $1 } { high = $2; loud = $1; if ($3 > peak || NR == 1) peak = $3 }
    END {
      printf "voice: %d lines in %s, %.1f to %.1f LUFS (%s to %s; spread %.1f dB, target %s), true peaks up to %.1f dBTP\n",
        NR, voice, low, high, quiet, loud, high - low, target, peak
    }'
