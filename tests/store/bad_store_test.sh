#!/usr/bin/env bash
# The app on a store it cannot use as it stands: the child plays on and earns a sticker each
# time, a single diagnostic line says what happened to the file, and the file is moved aside
# untouched (not a store, corrupt, cut short, of a newer version, another program's database) or
# left alone (read-only, a full disk).
#
#   bad_store_test.sh SPROUT SCRATCH_SCRIPT
set -uo pipefail
sprout=${1:?usage: bad_store_test.sh SPROUT SCRATCH_SCRIPT}
strokes=${2:?usage: bad_store_test.sh SPROUT SCRATCH_SCRIPT}
command -v sqlite3 >/dev/null || { echo "bad_store_test: sqlite3 is not installed" >&2; exit 77; }
# Nothing here writes more than a few megabytes: a runaway write stops at 64 MB.
ulimit -f 65536
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failed=0

# N reveals of the letter a's write screen, then the progress.
storm() {
  for _ in $(seq "$1"); do
    echo "jump 6 3"
    grep -E '^(jump|tick [0-9]$|press|move|release)' "$strokes"
  done
  echo progress
}
storm 1 >"$work/one.script"
storm 40 >"$work/forty.script"

# run DIR SCRIPT [PREFIX...]: the app on DIR's store; its output in $out, its diagnostics in $err.
run() {
  local dir=$1 script=$2
  shift 2
  "$@" "$sprout" --headless --data-dir "$dir" --script "$script" >"$work/out" 2>"$work/err"
  status=$?
}

# A store with some records in it, its log folded back in; the test ends when it cannot be made.
made() {
  mkdir -p "$1"
  "$sprout" --headless --data-dir "$1" --script "$work/forty.script" >/dev/null 2>&1
  if [ "$(sqlite3 "$1/progress.db" "SELECT count(*) FROM attempts" 2>&1)" != 40 ]; then
    echo "bad_store_test: $case: the app made no store of 40 records to spoil" >&2
    exit 1
  fi
}

fail() {
  echo "bad_store_test: $case: $*" >&2
  failed=1
}

# expect PATTERN: the app ended well, the child's sticker shows, and one diagnostic line says it.
expect() {
  [ "$status" -eq 0 ] || fail "the app ended with $status"
  grep -q '^progress {"activity":"write","attempts":[1-9][0-9]*,"firstTries":0,"item":"a"}$' "$work/out" ||
    fail "the sticker earned does not show"
  local lines
  lines=$(grep -c '^sprout: ' "$work/err")
  [ "$lines" -eq 1 ] || fail "$lines diagnostic lines: $(cat "$work/err")"
  grep -qE "$1" "$work/err" || fail "the diagnostic does not match '$1': $(cat "$work/err")"
  grep -qvE '^sprout: ' "$work/err" && fail "other output on the diagnostic channel: $(cat "$work/err")"
  echo "ok: $case: $(cat "$work/err")"
}

# moved_aside DIR ORIGINAL KIND: the file was moved aside byte for byte, and a fresh store
# in its place holds this run's record.
moved_aside() {
  local dir=$1 original=$2 kind=$3 aside
  aside=$(ls "$dir"/progress.db."$kind"-* 2>/dev/null | grep -v -- '-wal$' | head -n 1)
  [ -n "$aside" ] || { fail "no progress.db.$kind-* beside the store"; return; }
  cmp -s "$aside" "$original" || fail "$aside is not the file as it was"
  [ "$(sqlite3 "$dir/progress.db" "SELECT count(*) FROM attempts")" = 1 ] || fail "the fresh store lacks the record"
}

case=not_a_store
dir="$work/$case"
mkdir -p "$dir"
head -c 8192 /dev/urandom >"$dir/progress.db"
cp "$dir/progress.db" "$work/$case.orig"
run "$dir" "$work/one.script"
expect 'unreadable \(file is not a database\): moved aside to .*progress\.db\.broken-[0-9]{8}T[0-9]{6}Z, starting a fresh store'
moved_aside "$dir" "$work/$case.orig" broken

