#!/usr/bin/env bash
# Installs what is needed, builds the programs and opens the analysis window
# on an example record. Without a display it says so and shows gvx instead.
# GVX_BUILD_DIR chooses the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${GVX_BUILD_DIR:-build}"
bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target gvx gvx-render gvx-app

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the analysis window cannot open; this is what gvx does without one:"
  "$build/cli/gvx" --help
  echo
  echo "\$ $build/cli/gvx info examples/quarry_blast_1024hz.gvx"
  "$build/cli/gvx" info examples/quarry_blast_1024hz.gvx
  exit 0
fi

# The commands write their files next to the record: work on copies, so the
# examples stay as they are.
work="$build/examples-run"
mkdir -p "$work"
cp examples/*.gvx examples/sequence.txt "$work/"
exec "$build/cli/gvx-app" "$work/quarry_blast_1024hz.gvx"
