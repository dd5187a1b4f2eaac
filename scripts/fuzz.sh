#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each of them, side by side, for the given number of seconds
# (default 600). Seeds come from fuzz/corpus/<target>/; what the fuzzer adds stays in
# build-fuzz/corpus/<target>/. An input that finds a fault is saved under
# build-fuzz/artifacts/<target>/: copy it to fuzz/regression/<target>/ with the fix, and the
# ordinary test run replays it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
source "$here/scripts/deps.sh"
tavrel_install_deps "${TAVREL_FUZZ_PACKAGES[@]}"
build="$here/build-fuzz"
targets=(announcement settings)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVREL_FUZZ=ON -DTAVREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${TAVREL_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# Reservations over 2 GB are refused, and a refusal is not a fault (see test-sanitize.sh); memory
# really used stays bounded by libFuzzer's -rss_limit_mb (2 GB).
export ASAN_OPTIONS="allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
# Longest input tried per target: past every limit of what it reads.
declare -A maxlen=([announcement]=8192 [settings]=4096)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  (cd "$build" && "./fuzz/fuzz_$t" "$build/corpus/$t" "$here/fuzz/corpus/$t" \
     -max_total_time="$seconds" -max_len="${maxlen[$t]}" -timeout=30 -malloc_limit_mb=1048576 "${dict[@]}" \
     -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
     >"$build/fuzz_$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: no fault in ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" || true))"
  else
    status=1
    echo "fuzz_$t: FAULT, see $build/fuzz_$t.log; inputs in $build/artifacts/$t/" >&2
  fi
done
exit $status
