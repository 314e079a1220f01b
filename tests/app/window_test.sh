#!/usr/bin/env bash
# The real window under Xvfb, driven like the headless host: after the start-up, BACK shows the
# exit panel, its no button hides it, its yes button quits with status 0. The window is resized
# to 1000 x 700 first, so every click goes through the letterbox. Then, with the simulated ads,
# no banner over the start-up and the first menu laid out above the banner's strip. With no
# display at all the program says so and plays the demo headless instead.
# Usage: window_test.sh SPROUT
set -uo pipefail

sprout=$(realpath "$1")
work=$(mktemp -d)
# The window keeps the child's progress in the user's data folder: here, the test's own.
export XDG_DATA_HOME="$work/data"
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the window's diagnostic lines:"
  grep -v '^ALSA lib' "$work/app.err" 2>/dev/null | tail -20
  exit 1
}

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 30 "$sprout" >/dev/null 2>"$work/app.err") ||
  fail "with no display the program did not end well"
grep -q 'no display' "$work/app.err" || fail "with no display the program did not say so"
[ -s "$work/demo/04-exit-panel.png" ] || fail "with no display the demo wrote no screenshots"

for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (the window test needs xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

# Waits up to $1 seconds for the command after it to succeed.
within() {
  local limit=$(( $1 * 10 )); shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
within 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

# Where the stage's objects are and how the screens look, from the headless host.
printf 'tick 200\nshot %s\nkey back\nshot %s\nget ExitClipe/button_No\nget ExitClipe/button_yes\n' \
  "$work/menu.png" "$work/panel.png" | "$sprout" --headless >"$work/headless.out" || fail "the headless host failed"
read -r no_x no_y < <(grep '"name":"button_No"' "$work/headless.out" | sed -E 's/.*"x":([0-9.]+),"y":([0-9.]+).*/\1 \2/')
read -r yes_x yes_y < <(grep '"name":"button_yes"' "$work/headless.out" | sed -E 's/.*"x":([0-9.]+),"y":([0-9.]+).*/\1 \2/')
[ -n "$no_x" ] && [ -n "$yes_x" ] || fail "the headless host did not place the panel's buttons"

SDL_AUDIODRIVER=dummy "$sprout" 2>"$work/app.err" &
app_pid=$!
within 10 xdotool search --onlyvisible --name '^Sprout$' >"$work/window" || fail "no window titled Sprout appeared"
window=$(head -1 "$work/window")
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 700
within 15 grep -q '^sound menu_tune' "$work/app.err" || fail "the start-up never reached the first menu"
sleep 0.5

# 1000 x 700 holds the stage at 1000/1280, below a bar of 69 pixels.
scale=0.78125 bar=69
screen() { awk -v x="$1" -v y="$2" -v s=$scale -v b=$bar 'BEGIN { printf "%d %d", x * s, b + y * s }'; }

# Which headless screen the window shows now: the stage cut out of the screen, at stage size.
shows() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop 1000x562+0+$bar +repage -resize 1280x720! "$work/stage.png"
  local to_menu to_panel
  to_menu=$(compare -metric RMSE "$work/stage.png" "$work/menu.png" null: 2>&1 | cut -d' ' -f1)
  to_panel=$(compare -metric RMSE "$work/stage.png" "$work/panel.png" null: 2>&1 | cut -d' ' -f1)
  awk -v m="$to_menu" -v p="$to_panel" 'BEGIN { exit !(m < p) }' && echo menu || echo panel
}

# Waits a few seconds for the window to show the screen: a loaded machine draws late.
shows_soon() {
  for ((i = 0; i < 20; i++)); do
    [ "$(shows)" = "$1" ] && return 0
    sleep 0.25
  done
  return 1
}

import -window root "$work/first.png"
bar_colour=$(convert "$work/first.png" -format '%[hex:p{500,20}]' info:)
[ "$bar_colour" = "E4ECE6" ] || fail "the bar above the stage is #$bar_colour, not the soft #E4ECE6"
shows_soon menu || fail "the first menu is not what the window shows"

xdotool key Escape
shows_soon panel || fail "Escape did not show the exit panel"

xdotool mousemove $(screen "$no_x" "$no_y") click 1
shows_soon menu || fail "the panel's no button did not hide it"

xdotool key BackSpace
shows_soon panel || fail "Backspace did not show the exit panel"
xdotool mousemove $(screen "$yes_x" "$yes_y") click 1
within 5 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the yes button did not end the program"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '^quit$' "$work/app.err" || fail "no quit line on the diagnostic stream"
! grep -q '^trace ' "$work/app.err" || fail "the window printed debug trace lines without --trace"

# With the simulated ads at 1280 x 720 the banner comes a second after launch. It must not show
# over the start-up, and on the first menu the stage must stand above its strip: 620 pixels
# high, 89 from the left, with the bar's colour beside it.
SDL_AUDIODRIVER=dummy "$sprout" --ads sim 2>"$work/ads.err" &
app_pid=$!
within 10 bash -c "xdotool search --onlyvisible --name '^Sprout$' >'$work/window'" || fail "no window with ads appeared"
window=$(head -1 "$work/window")
xdotool windowmove "$window" 0 0 windowsize "$window" 1280 720
# The banner's "Test Ad" tag, 15 dp into its strip at the bottom centre, 2 pixels a dp here.
tag() { import -window root "$work/ads.png"; convert "$work/ads.png" -format '%[hex:p{350,670}]' info:; }
sleep 2
[ "$(tag)" != "F9A825" ] || fail "the banner shows over the start-up"
grep -q '^sound menu_tune' "$work/ads.err" && fail "the start-up ended before the banner could be seen waiting"
within 15 grep -q '^sound menu_tune' "$work/ads.err" || fail "the start-up with ads never reached the first menu"
for ((i = 0; i < 20; i++)); do
  [ "$(tag)" = F9A825 ] && break
  sleep 0.25
done
[ "$(tag)" = F9A825 ] || fail "the banner did not show on the first menu"
sleep 1
tag >/dev/null
convert "$work/ads.png" -format '%[hex:p{40,300}]' info: | grep -qx E4ECE6 || fail "no bar beside the stage made room for the banner"
convert "$work/ads.png" -crop 1102x620+89+0 +repage -resize 1280x720! "$work/ads-stage.png"
above=$(compare -metric RMSE "$work/ads-stage.png" "$work/menu.png" null: 2>&1 | cut -d' ' -f1)
whole=$(compare -metric RMSE "$work/ads.png" "$work/menu.png" null: 2>&1 | cut -d' ' -f1)
awk -v a="$above" -v w="$whole" 'BEGIN { exit !(a < w / 2) }' ||
  fail "the first menu is not drawn above the banner's strip (RMSE $above there, $whole over the whole window)"
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""
echo "PASS: no display falls back on the demo; window letterboxed, BACK shows the panel, no hides it, yes quits with 0;" \
  "no banner over the start-up, the first menu laid out above it"
