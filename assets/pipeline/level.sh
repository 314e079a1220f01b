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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Jobs are name<TAB>input<TAB>gain dB, run side by side.
# amplify JOBS: each input times its gain, as OUT_DIR/<name>.wav.
amplify() {
  [[ -s $1 ]] || return 0
  tr '\t' '\n' <"$1" | xargs -d '\n' -n 3 -P "$(nproc)" bash -c \
    'sox -R "$2" -r 22050 -c 1 -b 16 "$0/$1.wav" gain "$3"' "$out"
}
# limit JOBS: each input times its gain, its samples then held half a decibel under the ceiling
# (leaving room for the peaks between them), as WORK/<name>.held.wav.
limit() {
  local limit
  limit=$(awk -v c="$CEILING" 'BEGIN { print 10 ^ ((c - 0.5) / 20) }')
  tr '\t' '\n' <"$1" | xargs -d '\n' -n 3 -P "$(nproc)" bash -c \
    'ffmpeg -nostdin -loglevel error -y -i "$2" -af "volume=${3}dB,alimiter=limit='"$limit"':level=false:latency=true:attack=5:release=50" \
       -ar 22050 -ac 1 -c:a pcm_s16le -bitexact "$0/$1.held.wav"' "$work"
}

# The gain to the loudness, or to the ceiling where that is less: name<TAB>file<TAB>gain<TAB>short,
# short being what the ceiling leaves the sound under the loudness.
gains() {
  bash "$here/loudness.sh" "$@" | paste - <(printf '%s\n' "$@") |
    awk -F '\t' -v t="$target" -v c="$CEILING" '{
      g = t - $2; short = g - (c - $3)
      printf "%s\t%s\t%.2f\t%.2f\n", $1, $5, (short > 0 ? c - $3 : g), (short > 0 ? short : 0)
    }'
}

gains "$@" >"$work/measured.tsv"
awk -F '\t' '$4 == 0 { print $1 "\t" $2 "\t" $3 }' "$work/measured.tsv" >"$work/plain.tsv"
amplify "$work/plain.tsv"

# Limiting takes loudness away with the peaks, so the gain before the limiter goes up by what the
# last try fell short, for up to four rounds; the gain after it brings the sound to the loudness.
awk -F '\t' '$4 > 0 { print $1 "\t" $2 "\t" $3 + $4 }' "$work/measured.tsv" >"$work/pending.tsv"
: >"$work/held.tsv"
for round in 1 2 3 4; do
  [[ -s $work/pending.tsv ]] || break
  limit "$work/pending.tsv"
  mapfile -t held < <(cut -f1 "$work/pending.tsv" | sed "s|^|$work/|; s|\$|.held.wav|")
  gains "${held[@]}" >"$work/tried.tsv"
  # A sound still short goes round again with its gain raised by the shortfall and a little more.
  awk -F '\t' -v round="$round" -v again="$work/again.tsv" '
    FNR == NR { gain[$1] = $3; input[$1] = $2; next }
    { name = $1; sub(/\.held$/, "", name) }
    $4 > 0 && round < 4 { print name "\t" input[name] "\t" (gain[name] + $4 + 0.2) > again; next }
    { print name "\t" $2 "\t" $3 }
  ' "$work/pending.tsv" "$work/tried.tsv" >>"$work/held.tsv"
  touch "$work/again.tsv"
  mv "$work/again.tsv" "$work/pending.tsv"
done
amplify "$work/held.tsv"
