#!/usr/bin/env bash
# Checks that the rooms and the shell find the root's children only through the parts that name
# them once, beside their depth (app::RootPart), and never by a name written where it is used:
#   - no look-up of a child on a root (`rootOf(x).child(...)`, `root.findChild(...)`, ...);
#   - no look-up by a quoted name in the root timeline's own members;
#   - no placing on the root under a quoted name that a part of the same folder gives.
# Prints every offending line and exits 1; exits 0 when the tree keeps to the rule.
#
#   root_lookup_check.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: root_lookup_check.sh SOURCE_ROOT}
cd "$root" || exit 2

status=0
offend() {
  echo "root_lookup_check: $1"
  status=1
}

sources() { find "$@" \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }

on_root='(rootOf\([^)]*\)|\broot(\(\))?)[[:space:]]*(\.|->)[[:space:]]*(template[[:space:]]+)?(child|findChild)\b'
while IFS= read -r hit; do
  offend "$hit: finds a root child by name; ask the part that names it"
done < <(sources navigation lessons games stickers shell | xargs -r grep -nE "$on_root")

by_quoted_name='(^|[^.>[:alnum:]_])(child|findChild)(<[^>]*>)?\("'
while IFS= read -r file; do
  while IFS= read -r hit; do
    offend "$file:$hit: the root finds its child by a quoted name; ask the part that names it"
  done < <(grep -nE "$by_quoted_name" "$file")
done < <(sources shell | xargs -r grep -lE 'RootTimeline::')

for folder in navigation lessons games/* stickers shell; do
  [ -d "$folder" ] || continue
  while IFS= read -r name; do
    while IFS= read -r hit; do
      offend "$hit: places \"$name\" by its name; place it through its part"
    done < <(sources "$folder" | xargs -r grep -nE "\broot\.place\([^,]+,[[:space:]]*\"$name\"")
  done < <(sources "$folder" | xargs -r grep -hoE 'RootPart<[^>]*>[^{]*\{+"[^"]+"' | sed -E 's/.*"([^"]+)"$/\1/' | sort -u)
done
exit $status
