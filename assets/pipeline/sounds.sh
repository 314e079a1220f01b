#!/usr/bin/env bash
# Synthesises the feedback sounds and the menu tune with sox: no recordings.
#
#   sounds.sh SOUND_DIR
#
# Writes tru, fals, win, stara1, good1, wronig1, menu_tune and the colouring page's paint_pen,
# paint_undo and paint_clear as SOUND_DIR/<name>.wav, 22050 Hz
# mono 16-bit. Notes are made one partial at a time (a waveform with an attack and a decay),
# placed in time with padding and mixed; each sound is then set to its loudness by level.sh: the
# feedback sounds at the voice's, the tune well under it.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: sounds.sh SOUND_DIR" >&2
  exit 2
fi
sound_dir=$1
mkdir -p "$sound_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readonly RATE=22050
# Parts are kept in floating point until the final mix so quiet partials lose nothing.
readonly PART=(-r "$RATE" -c 1 -e floating-point -b 32)

# Frequency in Hz of a MIDI note number (60 is middle C), optionally times a partial ratio.
hz() { awk -v n="$1" -v r="${2:-1}" 'BEGIN { printf "%.3f", r * 440 * 2 ^ ((n - 69) / 12) }'; }

# part FILE WAVE FREQ START LENGTH ATTACK GAIN_DB [DECAY]
# One tone: rises over ATTACK seconds, then decays to silence by LENGTH (a logarithmic fade, or a
# quarter-sine one when DECAY is q), starting START seconds into the sound.
part() {
  local file=$1 wave=$2 freq=$3 start=$4 length=$5 attack=$6 gain=$7 decay=${8:-l}
  local fade_out
  fade_out=$(awk -v l="$length" -v a="$attack" 'BEGIN { printf "%.4f", l - a }')
  local place=()
  [[ $start != 0 ]] && place=(pad "$start")
  sox -n "${PART[@]}" "$file" synth "$length" "$wave" "$freq" \
    fade "$decay" "$attack" "$length" "$fade_out" gain "$gain" "${place[@]}"
}

# level KIND FILE: FILE (NAME.out.wav) set to the loudness of KIND as SOUND_DIR/NAME.wav.
level() {
  local kind=$1 file=$2 name
  name=$(basename "$2" .out.wav)
  mkdir -p "$work/levelled_$name"
  bash "$(dirname "$0")/level.sh" "$kind" "$work/levelled_$name" "$file"
  mv "$work/levelled_$name/$name.out.wav" "$sound_dir/$name.wav"
}

# floor FILE LENGTH: silence that makes a mix at least LENGTH seconds long.
floor() { sox -n "${PART[@]}" "$1" trim 0 "$2"; }

# bell PREFIX MIDI START LENGTH GAIN_DB: a struck-bell note, its fundamental with two overtones.
bell() {
  local prefix=$1 note=$2 start=$3 length=$4 gain=$5
  part "$prefix.1.wav" sine "$(hz "$note")" "$start" "$length" 0.003 "$gain"
  part "$prefix.2.wav" sine "$(hz "$note" 2)" "$start" "$(awk -v l="$length" 'BEGIN{print l*0.6}')" \
    0.002 "$((gain - 9))"
  part "$prefix.3.wav" sine "$(hz "$note" 3.01)" "$start" "$(awk -v l="$length" 'BEGIN{print l*0.35}')" \
    0.002 "$((gain - 17))"
}

# finish NAME LENGTH [EFFECT...]: mixes NAME's parts, applies the effects, cuts to LENGTH seconds
# with a short fade-out so nothing ends on a click, and sets it to the loudness of an effect.
finish() {
  local name=$1 length=$2
  shift 2
  # A little past the length, so that the cut below never falls short by a rounded sample.
  floor "$work/$name.floor.wav" "$(awk -v l="$length" 'BEGIN { print l + 0.05 }')"
  local parts=("$work/$name".*.wav)
  sox -m "${parts[@]}" "${PART[@]}" "$work/mix_$name.wav" trim 0 "$length" "$@"
  sox "$work/mix_$name.wav" "${PART[@]}" "$work/$name.out.wav" fade q 0.002 "$length" 0.04 norm -3
  level effect "$work/$name.out.wav"
}

# A bright rising two-note chime for a right answer.
make_tru() {
  local p="$work/tru"
  bell "$p.a" 84 0 0.32 0
  bell "$p.b" 91 0.11 0.39 0
  finish tru 0.5 reverb 20 50 30
}

# A soft card-flip: a short swish of filtered noise with a light tick at its start.
make_fals() {
  local p="$work/fals"
  sox -n "${PART[@]}" "$p.swish.wav" synth 0.15 pinknoise \
    highpass 1200 lowpass 5000 fade h 0.04 0.15 0.11 gain -4
  part "$p.tick.wav" sine 2400 0 0.012 0.001 -8
  finish fals 0.15
}

# A happy fanfare: a rising arpeggio, then the full chord held, with a sparkle on top.
make_win() {
  local p="$work/win" i=0 note
  for note in 72 76 79 84; do
    local at
    at=$(awk -v i="$i" 'BEGIN { print i * 0.11 }')
    part "$p.arp$i.wav" triangle "$(hz "$note")" "$at" 0.28 0.006 -2
    part "$p.arp$i.oct.wav" sine "$(hz "$note" 2)" "$at" 0.2 0.004 -12
    i=$((i + 1))
  done
  for note in 72 76 79 84; do
    part "$p.chord$note.wav" triangle "$(hz "$note")" 0.46 1.0 0.01 -5
  done
  part "$p.bass.wav" sine "$(hz 48)" 0.46 1.0 0.01 -3
  bell "$p.spark1" 96 0.5 0.4 -10
  bell "$p.spark2" 100 0.58 0.4 -12
  bell "$p.spark3" 103 0.66 0.5 -14
  finish win 1.5 reverb 25 50 40
}

