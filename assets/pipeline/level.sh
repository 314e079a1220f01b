#!/usr/bin/env bash
# Sets sounds to their loudness: each IN.wav is written as OUT_DIR/<name>.wav, 22050 Hz mono
# 16-bit, at the integrated loudness of its kind (measured as loudness.sh does) and with its true
# peak at most CEILING. A sound whose peaks would pass the ceiling at that loudness has them held
# down by a limiter (5 ms look-ahead) and is then set to the loudness again, as near as the
# ceiling allows.
#
#   level.sh KIND OUT_DIR IN.wav...      KIND: voice, effect or music
#   level.sh target KIND                 prints the loudness of KIND, in LUFS
#
# Every voice line, effect and reward sits at one loudness, so that neighbouring words do not
# jump in level and a reward is as loud as the praise beside it; music sits well under the voice.
# A word said over the music, each at its ceiling, stays under full scale (true peaks -1.5 and
# about -17 dBTP).
set -euo pipefail
readonly VOICE_LUFS=-18 EFFECT_LUFS=-18 MUSIC_LUFS=-31 CEILING=-1.5
here=$(dirname "$0")

target_of() {
  case $1 in
    voice) echo "$VOICE_LUFS" ;;
    effect) echo "$EFFECT_LUFS" ;;
    music) echo "$MUSIC_LUFS" ;;
    *) echo "level: no kind '$1' (voice, effect or music)" >&2; return 2 ;;
  esac
}

if [[ ${1:-} == target && $# -eq 2 ]]; then
  target_of "$2"
  exit
fi
if [[ $# -lt 3 ]]; then
  echo "usage: level.sh voice|effect|music OUT_DIR IN.wav... | level.sh target KIND" >&2
  exit 2
fi
target=$(target_of "$1")
out=$2
shift 2
mkdir -p "$out"

# write IN OUT GAIN_DB [LIMIT_DBFS]: IN times the gain, its samples limited to LIMIT if given.
write() {
  local filters="volume=${3}dB"
  [[ -n ${4:-} ]] && filters+=",alimiter=limit=$(awk -v d="$4" 'BEGIN { print 10 ^ (d / 20) }'):level=false:latency=true:attack=5:release=50"
  ffmpeg -nostdin -loglevel error -y -i "$1" -af "$filters" -ar 22050 -ac 1 -c:a pcm_s16le -bitexact "$2"
}

level_one() {
  local in=$1 name measured lufs peak gain
  name=$(basename "$in" .wav)
  measured=$(bash "$here/loudness.sh" "$in")
  lufs=$(cut -f2 <<<"$measured") peak=$(cut -f3 <<<"$measured")
  gain=$(awk -v t="$target" -v l="$lufs" 'BEGIN { printf "%.2f", t - l }')
  if awk -v p="$peak" -v g="$gain" -v c="$CEILING" 'BEGIN { exit !(p + g <= c) }'; then
    write "$in" "$out/$name.wav" "$gain"
    return
  fi
  # Limiting takes loudness away with the peaks, so the gain before the limiter goes up by what
  # the last try fell short (rounds of up to 4), and the gain after it brings the sound back
  # down to the loudness. Samples are held half a decibel under the ceiling, leaving room for the
  # peaks between them.
  local held="$out/$name.held.wav" push=0 round
  for round in 1 2 3 4; do
    write "$in" "$held" "$(awk -v g="$gain" -v p="$push" 'BEGIN { print g + p }')" \
      "$(awk -v c="$CEILING" 'BEGIN { print c - 0.5 }')"
    measured=$(bash "$here/loudness.sh" "$held")
    lufs=$(cut -f2 <<<"$measured") peak=$(cut -f3 <<<"$measured")
    short=$(awk -v t="$target" -v l="$lufs" -v p="$peak" -v c="$CEILING" \
      'BEGIN { s = (t - l) - (c - p); printf "%.2f", s > 0 ? s : 0 }')
    [[ $short == 0.00 ]] && break
    push=$(awk -v p="$push" -v s="$short" 'BEGIN { print p + s + 0.2 }')
  done
  gain=$(awk -v t="$target" -v l="$lufs" -v p="$peak" -v c="$CEILING" \
    'BEGIN { g = t - l; if (p + g > c) g = c - p; printf "%.2f", g }')
  write "$held" "$out/$name.wav" "$gain"
  rm -f "$held"
}

export target out here CEILING
export -f write level_one
printf '%s\n' "$@" | xargs -d '\n' -n 1 -P "$(nproc)" bash -c 'level_one "$1"' level
