#!/usr/bin/env bash
# Measures sounds as a listener hears them: for each WAV, its integrated loudness (EBU R 128,
# K-weighted and gated, in LUFS) and its true peak (dBTP, the peak between samples too), by
# ffmpeg's ebur128. Prints one line a file: name<TAB>LUFS<TAB>dBTP<TAB>seconds.
#
#   loudness.sh FILE.wav...
#
# The measure integrates blocks of 0.4 s, and many words are shorter than one block ("A" lasts
# 0.25 s), so a sound shorter than 1.2 s is measured played over and over, end to start, for at
# least 1.2 s: its loudness is then that of the whole word, silence trimmed, however short.
set -euo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: loudness.sh FILE.wav..." >&2
  exit 2
fi
readonly SHORTEST=1.2

measure_one() {
  local file=$1 seconds loops report lufs peak
  seconds=$(soxi -D "$file") || { echo "loudness: cannot read $file" >&2; return 1; }
  loops=$(awk -v s="$seconds" -v least="$SHORTEST" \
    'BEGIN { n = 0; while (s > 0 && s * (n + 1) < least) n++; print n }')
  report=$(ffmpeg -nostdin -nostats -hide_banner -stream_loop "$loops" -i "$file" \
    -af ebur128=peak=true -f null - 2>&1) || { echo "loudness: ffmpeg cannot measure $file" >&2; return 1; }
  lufs=$(awk '/Summary:/ { s = 1 } s && $1 == "I:" { print $2; exit }' <<<"$report")
  peak=$(awk '/Summary:/ { s = 1 } s && $1 == "Peak:" { print $2; exit }' <<<"$report")
  if [[ -z $lufs || -z $peak ]]; then
    echo "loudness: no measure of $file" >&2
    return 1
  fi
  printf '%s\t%s\t%s\t%.3f\n' "$(basename "$file" .wav)" "$lufs" "$peak" "$seconds"
}

export SHORTEST
export -f measure_one
printf '%s\n' "$@" | xargs -d '\n' -n 1 -P "$(nproc)" bash -c 'measure_one "$1"' measure