case=corrupt
dir="$work/$case"
made "$dir"
# Every page after the first, the schema's, overwritten.
pages=$(( $(stat -c %s "$dir/progress.db") / 4096 - 1 ))
yes 'these bytes are no page of a b-tree' | dd of="$dir/progress.db" bs=4096 seek=1 count="$pages" iflag=fullblock \
  conv=notrunc status=none
cp "$dir/progress.db" "$work/$case.orig"
run "$dir" "$work/one.script"
expect 'unreadable \(.*\): moved aside to .*progress\.db\.broken-'
moved_aside "$dir" "$work/$case.orig" broken

case=truncated
dir="$work/$case"
made "$dir"
truncate -s 9000 "$dir/progress.db"
cp "$dir/progress.db" "$work/$case.orig"
run "$dir" "$work/one.script"
expect 'unreadable \(.*\): moved aside to .*progress\.db\.broken-'
moved_aside "$dir" "$work/$case.orig" broken

case=newer
dir="$work/$case"
made "$dir"
sqlite3 "$dir/progress.db" "UPDATE schema_version SET version = 2"
cp "$dir/progress.db" "$work/$case.orig"
run "$dir" "$work/one.script"
expect 'unreadable \(its schema version 2 is newer than this app.s 1\): moved aside to .*progress\.db\.newer-'
moved_aside "$dir" "$work/$case.orig" newer

case=another_programs
dir="$work/$case"
mkdir -p "$dir"
sqlite3 "$dir/progress.db" "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('mine')"
cp "$dir/progress.db" "$work/$case.orig"
run "$dir" "$work/one.script"
expect 'unreadable \(it holds no schema version this app reads\): moved aside to .*progress\.db\.broken-'
moved_aside "$dir" "$work/$case.orig" broken

# Read-only: root writes whatever the modes say, so root runs the app as nobody.
case=read_only
dir="$work/$case"
made "$dir"
cp "$dir/progress.db" "$work/$case.orig"
chmod 444 "$dir/progress.db"
chmod 555 "$dir"
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # nobody may be unable to reach the checkout: the sanitizers' suppressions go along with it.
  if [[ ${LSAN_OPTIONS:-} == *suppressions=* ]]; then
    supp=${LSAN_OPTIONS#*suppressions=}
    supp=${supp%%:*}
    cp "$supp" "$work/lsan.supp"
    chmod 644 "$work/lsan.supp"
    as=(env "LSAN_OPTIONS=${LSAN_OPTIONS/"$supp"/$work/lsan.supp}" "${as[@]}")
  fi
fi
run "$dir" "$work/one.script" "${as[@]}"
expect 'cannot be used \(.*\): left alone, this run.s progress is not kept'
cmp -s "$dir/progress.db" "$work/$case.orig" || fail "the read-only store was changed"
[ "$(ls "$dir")" = progress.db ] || fail "files appeared beside the read-only store: $(ls "$dir")"
chmod 755 "$dir"

# A full disk, as a limit on the size of the files the app writes (its signal ignored, as a
# full disk sends none): no room to make the store at all...
case=full_at_start
dir="$work/$case"
mkdir -p "$dir"
run "$dir" "$work/one.script" bash -c 'trap "" XFSZ; ulimit -f 2; exec "$@"' limit
expect 'cannot be used \(.*\): left alone, this run.s progress is not kept'

# ... and a store that fills as the child plays: it stops taking records, once, and play goes on.
case=full_while_playing
dir="$work/$case"
made "$dir"
size=$(( $(stat -c %s "$dir/progress.db") / 1024 + 24 ))
run "$dir" "$work/forty.script" bash -c 'trap "" XFSZ; ulimit -f "$0"; exec "$@"' "$size"
expect 'stopped taking records \(.*\): what the child does from here on is kept only until the app closes'
grep -q '"attempts":80,' "$work/out" || fail "the records after the disk filled are not kept for the run"
[ "$(sqlite3 "$dir/progress.db" "PRAGMA integrity_check")" = ok ] || fail "the store that filled is not sound"

exit $failed
