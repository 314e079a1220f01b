#!/usr/bin/env bash
# Measures sounds as a listener hears them: for each WAV, its integrated loudness (EBU R 128,
# K-weighted and gated, in LUFS) and its true peak (dBTP, the peak between samples too), by
# ffmpeg's ebur128. Prints one line a file, in the order given: name<TAB>LUFS<TAB>dBTP<TAB>seconds.
#
#   loudness.sh FILE.wav...
#
# The measure integrates blocks of 0.4 s, and many words are shorter than one block ("A" lasts
# 0.3 s), so a sound shorter than 1.2 s is measured played over and over, end to start, for at
# least 1.2 s: its loudness is then that of the whole word, silence trimmed, however short.
# Files are measured 24 to an ffmpeg run, the runs side by side.
set -euo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: loudness.sh FILE.wav..." >&2
  exit 2
fi
readonly SHORTEST=1.2 BATCH=24

# measure_batch FILE...: one ffmpeg run, an ebur128 measure on each input.
measure_batch() {
  local inputs=() graph="" outputs=() i=0 file seconds loops report
  local -a lengths
  for file in "$@"; do
    seconds=$(soxi -D "$file") || { echo "loudness: cannot read $file" >&2; return 1; }
    lengths+=("$seconds")
    loops=$(awk -v s="$seconds" -v least="$SHORTEST" \
      'BEGIN { n = 0; while (s > 0 && s * (n + 1) < least) n++; print n }')
    inputs+=(-stream_loop "$loops" -i "$file")
    graph+="[$i:a]ebur128=peak=true[m$i];"
    outputs+=(-map "[m$i]" -f null -)
    i=$((i + 1))
  done
  report=$(ffmpeg -nostdin -nostats -hide_banner "${inputs[@]}" -filter_complex "${graph%;}" \
    "${outputs[@]}" 2>&1) || { echo "loudness: ffmpeg cannot measure $*:" >&2; tail -3 <<<"$report" >&2; return 1; }
  # Each measure prints a summary as it ends, named Parsed_ebur128_<its input>; the last counts.
  awk -v names="$(printf '%s\n' "$@")" -v lengths="${lengths[*]}" '
    BEGIN { n = split(names, name, "\n"); split(lengths, seconds, " ") }
    /Parsed_ebur128_[0-9]+ .*Summary:/ { match($0, /Parsed_ebur128_[0-9]+/); k = substr($0, RSTART + 15, RLENGTH - 15) + 1 }
    k && $1 == "I:" { lufs[k] = $2 }
    k && $1 == "Peak:" { peak[k] = $2; k = 0 }
    END {
      for (i = 1; i <= n; i++) {
        if (!(i in lufs) || !(i in peak)) { print "loudness: no measure of " name[i] > "/dev/stderr"; failed = 1; continue }
        base = name[i]; sub(/.*\//, "", base); sub(/\.wav$/, "", base)
        printf "%s\t%s\t%s\t%.3f\n", base, lufs[i], peak[i], seconds[i]
      }
      exit failed
    }' <<<"$report"
}

export SHORTEST
export -f measure_batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "$@" | split -l "$BATCH" -d -a 4 - "$work/batch."
# Each batch's lines go to a file of their own, so that the order of the files is kept.
batches=("$work"/batch.*)
printf '%s\n' "${batches[@]}" | xargs -d '\n' -n 1 -P "$(nproc)" bash -c \
  'mapfile -t files <"$1"; measure_batch "${files[@]}" >"$1.out"' measure
cat "$work"/batch.*.out
