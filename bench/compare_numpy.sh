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
# nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

gvx=${1:-build/cli/gvx}
rounds=${2:-10}
shared=${GVX_SHARED:-../shared}
python=/usr/bin/python3

for need in "$gvx" "$shared/bench/gen_record.py" "$shared/bench/numpy_pipeline.py" "$python"; do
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

# Both programs are started and timed by one small Python harness: fork,
# exec, wait4, so the figures hold the processes themselves and their peak
# resident memory, not the cost of extra timing processes around them.
"$python" - "$work/results" "$rounds" "$work/ours" "${#ours[@]}" "${ours[@]}" "${theirs[@]}" <<'PY'
import os, sys, time
out, rounds, ours_dir, n_ours = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
ours, theirs = sys.argv[5:5 + n_ours], sys.argv[5 + n_ours:]
devnull = os.open(os.devnull, os.O_WRONLY)

def run(cmd):
    t0 = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.dup2(devnull, 1)
        try:
            os.execv(cmd[0], cmd)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    t1 = time.perf_counter()
    if status != 0:
        sys.exit("compare_numpy: %s failed (status %d)" % (cmd[0], status))
    return int((t1 - t0) * 1e6), usage.ru_maxrss  # microseconds, KB

# A first run of each fills the page cache and checks that both work.
run(ours)
run(theirs)
if len(os.listdir(ours_dir)) != 6:
    sys.exit("compare_numpy: gvx did not write its six files")
with open(out, "w") as f:
    for _ in range(rounds):
        a, b = run(ours), run(theirs)
        f.write("%d %d %d %d\n" % (a[0], a[1], b[0], b[1]))
PY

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
