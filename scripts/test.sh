#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite,
# then runs it again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Each phase says how long it took (wall and CPU), so a slow run shows where.
phase() {
  local TIMEFORMAT="== $1: %0R s (CPU %0U s user, %0S s system)"
  shift
  time "$@"
}
bash scripts/install-deps.sh
# Ninja where there is no build folder yet (a folder keeps its first generator).
gen() { if [ ! -e "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then echo -GNinja; fi; }

# How many tests a run passed, from CTest's log (GoogleTest's and QTest's own counts).
passed() {
  local log="$1/Testing/Temporary/LastTest.log"
  echo "== $2: $(grep -ho '^\[  PASSED  \] [0-9]* test' "$log" | awk '{s += $4} END {print s + 0}') GoogleTest tests" \
       "and $(grep -ho '^Totals: [0-9]* passed' "$log" | awk '{s += $2} END {print s + 0}') QTest functions passed"
}

# Each test program runs as a few processes sharing its tests, not one per test.
phase configure cmake -S . -B build $(gen build) -DCMAKE_BUILD_TYPE=Release -DGVX_TEST_SHARDS=4
phase build cmake --build build -j"$jobs"
phase tests ctest --test-dir build --output-on-failure -j"$jobs"
passed build tests

# Sanitized run: no benchmarks, the same tests. -O1 and line tables only: the
# checks are the same, the build takes a third of the time of -O2 -g. The
# tests' own code is not instrumented: it is linked from the objects built above.
# Programs at a fixed address: an instrumented program's start relocates no
# pointers, and the tests start gvx hundreds of times.
phase "sanitized configure" \
  cmake -S . -B build-asan $(gen build-asan) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGVX_SANITIZE=ON -DGVX_BENCH=OFF -DGVX_TEST_SHARDS=4 \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DGVX_TEST_CODE_FROM="$PWD/build" -DCMAKE_EXE_LINKER_FLAGS=-no-pie
phase "sanitized build" cmake --build build-asan -j"$jobs"
phase "sanitized tests" \
  env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
passed build-asan "sanitized tests"

# Every reader of outside input fuzzed briefly (clang, libFuzzer), after its kept crash inputs.
phase fuzz bash scripts/fuzz.sh 10
