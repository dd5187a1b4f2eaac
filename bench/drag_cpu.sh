#!/usr/bin/env bash
# Processor time of one drag step of the mask's opening on a real X server, counting the
# program, the X server and the compositing manager (utime + stime from /proc/<pid>/stat),
# at 1080p and at 4K, with the mask translucent under a compositing manager and opaque, side
# by side in one run. Also counts the program's wake-ups while idle. Given an earlier build
# too (BEFORE, e.g. of the commit before a change), its opaque cases run in the same turns, as
# the before_* cases.
#
# Usage: drag_cpu.sh PROGRAM OUT_DIR [BEFORE]   (writes OUT_DIR/drag_<case>.txt: one line per
# run, "<ms per step> <idle wake-ups>")
set -euo pipefail
program="$1"
out="$2"
before="${3:-}"
steps=300
runs=${DRAG_RUNS:-3}
tick_ms=$((1000 / $(getconf CLK_TCK)))

cpu_ticks() { # utime + stime of the given pids
  local total=0
  for p in "$@"; do
    # Fields after the command name, which is in parentheses and may hold blanks.
    local rest
    rest="$(sed 's/^.*) //' "/proc/$p/stat")"
    set -- $rest
    total=$((total + ${12} + ${13}))
  done
  echo "$total"
}

wakeups() { awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' "/proc/$1/status"; }

one_run() { # name width height opacity compositor(0/1) [program]
  local name=$1 w=$2 h=$3 opacity=$4 comp=$5 exe=${6:-$program}
  local num=$((300 + RANDOM % 4000))
  while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
  local dir
  dir="$(mktemp -d)"
  Xvfb ":$num" -screen 0 "${w}x${h}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  local compositor="" app=""
  # shellcheck disable=SC2064
  # The processes are waited for before their folder goes: one still writing there would
  # leave it not empty.
  trap "kill $xvfb \${compositor:-} \${app:-} 2>/dev/null || true; wait $xvfb \${compositor:-} \${app:-} 2>/dev/null || true; rm -rf '$dir'" RETURN
  export DISPLAY=":$num"
  for _ in $(seq 300); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if [ "$comp" = 1 ]; then
    xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.5
  fi
  # The window covers the screen (no window manager: it stays where the profile puts it). The
  # profile is named after the executable.
  mkdir -p "$dir/config/Quenor"
  cat >"$dir/config/Quenor/$(basename "$exe").conf" <<CONF
[Window]
left=0
top=0
right=$w
bottom=$h
[Parametres]
CacheX=100
CacheY=100
CacheCX=300
CacheCY=400
[Affichage]
CacheOpacite=$opacity
CONF
  # A sandbox home, and the program's service on this machine at a port where nobody
  # listens: it asks no resolver and no host beyond the machine.
  mkdir -p "$dir/xdg/Quenor" "$dir/run"
  chmod 700 "$dir/run"
  printf '[General]\nService=http://127.0.0.1:1\n' >"$dir/xdg/Quenor/Tavrel.conf"
  HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_CONFIG_DIRS="$dir/xdg" XDG_RUNTIME_DIR="$dir/run" \
    QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>&1 &
  app=$!
  xdotool search --sync --name '^Tavrel Quenor' >/dev/null
  sleep 1.5 # the first selection shows the mask
  # The handle, past the opening's bottom-right corner (400, 300); the panel starts 4 pixels
  # right of the window's edge and 55 below it.
  local hx=$((4 + 408)) hy=$((55 + 308))
  xdotool mousemove "$hx" "$hy" mousedown 1
  sleep 0.3
  local pids="$app $xvfb ${compositor}"
  local before idle0
  before=$(cpu_ticks $pids)
  local cmd=()
  for i in $(seq "$steps"); do
    cmd+=(mousemove "$((hx + (i % 2) * 3 + i / 2))" "$hy" sleep 0.004)
  done
  xdotool "${cmd[@]}"
  sleep 0.5
  local after
  after=$(cpu_ticks $pids)
  xdotool mouseup 1
  sleep 0.5
  idle0=$(wakeups "$app")
  sleep 5
  local idle=$(($(wakeups "$app") - idle0))
  awk -v t=$((after - before)) -v ms="$tick_ms" -v n="$steps" -v i="$idle" \
    'BEGIN {printf "%.4f %d\n", t * ms / n, i}' >>"$out/drag_$name.txt"
}

for _ in $(seq "$runs"); do
  # Each case once a turn, so that a burst of load hits them alike.
  one_run translucent_1080p 1920 1080 50 1
  one_run translucent_4k 3840 2160 50 1
  one_run opaque_comp_1080p 1920 1080 100 1
  one_run opaque_comp_4k 3840 2160 100 1
  one_run opaque_1080p 1920 1080 100 0
  one_run opaque_4k 3840 2160 100 0
  if [ -n "$before" ]; then
    one_run before_opaque_comp_1080p 1920 1080 100 1 "$before"
    one_run before_opaque_comp_4k 3840 2160 100 1 "$before"
    one_run before_opaque_1080p 1920 1080 100 0 "$before"
    one_run before_opaque_4k 3840 2160 100 0 "$before"
  fi
done
