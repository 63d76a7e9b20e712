#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on the bundled example records.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
build/cli/gvx info examples/*.gvx
