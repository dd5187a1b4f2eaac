#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints one table: each figure, its reference
# measured in the same run, and the ratio.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps.sh"
tavrel_install_deps dbus-daemon xcompmgr
build="$here/build-bench"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"; [ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null; [ -n "${bus:-}" ] && kill $bus 2>/dev/null || true' EXIT

# A sandbox home: the benchmarks never touch the user's own settings.
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_CONFIG_DIRS="$out/xdg"
export XDG_RUNTIME_DIR="$out/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The program's service on this machine, on a port where nobody listens: no start measured asks
# a resolver or a host beyond it.
mkdir -p "$XDG_CONFIG_DIRS/Quenor"
printf '[General]\nService=http://127.0.0.1:1\n' >"$XDG_CONFIG_DIRS/Quenor/Tavrel.conf"

for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "running $name" >&2
  # Repetitions in random turns: a burst of load on this shared machine then hits a figure and
  # its reference alike instead of every repetition of one of them.
  # The offscreen platform warns at every raise and grab the windows ask for: its messages go
  # to a log, shown only when the benchmark fails.
  if ! QT_QPA_PLATFORM=offscreen "$b" --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_format=json \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null 2>"$out/$name.log"; then
    tail -n 40 "$out/$name.log" >&2
    echo "$name failed" >&2
    exit 1
  fi
done

# Start-up and memory on a virtual X server of our own, the two programs taking turns.
num=$((200 + RANDOM % 300))
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
# No reset when a client leaves: a start measured right after the readiness check would meet
# a server still resetting.
Xvfb ":$num" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$num"
# A loaded machine can take seconds to bring the server up.
for _ in $(seq 300); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 $xvfb 2>/dev/null || { echo "the virtual X server did not start" >&2; exit 1; }
  sleep 0.1
done
# A desktop session has a session bus, which Qt asks for at a program's first accessibility
# event. The sandbox above has none: each program would then fork the bus launcher and wait for
# it, the minimal window after its map, any program that names a widget before. The programs
# are measured under a bus of their own, as on a desktop, and for information without one.
bus_reply="$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)"
bus="$(sed -n 2p <<<"$bus_reply")"
bus_address="$(sed -n 1p <<<"$bus_reply")"
[ -n "$bus_address" ] || { echo "the session bus did not start" >&2; exit 1; }
echo "running start-up probe" >&2
# One start of "<name>:<program>" under the bus, its memory read after <idle ms>.
under_bus() {
  DBUS_SESSION_BUS_ADDRESS="$bus_address" "$build/bench/startup_probe" 1 "$1" "$build/${2#*:}"
}
programs="tavrel:tavrel minimal:bench/minimal_window text:bench/minimal_text_window"
for _ in $(seq 7); do
  for p in $programs; do
    under_bus 1500 "$p" >>"$out/startup_${p%%:*}.txt"
  done
  for p in tavrel:tavrel minimal:bench/minimal_window; do
    env -u DBUS_SESSION_BUS_ADDRESS "$build/bench/startup_probe" 1 1500 "$build/${p#*:}" \
      >>"$out/nobus_${p%%:*}.txt"
  done
done
# More runs for the start-up times alone: a median of seven moves with the machine's noise.
for _ in $(seq 14); do
  for p in $programs; do
    under_bus 200 "$p" >>"$out/startup_${p%%:*}_time.txt"
  done
done
# A drag step of the mask's opening on real X servers at 1080p and 4K, translucent under a
# compositing manager and opaque: processor time of the program, the server and the manager.
# TAVREL_BENCH_BEFORE names an earlier build's program (named tavrel), whose opaque cases run
# beside: "nothing slower than before" is read from those rows.
echo "running drag probe" >&2
DISPLAY= bash "$here/bench/drag_cpu.sh" "$build/tavrel" "$out" "${TAVREL_BENCH_BEFORE:-}"
python3 "$here/bench/report.py" "$out"
