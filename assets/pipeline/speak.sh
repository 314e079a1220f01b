#!/usr/bin/env bash
# The voices the app can speak with, and how a line is said by them. A job list holds one line a
# line, name<TAB>text.
#
#   speak.sh voice                     prints the voice the app speaks with
#   speak.sh said JOBS                 prints the jobs with each text as it is to be said (below)
#   speak.sh phonemes VOICE JOBS       prints name<TAB>the phonemes VOICE says for the text
#   speak.sh wave VOICE JOBS OUT_DIR   synthesises each text as OUT_DIR/<name>.wav, at the
#                                      voice's own rate, mono
#
# VOICE is one of VOICES below; all speak a tenth slower than they would, for young listeners.
# Texts are said as given: `said` is the one step that respells them. It reads said_as.tsv
# beside this script (written<TAB>said): a whole word written so, case and all, is said as the
# other; a capital letter standing alone is a letter, and the table spells its name.
set -euo pipefail
readonly VOICES="festival-slt-hts flite-slt flite-rms"
# Chosen by the recogniser bench (bench/voices.sh): of the three, the one heard right most often,
# for single words, letters alone and letters in phrases alike.
readonly APP_VOICE=flite-rms
readonly STRETCH=1.1
here=$(dirname "$0")

usage() {
  echo "usage: speak.sh voice | said JOBS | phonemes VOICE JOBS | wave VOICE JOBS OUT_DIR (VOICE: $VOICES)" >&2
  exit 2
}

check_voice() {
  [[ " $VOICES " == *" $1 "* ]] || { echo "speak: no voice '$1' (have: $VOICES)" >&2; exit 2; }
}

said() {
  awk -F '\t' '
    FNR == NR { sub(/\r$/, ""); if (NR > 1 && $0 !~ /^(#|$)/) said_as[$1] = $2; next }
    {
      text = $2; out = ""
      # Words are runs of letters, digits, apostrophes and hyphens; the rest stays as it is.
      while (match(text, /[A-Za-z0-9'"'"'-]+/)) {
        word = substr(text, RSTART, RLENGTH)
        out = out substr(text, 1, RSTART - 1) (word in said_as ? said_as[word] : word)
        text = substr(text, RSTART + RLENGTH)
      }
      print $1 "\t" out text
    }' "$here/said_as.tsv" "$1"
}

# A scheme program for festival: the voice, slowed, and functions that say a text to a file or
# print its phonemes; then for each job a call of FUNCTION with the name and the text.
festival_program() {
  local function=$1 jobs=$2
  cat <<EOF
(voice_cmu_us_slt_arctic_hts)
(set! hts_engine_params (append hts_engine_params (list (list "-r" (/ 1 $STRETCH)))))
(define (wave name text) (utt.save.wave (SynthText text) name 'riff))
(define (phonemes name text)
  (format t "%s %l\n" name (mapcar item.name (utt.relation.items (SynthText text) 'Segment))))
EOF
  awk -F '\t' -v f="$function" '
    function quoted(s) { gsub(/\\/, "\\\\", s); gsub(/"/, "\\\"", s); return "\"" s "\"" }
    { print "(" f " " quoted($1) " " quoted($2) ")" }' "$jobs"
}

# festival_jobs FUNCTION JOBS PREFIX: runs the jobs in as many festival processes as there are
# cores (or jobs), each on its share of them; the output of each is PREFIX.part.<n>.out, in order.
festival_jobs() {
  local function=$1 jobs=$2 prefix=$3 parts i status=0 pids=()
  parts=$(($(wc -l <"$jobs") < $(nproc) ? $(wc -l <"$jobs") : $(nproc)))
  split -n "l/$parts" -d -a 3 "$jobs" "$prefix.part."
  for part in "$prefix".part.*; do
    festival_program "$function" "$part" >"$part.scm"
    festival -b "$part.scm" >"$part.out" 2>"$part.err" &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || status=1; done
  if [[ $status != 0 ]] || grep -qi 'error' "$prefix".part.*.err; then
    echo "speak: festival failed:" >&2
    cat "$prefix".part.*.err >&2
    return 1
  fi
}

flite_voice() { echo "${1#flite-}"; }

mode=${1:-}
case $mode in
  voice)
    [[ $# -eq 1 ]] || usage
    echo "$APP_VOICE"
    ;;
  said)
    [[ $# -eq 2 ]] || usage
    said "$2"
    ;;
  phonemes)
    [[ $# -eq 3 ]] || usage
    check_voice "$2"
    if [[ $2 == festival-* ]]; then
      work=$(mktemp -d)
      trap 'rm -rf "$work"' EXIT
      festival_jobs phonemes "$3" "$work/jobs"
      # festival prints a list as (a b c); the phonemes are wanted as a b c.
      cat "$work"/jobs.part.*.out | tr -d '()"' | sed 's/ /\t/'
    else
      while IFS=$'\t' read -r name text; do
        printf '%s\t%s\n' "$name" "$(flite -voice "$(flite_voice "$2")" -ps -t "$text" -o none | sed 's/ *$//')"
      done <"$3"
    fi
    ;;
  wave)
    [[ $# -eq 4 ]] || usage
    check_voice "$2"
    out=$4
    mkdir -p "$out"
    [[ -s $3 ]] || exit 0
    if [[ $2 == festival-* ]]; then
      work=$(mktemp -d)
      trap 'rm -rf "$work"' EXIT
      awk -F '\t' -v out="$out" '{ print out "/" $1 ".wav\t" $2 }' "$3" >"$work/jobs.tsv"
      festival_jobs wave "$work/jobs.tsv" "$work/jobs"
    else
      export FLITE_VOICE STRETCH OUT=$out
      FLITE_VOICE=$(flite_voice "$2")
      tr '\t' '\n' <"$3" | xargs -d '\n' -n 2 -P "$(nproc)" bash -c \
        'flite -voice "$FLITE_VOICE" --setf duration_stretch="$STRETCH" -t "$2" -o "$OUT/$1.wav"' flite
    fi
    while IFS=$'\t' read -r name text; do
      [[ -s $out/$name.wav ]] || { echo "speak: $2 made nothing of '$name' ($text)" >&2; exit 1; }
    done <"$3"
    ;;
  *) usage ;;
esac
