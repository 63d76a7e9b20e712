#!/usr/bin/env bash
# Times `gvx simulate` against what an engineer would write with numpy
# (../shared/bench/numpy_montecarlo.py), as whole processes taken in turns
# (ours, theirs, ours, theirs ...): 1,000 trials of a 20-hole sequence (holes
# 25 ms apart, 1 ms scatter) on an 8,192-sample signature at 2,000 samples per
# second. Reports the median ratio and our peak resident memory. Target: at
# least 10 times faster. The floor is about 1 million multiply-add pairs per
# trial (20 holes x 2 weights x 3 channels x 8,192 samples), some 50 ms for the
# 1,000 trials on two cores at full vector width.
#
#   bench/compare_montecarlo.sh [GVX_BINARY] [ROUNDS]
#
# GVX_BINARY defaults to build/cli/gvx, ROUNDS to 10. The shared folder is
# $GVX_SHARED or ../shared. Needs /usr/bin/python3 with numpy, and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

gvx=${1:-build/cli/gvx}
rounds=${2:-10}
shared=${GVX_SHARED:-../shared}
python=/usr/bin/python3

for need in "$gvx" "$shared/bench/gen_record.py" "$shared/bench/numpy_montecarlo.py" "$python"; do
  [ -e "$need" ] || { echo "compare_montecarlo: $need not found" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" "$shared/bench/gen_record.py" "$work/sig.gvx" --n 8192 --fs 2000 --seed 1 >/dev/null
"$python" - "$work/seq.txt" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("Hole;Firing time (samples at 2000 Hz)\r\n")
    for i in range(20):
        f.write("%d;%d\r\n" % (i + 1, i * 50))
PY

ours=("$gvx" simulate "$work/sig.gvx" --sequence "$work/seq.txt" --scatter-ms 1 --trials 1000 --seed 1)
theirs=("$python" "$shared/bench/numpy_montecarlo.py" "$work/sig.gvx" "$work/seq.txt" --scatter-ms 1 --trials 1000 --seed 1)

# Both programs are started and timed by one small Python harness: fork,
# exec, wait4, so the figures hold the processes themselves and their peak
# resident memory, not the cost of extra timing processes around them.
"$python" - "$work/results" "$rounds" "${#ours[@]}" "${ours[@]}" "${theirs[@]}" <<'PY'
import os, sys, time
out, rounds, n_ours = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ours, theirs = sys.argv[4:4 + n_ours], sys.argv[4 + n_ours:]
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
        sys.exit("compare_montecarlo: %s failed (status %d)" % (cmd[0], status))
    return int((t1 - t0) * 1e6), usage.ru_maxrss, int((usage.ru_utime + usage.ru_stime) * 1e6)

# A first run of each fills the page cache and checks that both work.
run(ours)
run(theirs)
with open(out, "w") as f:
    for _ in range(rounds):
        a, b = run(ours), run(theirs)
        f.write("%d %d %d %d %d\n" % (a[0], a[1], a[2], b[0], b[1]))
PY

"$python" - "$work/results" <<'PY'
import statistics, sys
rows = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1])]
print("round  gvx (ms)  gvx CPU (ms)  numpy (ms)  ratio")
for i, (o, _, cpu, t, _) in enumerate(rows, 1):
    print("%5d  %8.1f  %12.1f  %10.1f  %5.1f" % (i, o / 1000, cpu / 1000, t / 1000, t / o))
ratio = statistics.median(t / o for o, _, _, t, _ in rows)
print("median: gvx %.1f ms (CPU %.1f ms), numpy %.1f ms, ratio %.1f (target at least 10)" %
      (statistics.median(r[0] for r in rows) / 1000, statistics.median(r[2] for r in rows) / 1000,
       statistics.median(r[3] for r in rows) / 1000, ratio))
print("peak resident memory: gvx %.1f MB, numpy %.1f MB" %
      (max(r[1] for r in rows) / 1024, max(r[4] for r in rows) / 1024))
PY
