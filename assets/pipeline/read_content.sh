#!/usr/bin/env bash
# Checks the content table and prints its rows, tab-separated, without the header, comments and
# blank lines: key, kind, word, then for each of the three things its word, picture and sound
# (word_<the word in lower case, _ between words>; "-" for an unused thing). A fault names the
# file and line and fails.
#
#   read_content.sh CONTENT_TSV
set -euo pipefail
if [[ $# -ne 1 || ! -r $1 ]]; then
  echo "usage: read_content.sh CONTENT_TSV (a readable file)" >&2
  exit 2
fi
exec awk -F '\t' -v file="$1" '
  function fail(why) { printf "%s:%d: %s\n", file, NR, why > "/dev/stderr"; failed = 1 }
  function sound(word,   s) { s = tolower(word); gsub(/[^a-z0-9]+/, "_", s); return "word_" s }
  { sub(/\r$/, "") }
  NR == 1 {
    if ($0 != "key\tkind\tword\tthing1\tpicture1\tthing2\tpicture2\tthing3\tpicture3")
      fail("the header must be key, kind, word, thing1, picture1, thing2, picture2, thing3, picture3, separated by tabs")
    next
  }
  /^[ \t]*$/ || /^#/ { next }
  NF != 9 { fail("expected 9 tab-separated fields, found " NF); next }
  $1 !~ /^[a-z0-9]+$/ { fail("key \"" $1 "\" must be lower-case letters and digits"); next }
  seen[$1]++ { fail("key \"" $1 "\" is used twice"); next }
  $2 !~ /^(letter|number|colour|shape)$/ { fail("kind \"" $2 "\" is not letter, number, colour or shape"); next }
  $2 == "letter" && $1 !~ /^[a-z]$/ { fail("a letter row needs a single letter as its key, not \"" $1 "\""); next }
  $3 == "" || $3 == "-" { fail("row \"" $1 "\" has no word"); next }
  {
    # Numbers show one thing (counted); the others three.
    wanted = $2 == "number" ? 1 : 3
    line = $1 "\t" $2 "\t" $3
    bad = 0
    for (k = 1; k <= 3; k++) {
      word = $(2 + 2 * k); picture = $(3 + 2 * k)
      if (k > wanted) {
        if (word != "-" || picture != "-") { fail("row \"" $1 "\": a " $2 " shows one thing; thing" k " must be -"); bad = 1 }
        line = line "\t-\t-\t-"
        continue
      }
      if (word == "-" || word == "") { fail("row \"" $1 "\" has no thing" k); bad = 1; continue }
      if (picture !~ /^[a-z0-9-]+$/) { fail("row \"" $1 "\": picture \"" picture "\" of \"" word "\" must be an icon name"); bad = 1; continue }
      # A letter'"'"'s things start with it; x has few such words a child knows, so its words hold it.
      if ($2 == "letter") {
        at = index(tolower(word), $1)
        if (at == 0 || ($1 != "x" && at != 1)) { fail("row \"" $1 "\": the word \"" word "\" does not start with " $1); bad = 1; continue }
      }
      line = line "\t" word "\t" picture "\t" sound(word)
    }
    if (!bad) print line
  }
  END { exit failed }
' "$1"
