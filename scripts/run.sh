#!/usr/bin/env bash
# Builds and runs Tavrel. Without a display, shows it on a virtual one and saves a screenshot.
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
num=99
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
Xvfb ":$num" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$num"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# A checkered desktop underneath, so that what the overlay lets through shows.
xsetroot -mod 16 16 -fg '#2f6f4f' -bg '#e8e0c0' 2>/dev/null || true
"$build/tavrel" &
app=$!
sleep 3
shot="$here/tavrel-screenshot.png"
import -window root "$shot"
echo "Tavrel ran on a virtual display; screenshot saved to: $shot"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
