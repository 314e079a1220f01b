#!/usr/bin/env bash
# Checks which folders of the source tree include which: dependencies point down only.
#   engine/   includes nothing of the app
#   app/      the door between the root and the rooms: engine/ only
#   rooms     (navigation/, lessons/, games/*/, stickers/) engine/, app/ and other rooms, never in a cycle,
#             never shell/ or host/
#   shell/    anything but host/ and store/
#   store/    the progress store behind the app's door: app/ only; only host/ includes it
#   assets/   no C++ at all: the pipeline and the content data
# Prints every offending include and exits 1; exits 0 when the tree keeps to the rules.
#
#   include_check.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: include_check.sh SOURCE_ROOT}
cd "$root" || exit 2

folder_of() {
  case $1 in
    games/*/*) echo "${1%%/*}/$(cut -d/ -f2 <<<"$1")" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}
is_room() { [[ $1 == navigation || $1 == lessons || $1 == games/* || $1 == stickers ]]; }

status=0
offend() {
  echo "include_check: $1"
  status=1
}

if cxx=$(find assets -name '*.cpp' -o -name '*.h' 2>/dev/null | head -1) && [ -n "$cxx" ]; then
  offend "assets/ holds C++ ($cxx): screen code lives with its room"
fi

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(folder_of "$file")
  while IFS= read -r included; do
    to=$(folder_of "$included")
    [ -n "$to" ] && [ -d "$to" ] || continue
    [ "$to" = "$from" ] && continue
    case $from in
      engine) offend "$file includes $included: engine/ knows nothing of the app" ;;
      app) [ "$to" = engine ] || offend "$file includes $included: app/ may include engine/ only" ;;
      shell) [[ $to == host || $to == store ]] && offend "$file includes $included: shell/ may not include $to/" ;;
      store) [ "$to" = app ] || offend "$file includes $included: store/ may include app/ only" ;;
      *)
        if is_room "$from"; then
          case $to in
            engine | app) ;;
            shell | host | store) offend "$file includes $included: a room reaches the root through app/" ;;
            *) is_room "$to" && echo "$from $to" >>"$edges" ;;
          esac
        fi
        ;;
    esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(find engine app shell navigation lessons games stickers store -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)

if [ -s "$edges" ]; then
  if ! loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
    offend "rooms include each other in a loop:"
    sort -u "$edges" | sed 's/^/  /'
  fi
fi
exit $status
