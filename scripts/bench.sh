#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints one table: each figure, its reference
# measured in the same run, and the ratio.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps.sh"
tavrel_install_deps
build="$here/build-bench"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"; [ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null || true' EXIT

# A sandbox home: the benchmarks never touch the user's own settings.
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_CONFIG_DIRS="$out/xdg"
export XDG_RUNTIME_DIR="$out/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "running $name" >&2
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_repetitions=5 --benchmark_format=json \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
done

# Start-up and memory on a virtual X server of our own, the two programs taking turns.
num=$((200 + RANDOM % 300))
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
Xvfb ":$num" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$num"
# A loaded machine can take seconds to bring the server up.
for _ in $(seq 300); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 $xvfb 2>/dev/null || { echo "the virtual X server did not start" >&2; exit 1; }
  sleep 0.1
done
echo "running start-up probe" >&2
for _ in $(seq 7); do
  "$build/bench/startup_probe" 1 1500 "$build/tavrel" >>"$out/startup_tavrel.txt"
  "$build/bench/startup_probe" 1 1500 "$build/bench/minimal_window" >>"$out/startup_minimal.txt"
  "$build/bench/startup_probe" 1 1500 "$build/bench/minimal_text_window" >>"$out/startup_text.txt"
done
python3 "$here/bench/report.py" "$out"
