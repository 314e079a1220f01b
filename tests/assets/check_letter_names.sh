#!/usr/bin/env bash
# Checks that every voice line in which a capital letter stands alone ("A is for apple", "Where
# is the letter X?", the name of A itself) says the letter's name there, by the phonemes that the
# app's own voice makes of the line as the pipeline says it (respelled). A line that starts with
# the letter must start with its name; in any other, the name must be said more often than in the
# line without the letter, so that a name heard elsewhere in it ("hooray" ends as A's name does)
# does not stand in for it. Prints every such line's phonemes.
#
#   check_letter_names.sh PIPELINE_DIR CONTENT_TSV VOICES_TSV
set -uo pipefail
pipeline=$1 content=$2 voices=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$pipeline/voice_lines.sh" "$content" "$voices" >"$work/lines.tsv" || exit 1
voice=$(bash "$pipeline/speak.sh" voice) || exit 1

# For each line with one capital letter standing alone: the letter, whether it comes first, the
# line, and the line with the letter taken out.
awk -F '\t' -v jobs="$work/jobs.tsv" '
  {
    text = $2; rest = ""; letter = ""; first = 1; n = 0
    while (match(text, /[A-Za-z'"'"']+/)) {
      word = substr(text, RSTART, RLENGTH)
      if (word ~ /^[A-Z]$/) { n++; letter = word; if (rest ~ /[A-Za-z]/) first = 0; rest = rest substr(text, 1, RSTART - 1) }
      else rest = rest substr(text, 1, RSTART + RLENGTH - 1)
      text = substr(text, RSTART + RLENGTH)
    }
    if (n != 1) next
    print $1 "\t" letter "\t" first "\t" $2
    print $1 ".with\t" $2 > jobs
    if (!first) print $1 ".without\t" rest text > jobs
  }' "$work/lines.tsv" >"$work/letters.tsv"
if [[ ! -s $work/letters.tsv ]]; then
  echo "FAIL: no voice line has a letter standing alone; the tables are not what this checks"
  exit 1
fi
bash "$pipeline/speak.sh" said "$work/jobs.tsv" >"$work/said.tsv" || exit 1
bash "$pipeline/speak.sh" phonemes "$voice" "$work/said.tsv" >"$work/phonemes.tsv" || exit 1

echo "phonemes of the lines with a letter standing alone, as $voice says them:"
awk -F '\t' '
  BEGIN {
    # Each letter'"'"'s name in the synthesisers'"'"' phonemes (either way of saying a weak vowel).
    split("ey|b iy|s iy|d iy|iy|eh f|jh iy|ey ch|ay|jh ey|k ey|eh l|eh m|eh n|ow|p iy|k y uw|aa r|eh s|t iy|y uw|v iy|d ah b ax l y uw/d ah b ah l y uw|eh k s|w ay|z iy", names, "|")
    for (i = 1; i <= 26; i++) name_of[sprintf("%c", 64 + i)] = names[i]
  }
  # said_at(P, I, NAMES): whether any of the names (/-separated) is said from the phoneme P[I].
  function said_at(p, i, names,   alt, na, a, w, nw, j, found) {
    na = split(names, alt, "/")
    for (a = 1; a <= na; a++) {
      nw = split(alt[a], w, " "); found = 1
      for (j = 1; j <= nw && found; j++) if (p[i + j - 1] != w[j]) found = 0
      if (found) return 1
    }
    return 0
  }
  # count(PHONES, NAMES): how many times one of the names is said in PHONES.
  function count(phones, names,   p, np, i, total) {
    np = split(phones, p, " "); total = 0
    for (i = 1; i <= np; i++) total += said_at(p, i, names)
    return total
  }
  # first_said(PHONES, NAMES): whether PHONES, past any pause, begin with one of the names.
  function first_said(phones, names,   p, np, i) {
    np = split(phones, p, " ")
    for (i = 1; i <= np && p[i] == "pau"; i++) ;
    return said_at(p, i, names)
  }
  FILENAME == ARGV[1] { said[$1] = $2; next }
  FILENAME == ARGV[2] { phonemes[$1] = $2; next }
  {
    name = $1; letter = $2; first = $3; with = phonemes[name ".with"]
    printf "  %-16s %-34s %s\n", name, said[name ".with"], with
    if (with == "") { printf "FAIL: %s (%s): the voice made no phonemes of it\n", name, $4; bad++; next }
    if (first) ok = first_said(with, name_of[letter])
    else ok = count(with, name_of[letter]) > count(phonemes[name ".without"], name_of[letter])
    if (!ok) {
      printf "FAIL: %s: \"%s\" is said \"%s\" (%s), which does not say %s as \"%s\" where it stands\n",
        name, $4, said[name ".with"], with, letter, name_of[letter]
      bad++
    }
    lines++
  }
  END {
    if (bad) { printf "%d of %d lines do not say their letter'"'"'s name\n", bad, lines; exit 1 }
    printf "all %d lines say their letter'"'"'s name where it stands\n", lines
  }' "$work/said.tsv" "$work/phonemes.tsv" "$work/letters.tsv"
