#!/usr/bin/env bash
# Checks the content table and prints its rows, tab-separated, without the header, comments and
# blank lines: key, kind, word, picture, narration. A fault names the file and line and fails.
#
#   read_content.sh CONTENT_TSV
set -euo pipefail
if [[ $# -ne 1 || ! -r $1 ]]; then
  echo "usage: read_content.sh CONTENT_TSV (a readable file)" >&2
  exit 2
fi
exec awk -F '\t' -v file="$1" '
  function fail(why) { printf "%s:%d: %s\n", file, NR, why > "/dev/stderr"; failed = 1 }
  { sub(/\r$/, "") }
  NR == 1 {
    if ($0 != "key\tkind\tword\tpicture\tnarration")
      fail("the header must be key, kind, word, picture, narration, separated by tabs")
    next
  }
  /^[ \t]*$/ || /^#/ { next }
  NF != 5 { fail("expected 5 tab-separated fields, found " NF); next }
  $1 !~ /^[a-z0-9]+$/ { fail("key \"" $1 "\" must be lower-case letters and digits"); next }
  seen[$1]++ { fail("key \"" $1 "\" is used twice"); next }
  $2 !~ /^(letter|number|colour|shape)$/ { fail("kind \"" $2 "\" is not letter, number, colour or shape"); next }
  $2 == "letter" && $1 !~ /^[a-z]$/ { fail("a letter row needs a single letter as its key, not \"" $1 "\""); next }
  $2 == "letter" && tolower(substr($3, 1, 1)) != $1 { fail("the word \"" $3 "\" does not start with " $1); next }
  $3 == "" { fail("the word is empty"); next }
  $4 !~ /^([a-z0-9-]+|-)$/ { fail("picture \"" $4 "\" must be an icon name or -"); next }
  $5 == "" { fail("the narration is empty"); next }
  { print }
  END { exit failed }
' "$1"
