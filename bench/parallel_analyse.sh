#!/usr/bin/env bash
# Times `gvx analyse --all` over 200 records of 32768 samples in worker
# processes (-j 2) against one process (-j 1), in turns, and checks that both
# write the same files. Target: -j 2 at least 1.8 times faster on two cores.
#
#   bench/parallel_analyse.sh [GVX_BINARY] [ROUNDS] [RECORDS]
#
# GVX_BINARY defaults to build/cli/gvx, ROUNDS to 5, RECORDS to 200. The
# records come from $GVX_SHARED/bench/gen_record.py (default ../shared).
set -euo pipefail
cd "$(dirname "$0")/.."

gvx=${1:-build/cli/gvx}
rounds=${2:-5}
count=${3:-200}
shared=${GVX_SHARED:-../shared}
python=/usr/bin/python3
for need in "$gvx" "$shared/bench/gen_record.py" "$python"; do
  [ -e "$need" ] || { echo "parallel_analyse: $need not found" >&2; exit 2; }
done

# In memory when it can be: the disk's write-back of 650 MB a run would be
# what is timed, not the analysis.
work=$(mktemp -d -p "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$work"' EXIT
mkdir "$work/records" "$work/one" "$work/two"
for i in $(seq 1 "$count"); do
  "$python" "$shared/bench/gen_record.py" "$work/records/r$i.gvx" --n 32768 --fs 4096 --seed "$i" >/dev/null
done

run() {  # folder jobs -> seconds (wall clock)
  rm -f "$1"/*
  local t0 t1
  t0=$(date +%s.%N)
  "$gvx" analyse -j "$2" --all --out "$1" "$work"/records/*.gvx
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

ones=() twos=()
for r in $(seq 1 "$rounds"); do
  ones+=("$(run "$work/one" 1)")
  twos+=("$(run "$work/two" 2)")
  echo "round $r: -j 1 ${ones[-1]} s, -j 2 ${twos[-1]} s"
done

# Same files: the derived records name their own path on line 2, so compare
# the folders' files with that line taken out.
for f in "$work"/one/*; do
  b=$(basename "$f")
  cmp -s <(sed 2d "$f") <(sed 2d "$work/two/$b") || { echo "parallel_analyse: $b differs" >&2; exit 1; }
done
[ "$(ls "$work/one" | wc -l)" = "$(ls "$work/two" | wc -l)" ] || { echo "parallel_analyse: file counts differ" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
m1=$(median "${ones[@]}")
m2=$(median "${twos[@]}")
echo "files: $(ls "$work/one" | wc -l), identical apart from their own path"
echo "median -j 1: $m1 s, -j 2: $m2 s, speed-up $(echo "$m1 / $m2" | bc -l | cut -c1-5)"