# A sparkly twinkle: quick high bell notes up and down the chord.
make_stara1() {
  local p="$work/stara1" i=0 note gain=0
  for note in 96 100 103 108 103 108; do
    bell "$p.n$i" "$note" "$(awk -v i="$i" 'BEGIN { print i * 0.06 }')" 0.35 "$gain"
    i=$((i + 1))
    gain=$((gain - 2))
  done
  finish stara1 0.8 reverb 40 40 50
}

# A cheerful ding-ding: the same bell struck twice.
make_good1() {
  local p="$work/good1"
  bell "$p.a" 88 0 0.4 0
  bell "$p.b" 88 0.17 0.45 0
  finish good1 0.65 reverb 15 50 30
}

# A gentle low boop-boop for a wrong answer: two soft falling sine tones, not a buzzer.
make_wronig1() {
  local p="$work/wronig1"
  part "$p.a.wav" sine "330-300" 0 0.17 0.02 0 q
  part "$p.a2.wav" sine "660-600" 0 0.17 0.02 -14 q
  part "$p.b.wav" sine "262-235" 0.22 0.24 0.02 0 q
  part "$p.b2.wav" sine "524-470" 0.22 0.24 0.02 -14 q
  finish wronig1 0.5 lowpass 1800
}

# The menu tune: four bars at 120 beats a minute (8 s) of plucked melody over a soft sine bass.
# The reverb tail that runs past the end is folded back onto the start, so the tune loops with
# no gap and no click.
make_menu_tune() {
  local p="$work/menu_tune" beat length note at i=0
  # Beat number and MIDI note of each melody note; 0.5 s a beat.
  local melody=(0:72 1:76 2:79 3:76  4:77 5:81 6:79  8:76 9:79 10:74 11:77  12:76 13:74 14:72)
  for item in "${melody[@]}"; do
    beat=${item%%:*} note=${item##*:}
    at=$(awk -v b="$beat" 'BEGIN { print b * 0.5 }')
    length=0.9
    [[ $beat == 6 ]] && length=1.4
    local place=()
    [[ $at != 0 ]] && place=(pad "$at")
    sox -n "${PART[@]}" "$p.m$i.wav" synth "$length" pluck "$(hz "$note")" \
      fade q 0.004 "$length" 0.3 gain -3 "${place[@]}"
    part "$p.m$i.soft.wav" sine "$(hz "$note")" "$at" "$length" 0.02 -12
    i=$((i + 1))
  done
  local bass=(0:48 2:48 4:53 6:53 8:48 10:43 12:48 14:48)
  for item in "${bass[@]}"; do
    beat=${item%%:*} note=${item##*:}
    at=$(awk -v b="$beat" 'BEGIN { print b * 0.5 }')
    part "$p.b$i.wav" sine "$(hz "$note")" "$at" 0.95 0.03 -6 q
    part "$p.b$i.up.wav" sine "$(hz "$note" 2)" "$at" 0.6 0.03 -18 q
    i=$((i + 1))
  done
  floor "$p.floor.wav" 10
  local parts=("$p".*.wav)
  sox -m "${parts[@]}" "${PART[@]}" "$work/menu_all.wav" trim 0 10 lowpass 3500 reverb 30 50 50
  sox "$work/menu_all.wav" "$work/menu_body.wav" trim 0 8
  sox "$work/menu_all.wav" "$work/menu_tail.wav" trim 8 2
  # Both halves at full volume: a plain -m would halve each.
  sox -m -v 1 "$work/menu_body.wav" -v 1 "$work/menu_tail.wav" "$work/menu_loop.wav"
  sox "$work/menu_loop.wav" "${PART[@]}" "$work/menu_tune.out.wav" trim 0 8 norm -3
  level music "$work/menu_tune.out.wav"
}

# Colouring page feedback. A pen is picked up: a light, round pop.
make_paint_pen() {
  local p="$work/paint_pen"
  part "$p.pop.wav" sine "520-880" 0 0.09 0.004 0 q
  bell "$p.ting" 91 0.05 0.22 -8
  finish paint_pen 0.3
}

# A stroke is taken back: a quick falling slide, like a rewind.
make_paint_undo() {
  local p="$work/paint_undo"
  part "$p.slide.wav" triangle "988-494" 0 0.2 0.01 0 q
  part "$p.tail.wav" sine "494-440" 0.18 0.12 0.01 -6 q
  finish paint_undo 0.35 lowpass 3000
}

# The page is wiped clean: a soft swish, then a sparkle.
make_paint_clear() {
  local p="$work/paint_clear"
  sox -n "${PART[@]}" "$p.swish.wav" synth 0.35 pinknoise \
    highpass 800 lowpass 4500 fade q 0.12 0.35 0.2 gain -6
  bell "$p.sp1" 96 0.22 0.3 -6
  bell "$p.sp2" 103 0.3 0.35 -8
  finish paint_clear 0.7 reverb 30 50 40
}

pids=()
names=(tru fals win stara1 good1 wronig1 menu_tune paint_pen paint_undo paint_clear)
for name in "${names[@]}"; do
  "make_$name" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "sounds: could not make ${names[$i]}" >&2
    failed=1
  fi
done
exit "$failed"
