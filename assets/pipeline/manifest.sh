#!/usr/bin/env bash
# Writes the sound manifest: one line per sound, its name and its length in milliseconds, which
# the headless host uses to know when a sound has ended. Every sound must be a 22050 Hz mono
# 16-bit WAV; any other fails the build with its name.
#
#   manifest.sh MANIFEST SOUND_DIR NAME|@LIST...
# @LIST reads names from the file LIST, one a line.
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: manifest.sh MANIFEST SOUND_DIR NAME..." >&2
  exit 2
fi
manifest=$1 sound_dir=$2
shift 2
names=()
for arg in "$@"; do
  if [[ $arg == @* ]]; then
    mapfile -t listed <"${arg#@}"
    names+=("${listed[@]}")
  else
    names+=("$arg")
  fi
done
temp="$manifest.tmp"
: >"$temp"
for name in "${names[@]}"; do
  file="$sound_dir/$name.wav"
  if [[ ! -f $file ]]; then
    echo "manifest: sound '$name' was not made ($file is missing)" >&2
    exit 1
  fi
  info=$(soxi "$file")
  rate=$(sed -n 's/^Sample Rate *: *//p' <<<"$info")
  channels=$(sed -n 's/^Channels *: *//p' <<<"$info")
  bits=$(sed -n 's/^Precision *: *\([0-9]*\)-bit/\1/p' <<<"$info")
  samples=$(sed -n 's/^Duration.*= *\([0-9]*\) samples.*/\1/p' <<<"$info")
  if [[ $rate != 22050 || $channels != 1 || $bits != 16 ]]; then
    echo "manifest: sound '$name' is $rate Hz, $channels channels, $bits-bit; want 22050 Hz mono 16-bit" >&2
    exit 1
  fi
  if [[ -z $samples || $samples -eq 0 ]]; then
    echo "manifest: sound '$name' is empty" >&2
    exit 1
  fi
  printf '%s\t%d\n' "$name" $(((samples * 1000 + 11025) / 22050)) >>"$temp"
done
mv "$temp" "$manifest"
