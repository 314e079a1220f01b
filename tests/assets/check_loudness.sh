#!/usr/bin/env bash
# Measures the built sounds (integrated loudness and true peak, as loudness.sh measures them) and
# checks their levels against one another: every voice line within 1.5 dB of the voice lines'
# median, each effect and reward within 3 dB of it, the music at least 10 dB under it; no sound's
# true peak above -1 dBTP, and the loudest voice line's peak and the music's together under full
# scale, so that a word said over the music does not clip.
#
#   check_loudness.sh PIPELINE_DIR SOUND_DIR MUSIC EFFECT...
set -uo pipefail
pipeline=$1 sounds=$2 music=$3
shift 3
effects=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[[ -s $sounds/voices.list ]] || { echo "FAIL: no $sounds/voices.list"; exit 1; }
files=()
while IFS= read -r name; do files+=("$sounds/$name.wav"); done <"$sounds/voices.list"
bash "$pipeline/loudness.sh" "${files[@]}" | sed 's/^/voice\t/' >"$work/measured.tsv" || exit 1
bash "$pipeline/loudness.sh" "$sounds/$music.wav" | sed 's/^/music\t/' >>"$work/measured.tsv" || exit 1
for name in "${effects[@]}"; do
  bash "$pipeline/loudness.sh" "$sounds/$name.wav" | sed 's/^/effect\t/' >>"$work/measured.tsv" || exit 1
done

# In order of loudness, so that the voice lines' median is the middle one.
sort -t $'\t' -k3,3g "$work/measured.tsv" | awk -F '\t' '
  function fail(why) { print "FAIL: " why; bad++ }
  { kind[NR] = $1; name[NR] = $2; lufs[NR] = $3; peak[NR] = $4 }
  $1 == "voice" { voices[++n] = $3; if (n == 1 || $3 < low) low = $3; if (n == 1 || $3 > high) high = $3
                  if (n == 1 || $4 > loudest_peak) loudest_peak = $4 }
  END {
    if (n == 0) { print "FAIL: no voice lines measured"; exit 1 }
    median = n % 2 ? voices[(n + 1) / 2] : (voices[n / 2] + voices[n / 2 + 1]) / 2
    printf "voice: %d lines, %.1f to %.1f LUFS, median %.1f (spread %.1f dB)\n", n, low, high, median, high - low
    for (i = 1; i <= NR; i++) {
      off = lufs[i] - median
      if (kind[i] == "voice" && (off > 1.5 || off < -1.5))
        fail(sprintf("voice line %s is at %.1f LUFS, %+.1f dB from the voice", name[i], lufs[i], off))
      if (kind[i] == "effect") {
        printf "effect %s: %.1f LUFS (%+.1f dB from the voice)\n", name[i], lufs[i], off
        if (off > 3 || off < -3) fail(sprintf("%s is %+.1f dB from the voice; want within 3 dB", name[i], off))
      }
      if (kind[i] == "music") {
        printf "music %s: %.1f LUFS (%+.1f dB from the voice), true peak %.1f dBTP\n", name[i], lufs[i], off, peak[i]
        if (off > -10) fail(sprintf("the music %s is only %.1f dB under the voice; want 10", name[i], -off))
        together = 10 ^ (loudest_peak / 20) + 10 ^ (peak[i] / 20)
        if (together >= 1)
          fail(sprintf("the loudest word (%.1f dBTP) over the music (%.1f dBTP) peaks at %.2f of full scale", loudest_peak, peak[i], together))
      }
      if (peak[i] > -1) fail(sprintf("%s peaks at %.1f dBTP; want at most -1", name[i], peak[i]))
    }
    if (bad) { printf "%d loudness problem(s)\n", bad; exit 1 }
    print "every sound at its level"
  }'
