#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer (clang, ASan + UBSan),
# each target for SECONDS (default 60) from its seed corpus under
# fuzz/corpus/, after replaying the kept crash inputs under fuzz/regressions/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(record_readers sequence conversions list_row blast_table)
gen=()
if [ ! -e build-fuzz/CMakeCache.txt ] && command -v ninja >/dev/null; then gen=(-G Ninja); fi
CXX=clang++ cmake -S . -B build-fuzz "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGVX_FUZZ=ON -DGVX_WITH_QT=OFF \
  -DGVX_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  exe=build-fuzz/fuzz/fuzz_$t
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
  # Kept crash inputs first: each must now pass.
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    "$exe" -runs=0 fuzz/regressions/$t/* >"build-fuzz/regressions_$t.log" 2>&1 ||
      { tail -40 "build-fuzz/regressions_$t.log"; exit 1; }
  fi
  echo "== fuzz_$t for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -max_len=200000 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/crash-$t- "$work" >"build-fuzz/fuzz_$t.log" 2>&1; then
    tail -40 "build-fuzz/fuzz_$t.log"
    echo "fuzz_$t: finding kept as build-fuzz/crash-$t-*" >&2
    exit 1
  fi
  grep -E "^#[0-9]+ *DONE|Done [0-9]+ runs" "build-fuzz/fuzz_$t.log" | tail -1
done
