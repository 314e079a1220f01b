#!/usr/bin/env bash
# Writes the voice table's lines as C++ initialisers, one a line, so that a screen can show the
# words it says: {"quiz_win", "Hooray! You did it!"},
#
#   voice_texts.sh VOICES_TSV OUT_INC
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: voice_texts.sh VOICES_TSV OUT_INC" >&2
  exit 2
fi
mkdir -p "$(dirname "$2")"
awk -F '\t' '
  { sub(/\r$/, "") }
  NR == 1 || /^[ \t]*$/ || /^#/ { next }
  $2 ~ /["\\]/ { printf "%s:%d: a voice line may not hold \" or \\\n", FILENAME, NR > "/dev/stderr"; failed = 1; next }
  { printf "{\"%s\", \"%s\"},\n", $1, $2 }
  END { exit failed }
' "$1" >"$2.tmp"
mv "$2.tmp" "$2"
