# Shared by the checks' own tests: sourced after `check` is set to the check under test. Each
# test writes small trees under $work and says whether the check passes or fails on each.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect() {  # expect pass|fail NAME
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
