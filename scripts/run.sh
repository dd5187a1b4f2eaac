#!/usr/bin/env bash
# Builds and runs Tavrel. Without a display, shows it on a virtual one, saves a screenshot and
# checks that the overlay is in it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps.sh"
tavrel_install_deps
build="$here/build-run"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tavrel -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/tavrel"
fi

# No display: a virtual one with a window manager, a screenshot, then a clean exit.
# Every wait polls and gives up after this many seconds.
patience=20
# The mask's default colour (0x00FF0000 stored, blue-green-red) as a screenshot shows it.
mask_colour='#0000FF'

fail() {
  echo "run.sh: $*" >&2
  exit 1
}
# Polls the command given until it succeeds (0), or gives up at once when it says that it
# never will (2); 1 once the patience has run out.
wait_until() {
  local deadline=$((SECONDS + patience)) status
  while true; do
    status=0
    "$@" || status=$?
    [ "$status" -eq 0 ] && return 0
    [ "$status" -eq 2 ] && return 2
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

work="$(mktemp -d)"
xvfb="" wm="" app=""
cleanup() {
  for pid in $app $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
  for pid in $app $wm $xvfb; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and names it once it takes connections: a number
# chosen here could be taken by another server in the meantime, and a client would then talk
# to that one.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
server_up() {
  kill -0 "$xvfb" 2>/dev/null || return 2
  [ -s "$work/display" ] || return 1
  DISPLAY=":$(head -n 1 "$work/display")" xdpyinfo >/dev/null 2>&1
}
wait_until server_up ||
  fail "the virtual X server (Xvfb) did not start: $(tail -n 5 "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

# A window mapped before the window manager has taken the screen can stay unmapped for good:
# Tavrel starts only once openbox names itself on the root window.
openbox >"$work/openbox.log" 2>&1 &
wm=$!
manager_up() {
  kill -0 "$wm" 2>/dev/null || return 2
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
if ! wait_until manager_up; then
  if kill -0 "$wm" 2>/dev/null; then
    fail "the window manager (openbox) did not take the screen within $patience s"
  fi
  status=0
  wait "$wm" || status=$?
  wm=""
  fail "the window manager (openbox) did not start (exit status $status)$(
    [ -s "$work/openbox.log" ] && printf ':\n%s' "$(tail -n 5 "$work/openbox.log")")"
fi

# A checkered desktop underneath, so that what the overlay lets through shows.
xsetroot -mod 16 16 -fg '#2f6f4f' -bg '#e8e0c0' 2>/dev/null || true

# A profile of its own, so that the picture is the one of a first start and the virtual screen
# leaves nothing in the user's settings; the announcement service on a closed loopback port, so
# that no pop-up of the day comes before the overlay.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export XDG_CONFIG_DIRS="$work/xdg:${XDG_CONFIG_DIRS:-/etc/xdg}"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$work/xdg/Quenor"
printf '[General]\nService=http://127.0.0.1:1\n' >"$work/xdg/Quenor/Tavrel.conf"
"$build/tavrel" >"$work/tavrel.log" 2>&1 &
app=$!

window_mapped() {
  kill -0 "$app" 2>/dev/null || return 2
  xdotool search --onlyvisible --name '^Tavrel Quenor' >/dev/null 2>&1
}
shot="$here/tavrel-screenshot.png"
# Mapped is not yet painted: the overlay is on screen once its mask's colour is, and has
# finished painting once two screenshots in a row show as much of it.
last_count=0
mask_shown() {
  kill -0 "$app" 2>/dev/null || return 2
  import -window root "$shot" 2>/dev/null || return 1
  local count
  count="$(convert "$shot" -fill black +opaque "$mask_colour" -fill white -opaque "$mask_colour" \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)" || return 1
  case "$count" in '' | *[!0-9]*) return 1 ;; esac
  [ "$count" -gt 1000 ] && [ "$count" -eq "$last_count" ] && return 0
  last_count="$count"
  return 1
}
app_gone() {
  local status=0
  wait "$app" || status=$?
  app=""
  fail "Tavrel ended before its $1 (exit status $status)$(
    [ -s "$work/tavrel.log" ] && printf ':\n%s' "$(tail -n 10 "$work/tavrel.log")")"
}
if ! wait_until window_mapped; then
  kill -0 "$app" 2>/dev/null || app_gone "window showed"
  fail "Tavrel's window was not shown within $patience s"
fi
if ! wait_until mask_shown; then
  kill -0 "$app" 2>/dev/null || app_gone "mask was painted"
  fail "the screenshot does not show the overlay (no mask colour $mask_colour after" \
    "$patience s); the last one is $shot"
fi
echo "Tavrel ran on a virtual display; screenshot saved to: $shot"
