#!/usr/bin/env bash
# How well each voice says the app's own words, judged by an offline recogniser: every single
# word the app says (a name, a thing's word, a letter alone) and every line in which a letter
# stands in a phrase ("Where is the letter X?") is synthesised by each voice as the pipeline would
# (respelled, a tenth slower), trimmed, padded with 0.3 s of silence, at 16 kHz mono, and given to
# pocketsphinx constrained to a grammar of the app's vocabulary: one word (or thing, "ice cream")
# an utterance for the single words, and the app's phrases with any letter in the letter's place
# for the phrases. Prints per voice the share heard as themselves, and what was heard wrong.
#
#   voices.sh CONTENT_TSV VOICES_TSV WORK_DIR [VOICE...]
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: voices.sh CONTENT_TSV VOICES_TSV WORK_DIR [VOICE...]" >&2
  exit 2
fi
content=$1 voices=$2 work=$3
shift 3
pipeline="$(dirname "$0")/../assets/pipeline"
candidates=("$@")
[[ ${#candidates[@]} -gt 0 ]] || candidates=(flite-slt flite-rms festival-slt-hts)
model=/usr/share/pocketsphinx/model/en-us
rm -rf "$work"
mkdir -p "$work"

# What each line is: a letter alone (its name line), a word, or a phrase with a letter standing in
# it; other lines (praise, questions with no letter) are not judged. The expected words are the
# written text in lower case, without punctuation, a hyphen read as a space.
bash "$pipeline/voice_lines.sh" "$content" "$voices" >"$work/lines.tsv"
awk -F '\t' '
  function words(s) { s = tolower(s); gsub(/-/, " ", s); gsub(/[^a-z0-9<> '"'"']/, " ", s); gsub(/ +/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s); return s }
  # The text with its one capital letter standing alone made the slot <letter>, or "" if none.
  function slotted(s,   n, out) {
    n = 0; out = ""
    while (match(s, /[A-Za-z'"'"']+/)) {
      w = substr(s, RSTART, RLENGTH)
      if (w ~ /^[A-Z]$/) { n++; w = "<letter>" }
      out = out substr(s, 1, RSTART - 1) w; s = substr(s, RSTART + RLENGTH)
    }
    return n == 1 ? out s : ""
  }
  $1 ~ /^(name|word)_/ { print $1 "\t" ($2 ~ /^[A-Z]$/ ? "letter" : "word") "\t" words($2); next }
  slotted($2) != "" { print $1 "\tphrase\t" words($2) "\t" words(slotted($2)) }
' "$work/lines.tsv" >"$work/judged.tsv"

# The grammars: a word (or thing) an utterance, a letter an utterance, and each phrase with its
# letter made a slot.
awk -F '\t' -v work="$work" '
  $2 == "word" && !seen[$3]++ { entries = entries (entries == "" ? "" : " | ") $3 }
  $2 == "letter" { letters = letters (letters == "" ? "" : " | ") $3 }
  $2 == "phrase" && !done[$4]++ { templates = templates (templates == "" ? "" : " | ") $4 }
  END {
    print "#JSGF V1.0;\ngrammar words;\npublic <entry> = " entries ";" > (work "/word.gram")
    print "#JSGF V1.0;\ngrammar letters;\npublic <letter> = " letters ";" > (work "/letter.gram")
    print "#JSGF V1.0;\ngrammar phrases;\n<letter> = " letters ";\npublic <phrase> = " templates ";" > (work "/phrase.gram")
  }
' "$work/judged.tsv"

# The dictionary: the recogniser's own pronunciations of every word in the grammar, and for a
# letter its name only (the dictionary's "a" is also the article).
cut -f3 "$work/judged.tsv" | tr ' ' '\n' | grep -E '^[a-z0-9'"'"']+$' | sort -u >"$work/vocabulary.txt"
awk '
  FNR == NR { want[$1] = 1; next }
  {
    word = $1; sub(/\(.*\)$/, "", word)
    if (length(word) == 1 && word ~ /[a-z]/) next
    if (word in want) { found[word] = 1; print }
  }
  END {
    split("EY B_IY S_IY D_IY IY EH_F JH_IY EY_CH AY JH_EY K_EY EH_L EH_M EH_N OW P_IY K_Y_UW AA_R EH_S T_IY Y_UW V_IY D_AH_B_AH_L_Y_UW EH_K_S W_AY Z_IY", name, " ")
    for (i = 1; i <= 26; i++) {
      letter = sprintf("%c", 96 + i); phones = name[i]; gsub(/_/, " ", phones)
      if (letter in want) { found[letter] = 1; print letter " " phones }
    }
    for (w in want) if (!(w in found)) { print "voices: the recogniser has no word \"" w "\"" > "/dev/stderr"; missing = 1 }
    exit missing
  }
' "$work/vocabulary.txt" "$model/cmudict-en-us.dict" >"$work/vocabulary.dict"

for voice in "${candidates[@]}"; do
  dir="$work/$voice"
  mkdir -p "$dir/raw" "$dir/heard"
  cut -f1,2 "$work/lines.tsv" | awk -F '\t' 'FNR == NR { judged[$1] = 1; next } $1 in judged' "$work/judged.tsv" - \
    >"$dir/jobs.tsv"
  bash "$pipeline/speak.sh" said "$dir/jobs.tsv" >"$dir/said.tsv"
  bash "$pipeline/speak.sh" wave "$voice" "$dir/said.tsv" "$dir/raw"
  for kind in word letter phrase; do : >"$dir/$kind.ctl"; done
  while IFS=$'\t' read -r name kind _; do
    sox -R "$dir/raw/$name.wav" -r 16000 -c 1 -b 16 "$dir/heard/$name.wav" \
      norm -3 silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse pad 0.3 0.3
    echo "$name" >>"$dir/$kind.ctl"
  done <"$work/judged.tsv"
  for kind in word letter phrase; do
    pocketsphinx_batch -hmm "$model/en-us" -dict "$work/vocabulary.dict" -jsgf "$work/$kind.gram" \
      -ctl "$dir/$kind.ctl" -cepdir "$dir/heard" -cepext .wav -adcin yes -adchdr 44 \
      -samprate 16000 -cmn batch -hyp "$dir/$kind.hyp" >"$dir/$kind.log" 2>&1 ||
      { echo "voices: pocketsphinx failed on $voice (see $dir/$kind.log)" >&2; exit 1; }
  done
  # A hypothesis line is "the words heard (name score)".
  cat "$dir"/{word,letter,phrase}.hyp |
    sed -E 's/^(.*) \(([^ ]+) [-0-9]+\)$/\2\t\1/' | sed -E 's/\t +/\t/; s/ +$//' >"$dir/heard.tsv"
  awk -F '\t' -v voice="$voice" '
    FNR == NR { heard[$1] = $2; next }
    {
      name = $1; kind = $2; want = $3; got = heard[name]
      if (kind == "phrase") {
        # Judged on the letter: the slot in the phrase heard.
        n = split(want, w, " "); m = split(got, g, " "); right = (n == m)
        for (i = 1; i <= n && right; i++) if (w[i] != g[i]) right = 0
      } else right = (got == want)
      total[kind]++
      if (right) ok[kind]++
      else wrong[kind] = wrong[kind] (wrong[kind] == "" ? "" : ", ") want " as " (got == "" ? "nothing" : "\"" got "\"")
      if (kind == "phrase") {
        # Phrases also by the family of lines they belong to (quiz_letter_x: quiz_letter).
        family = name; sub(/_[^_]*$/, "", family)
        if (!(family in family_total)) families[++nfamilies] = family
        family_total[family]++; if (right) family_ok[family]++
      }
    }
    END {
      printf "%s\n", voice
      split("word letter phrase", kinds, " ")
      split("single words|letters alone|letters in phrases", titles, "|")
      for (k = 1; k <= 3; k++) {
        kind = kinds[k]
        if (!total[kind]) continue
        printf "  %-18s %3d of %3d heard as themselves (%.0f%%)\n", titles[k], ok[kind], total[kind], 100 * ok[kind] / total[kind]
      }
      for (f = 1; f <= nfamilies; f++)
        printf "%s%s %d of %d", (f == 1 ? "  phrases by line:   " : ", "), families[f], family_ok[families[f]], family_total[families[f]]
      if (nfamilies) print ""
      for (k = 1; k <= 3; k++) if (wrong[kinds[k]] != "") printf "  %s heard wrong: %s\n", titles[k], wrong[kinds[k]]
    }
  ' "$dir/heard.tsv" "$work/judged.tsv" | tee "$dir/figures.txt"
done
