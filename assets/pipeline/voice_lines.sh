#!/usr/bin/env bash
# Prints every voice line the app plays, as written, one a line: name<TAB>text. For each row of
# the content table the name of the letter, number, colour or shape (name_<key>) and the word of
# each of its things (word_<word>, once however many rows show it), then the lines of the voice
# table (introductions, hints, praise and the quizzes' questions). A fault names the file and line.
#
#   voice_lines.sh CONTENT_TSV VOICES_TSV
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: voice_lines.sh CONTENT_TSV VOICES_TSV" >&2
  exit 2
fi
content=$1 voices=$2
rows=$("$(dirname "$0")/read_content.sh" "$content")
lines=$(
  awk -F '\t' '
    {
      print "name_" $1 "\t" $3
      for (k = 0; k < 3; k++) {
        thing = $(4 + 3 * k); sound = $(6 + 3 * k)
        if (sound != "-" && !made[sound]++) print sound "\t" thing
      }
    }' <<<"$rows"
  awk -F '\t' -v file="$voices" '
    { sub(/\r$/, "") }
    NR == 1 {
      if ($0 != "name\ttext") { printf "%s:1: the header must be '"'"'name<TAB>text'"'"'\n", file > "/dev/stderr"; exit 1 }
      next
    }
    /^[ \t]*$/ || /^#/ { next }
    NF != 2 || $1 !~ /^[a-z0-9_]+$/ || $2 == "" {
      printf "%s:%d: expected '"'"'name<TAB>text'"'"' with a name of a-z, 0-9 and _\n", file, NR > "/dev/stderr"
      exit 1
    }
    { print }' "$voices"
)
duplicates=$(cut -f1 <<<"$lines" | sort | uniq -d)
if [[ -n $duplicates ]]; then
  echo "voice: these sound names are made twice: $duplicates" >&2
  exit 1
fi
printf '%s\n' "$lines"
