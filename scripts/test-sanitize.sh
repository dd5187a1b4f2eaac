#!/usr/bin/env bash
# Builds Tavrel with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in
# build-asan/ and runs the test suites there. Any report fails the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/deps.sh"
tavrel_install_deps
build="$here/build-asan"
jobs="${TAVREL_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_SANITIZE=ON \
  -DTAVREL_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

# Leaks inside the platform's own libraries (fontconfig, the X and GL stacks) are listed,
# each with its reason, in the suppressions file; leaks in Tavrel's code are never listed.
supp="$here/tests/lsan.supp"
# A count read from a file (a settings value "@Variant(...)" holding a list of billions of
# texts) makes Qt reserve room for all of them before reading one. In the ordinary build that
# is address space never touched (or a refusal Qt copes with): the program goes on with an
# empty list. Under the sanitizer the reservation would be charged in full (its shadow memory),
# so reservations over 2 GB are refused here as a strict system would, and the refusal is not
# a fault. Memory really used is still checked.
export ASAN_OPTIONS="suppressions=$here/tests/asan.supp:allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/tests/ubsan.supp:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0:${LSAN_OPTIONS:-}"
# The long run of random user actions at its full length here (the normal suite runs a shorter one).
export TAVREL_SOAK_ACTIONS="${TAVREL_SOAK_ACTIONS:-20000}"

# Excluded: the pop-up's end-to-end test. It runs the program's browser plugin, i.e. the web
# engine's Chromium, which is not built for AddressSanitizer: its own allocator, sandbox and
# many-gigabyte address reservations clash with the sanitizer's shadow memory, and its helper
# processes do not inherit the sanitizer runtime. Its Tavrel side (the announcement check) is
# covered by the announcement tests, which do run here.
cd "$build"
ctest --output-on-failure -j"$jobs" -E '^info/tst_popup_e2e$' "$@"
