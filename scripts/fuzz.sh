#!/usr/bin/env bash
# Fuzzes the record readers with libFuzzer for a while (default 60 s), starting
# from the example records. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGVX_FUZZ=ON -DGVX_WITH_QT=OFF \
  -DGVX_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_record_readers
corpus=build-fuzz/corpus
mkdir -p "$corpus"
cp -n examples/*.gvx "$corpus"/ 2>/dev/null || true
build-fuzz/fuzz/fuzz_record_readers -max_total_time="$seconds" -max_len=200000 -timeout=10 "$corpus"
