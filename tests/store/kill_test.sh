#!/usr/bin/env bash
# Kills the app with SIGKILL in the middle of a storm of records, again and again, two instances
# at once on one store, and opens the store after each kill: its pages are sound, every record
# either instance acknowledged is there as it was acknowledged, and each item's tally counts
# exactly the attempts kept (a record and its tally are one transaction).
#
#   kill_test.sh SPROUT SCRATCH_SCRIPT [ROUNDS]
# SCRATCH_SCRIPT is the e2e script that reveals the letter a's write screen; its presses and
# moves, repeated, make the storm.
set -uo pipefail
sprout=${1:?usage: kill_test.sh SPROUT SCRATCH_SCRIPT [ROUNDS]}
strokes=${2:?usage: kill_test.sh SPROUT SCRATCH_SCRIPT [ROUNDS]}
rounds=${3:-25}
command -v sqlite3 >/dev/null || { echo "kill_test: sqlite3 is not installed" >&2; exit 77; }
# The store stays within a few megabytes: a runaway write stops at 256 MB.
ulimit -f 262144
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
RANDOM=7

# One reveal a round of the chooser and the screen, as fast as the driver takes them.
{
  for _ in $(seq 3000); do
    echo "jump 6 3"
    grep -E '^(jump|tick [0-9]$|press|move|release)' "$strokes"
  done
} >"$work/storm.script"

data="$work/data"
failed=0 acknowledged=0
for round in $(seq "$rounds"); do
  pids=()
  for instance in 1 2; do
    "$sprout" --headless --data-dir "$data" --progress-acks --script "$work/storm.script" \
      >"$work/out.$instance" 2>"$work/err.$instance" &
    pids+=($!)
  done
  sleep "0.$(printf '%03d' $((RANDOM % 700 + 50)))"
  for pid in "${pids[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "kill_test: round $round: an instance ended before the kill:" >&2
      cat "$work"/err.* >&2
      failed=1
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if grep -h '^sprout: ' "$work"/err.*; then
    echo "kill_test: round $round: the store complained" >&2
    failed=1
  fi
  check=$(sqlite3 "$data/progress.db" "PRAGMA integrity_check")
  if [ "$check" != ok ]; then
    echo "kill_test: round $round: integrity_check says: $check" >&2
    failed=1
  fi
  acks=$(cat "$work"/out.* | sed -n 's/^progress committed \([0-9][0-9]*\) \(.*\)$/(\1,'"'"'\2'"'"')/p' | paste -sd, -)
  count=$(cat "$work"/out.* | grep -c '^progress committed [0-9]')
  acknowledged=$((acknowledged + count))
  if [ "$count" -gt 0 ]; then
    found=$(sqlite3 "$data/progress.db" "SELECT count(*) FROM (VALUES $acks) AS acked
      JOIN attempts ON attempts.id = acked.column1 AND attempts.activity || ' ' || attempts.item = acked.column2")
    if [ "$found" != "$count" ]; then
      echo "kill_test: round $round: $count records acknowledged, $found of them in the store" >&2
      failed=1
    fi
  fi
  tallied=$(sqlite3 "$data/progress.db" \
    "SELECT (SELECT count(*) FROM attempts) = (SELECT coalesce(sum(attempts), 0) FROM tallies)")
  if [ "$tallied" != 1 ]; then
    echo "kill_test: round $round: the tallies do not count the attempts kept" >&2
    failed=1
  fi
done
kept=$(sqlite3 "$data/progress.db" "SELECT count(*) FROM attempts")
echo "kill_test: $rounds rounds of two instances, $acknowledged records acknowledged, $kept kept"
if [ "$acknowledged" -eq 0 ]; then
  echo "kill_test: no record was acknowledged before a kill: the storm never got going" >&2
  failed=1
fi
exit $failed
