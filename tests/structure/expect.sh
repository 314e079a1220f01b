# Sourced by the checks' own tests, which set `check`, `work` and `failed`.
# expect pass|fail NAME: runs the check on the tree $work/NAME; sets failed=1 when it went the
# other way.
expect() {
  local want=$1 name=$2 got=pass
  "$check" "$work/$name" >"$work/$name.out" 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: expected $want, got $got"
    cat "$work/$name.out"
    failed=1
  else
    echo "ok: $name ($want)"
  fi
}
