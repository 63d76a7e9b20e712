#!/usr/bin/env bash
# Times the whole per-record work of gvx against what an engineer would write
# with numpy/scipy (../shared/bench/numpy_pipeline.py), as whole processes
# taken in turns (ours, theirs, ours, theirs ...) on one 32768-sample record at
# 4096 samples per second, and reports the median ratio and our peak resident
# memory. Targets: at least 10 times faster, at most 30 MB.
#
#   bench/compare_numpy.sh [GVX_BINARY] [ROUNDS]
#
# GVX_BINARY defaults to build/cli/gvx, ROUNDS to 10. The shared folder is
# $GVX_SHARED or ../shared. Needs /usr/bin/python3 with numpy and scipy, and
# /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."

gvx=${1:-build/cli/gvx}
rounds=${2:-10}
shared=${GVX_SHARED:-../shared}
python=/usr/bin/python3

for need in "$gvx" "$shared/bench/gen_record.py" "$shared/bench/numpy_pipeline.py" /usr/bin/time "$python"; do
  [ -e "$need" ] || { echo "compare_numpy: $need not found" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" "$shared/bench/gen_record.py" "$work/rec.gvx" --n 32768 --fs 4096 --seed 1 >/dev/null
# The firing sequence of the numpy script: 10 charges 25 ms apart.
"$python" - "$work/seq.txt" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("Hole;Firing time (samples at 4096 Hz)\r\n")
    for i in range(10):
        f.write("%d;%d\r\n" % (i + 1, int(i * 0.025 * 4096)))
PY
mkdir "$work/ours" "$work/theirs"

ours=("$gvx" analyse --all --simulate "$work/seq.txt" "$work/rec.gvx" --out "$work/ours")
theirs=("$python" "$shared/bench/numpy_pipeline.py" "$work/rec.gvx" "$work/theirs")

# One run: wall time in seconds on the first line of $2, peak RSS in KB on the second.
run() {
  local out=$1
  shift
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  t1=$(date +%s%N)
  printf '%s\n%s\n' "$(( (t1 - t0) / 1000 ))" "$(tail -n 1 "$work/rss")" >"$out"
}

# A first run of each fills the page cache and checks that both work.
run "$work/m" "${ours[@]}"
run "$work/m" "${theirs[@]}"
[ "$(ls "$work/ours" | wc -l)" -eq 6 ] || { echo "compare_numpy: gvx did not write its six files" >&2; exit 1; }

: >"$work/results"
for ((r = 1; r <= rounds; r++)); do
  run "$work/a" "${ours[@]}"
  run "$work/b" "${theirs[@]}"
  echo "$(sed -n 1p "$work/a") $(sed -n 2p "$work/a") $(sed -n 1p "$work/b") $(sed -n 2p "$work/b")" >>"$work/results"
done

"$python" - "$work/results" <<'PY'
import statistics, sys
rows = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1])]
ours_us = [r[0] for r in rows]
theirs_us = [r[2] for r in rows]
ratios = [t / o for o, _, t, _ in rows]
ours_kb = max(r[1] for r in rows)
theirs_kb = max(r[3] for r in rows)
print("round  gvx (ms)  numpy (ms)  ratio")
for i, (o, _, t, _) in enumerate(rows, 1):
    print("%5d  %8.1f  %10.1f  %5.1f" % (i, o / 1000, t / 1000, t / o))
ratio = statistics.median(ratios)
print("median: gvx %.1f ms, numpy %.1f ms, ratio %.1f (target at least 10)" %
      (statistics.median(ours_us) / 1000, statistics.median(theirs_us) / 1000, ratio))
print("peak resident memory: gvx %.1f MB (target at most 30), numpy %.1f MB" % (ours_kb / 1024, theirs_kb / 1024))
PY
