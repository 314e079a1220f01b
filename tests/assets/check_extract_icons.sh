#!/usr/bin/env bash
# Runs extract_icons on a tiny made-up icon set: a good icon keeps its own box, an alias is
# flipped, a recoloured icon has its colours replaced, a drawn picture is not written, and a
# missing, a broken and an empty icon, and a colour an icon does not use, each fail the run with
# their names.
#
#   check_extract_icons.sh EXTRACT_ICONS
set -uo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=0
problem() { echo "FAIL: $*"; problems=$((problems + 1)); }

cat >"$work/icons.json" <<'JSON'
{
  "prefix": "test", "width": 32, "height": 32,
  "icons": {
    "wide": { "body": "<rect width=\"32\" height=\"20\" fill=\"#f00\"/>", "height": 20 },
    "square": { "body": "<path fill=\"#0000ff\" d=\"M0 0h16v32H0z\"/>" },
    "broken": { "body": "<rect width=\"10\"" },
    "blank": { "body": "<g fill=\"none\"></g>" }
  },
  "aliases": { "square-flipped": { "parent": "square", "hFlip": true } }
}
JSON

printf '# good ones\nwide\n\nsquare-flipped  # an alias\nsquare-green: square 0000FF>00cc00\nhoneycomb: drawn\n' >"$work/good.txt"
if ! "$tool" "$work/icons.json" "$work/good.txt" "$work/out" 2>"$work/good.err"; then
  problem "good icons were refused: $(cat "$work/good.err")"
fi
grep -q 'width="32" height="20" viewBox="0 0 32 20"' "$work/out/wide.svg" 2>/dev/null \
  || problem "wide.svg does not keep the icon's own 32 x 20 box"
grep -q 'scale(-1 1)' "$work/out/square-flipped.svg" 2>/dev/null \
  || problem "square-flipped.svg is not flipped"
[[ -e "$work/out/square.svg" ]] && problem "square.svg was written though it is not listed"
grep -q 'fill="#00cc00"' "$work/out/square-green.svg" 2>/dev/null && ! grep -qi '0000ff' "$work/out/square-green.svg" \
  || problem "square-green.svg is not the square recoloured"
[[ -e "$work/out/honeycomb.svg" ]] && problem "a drawn picture was written"

printf 'wide\nnot-there\nbroken\nblank\nwide-blue: wide 0000ff>00cc00\n' >"$work/bad.txt"
if "$tool" "$work/icons.json" "$work/bad.txt" "$work/out2" 2>"$work/bad.err"; then
  problem "a list with missing and broken icons was accepted"
fi
grep -q "bad.txt:2: icon 'not-there' is not in the set" "$work/bad.err" \
  || problem "the missing icon is not named: $(cat "$work/bad.err")"
grep -q "icon 'broken' does not load" "$work/bad.err" \
  || problem "the broken icon is not named: $(cat "$work/bad.err")"
grep -q "icon 'blank' draws nothing" "$work/bad.err" \
  || problem "the empty icon is not named: $(cat "$work/bad.err")"
grep -q "bad.txt:5: icon 'wide' has no colour #0000ff to replace" "$work/bad.err" \
  || problem "the colour the icon lacks is not named: $(cat "$work/bad.err")"

echo '{ "icons": ' >"$work/truncated.json"
if "$tool" "$work/truncated.json" "$work/good.txt" "$work/out3" 2>"$work/json.err" \
    || ! grep -q "truncated.json is not valid JSON" "$work/json.err"; then
  problem "a broken icon set is not reported by name: $(cat "$work/json.err")"
fi

if ((problems)); then
  echo "$problems problem(s) in extract_icons"
  exit 1
fi
echo "extract_icons writes good icons and names bad ones"
