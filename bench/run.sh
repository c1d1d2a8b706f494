#!/usr/bin/env bash
# Runs every benchmark against throwaway servers started for the run, the row-count
# benchmarks once per row count, each in a process of its own so that memory figures start
# clean.
# usage: bench/run.sh [build folder] [rows...]      (rows default: 10000 100000 1000000)
# WC_BENCH_REPS sets the repetitions per comparison (default 5); a quick run:
#   WC_BENCH_REPS=3 bench/run.sh build 10000
# WC_BENCH_SIDES keeps only the sides whose names hold one of its |-separated parts (to profile
# one side alone, or to compare two with more repetitions).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(10000 100000 1000000)
servers=$build/bench-servers
"$root/tests/support/test_servers.sh" start "$servers" zel-bench-pw
trap '"$root/tests/support/test_servers.sh" stop "$servers" zel-bench-pw' EXIT
export WC_TEST_SERVERS=$servers/servers.env
echo "== machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
for n in "${rows[@]}"; do
    for b in grid_bench bench_order_log; do
        echo "== $b $n"
        "$(find "$build/bench" -type f -name "$b" -perm -u+x)" "$n"
    done
done
echo "== bench_shop_fetch"
"$(find "$build/bench" -type f -name bench_shop_fetch -perm -u+x)"
# Start-up on a display server, as the operator starts the program, and on the offscreen
# platform, which leaves the program's own work alone in the figure.
echo "== bench_startup"
startup=$(find "$build/bench" -type f -name bench_startup -perm -u+x)
if [ -n "${DISPLAY:-}" ]; then "$startup"; else xvfb-run -a "$startup"; fi
QT_QPA_PLATFORM=offscreen "$startup"
echo "== machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
