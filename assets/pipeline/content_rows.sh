#!/usr/bin/env bash
# Writes the content table as C++ initialisers, one row a line, for lessons/lesson_content.h:
#   {"a", ContentKind::Letter, "apple", "red-apple"},
# The table is checked by read_content.sh first; a fault stops the build with its file and line.
#
#   content_rows.sh CONTENT_TSV OUT_INC
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: content_rows.sh CONTENT_TSV OUT_INC" >&2
  exit 2
fi
here=$(dirname "$0")
rows=$("$here/read_content.sh" "$1")
mkdir -p "$(dirname "$2")"
awk -F '\t' '
  BEGIN { kind["letter"] = "Letter"; kind["number"] = "Number"; kind["colour"] = "Colour"; kind["shape"] = "Shape" }
  { printf "{\"%s\", ContentKind::%s, \"%s\", \"%s\"},\n", $1, kind[$2], $3, $4 }
' <<<"$rows" >"$2.tmp"
mv "$2.tmp" "$2"
