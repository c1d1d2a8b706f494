#!/usr/bin/env bash
# Fuzzes every reader of outside input (remembered-login file and its round trip through the
# writer, order page, HTTP response head and body, URL joining) with clang's libFuzzer, each for
# its whole time even after a finding. Not part of the test command. Exits 1 when any target found
# something: each finding leaves its input under <build dir>/crashes/<target>/; turn it into a test.
#
#   bash scripts/fuzz.sh [seconds per target, default 60] [build dir, default build-fuzz]
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}

clangxx=$(command -v clang++ || command -v clang++-14 || true)
clangc=$(command -v clang || command -v clang-14 || true)
if [[ -z $clangxx || -z $clangc ]]; then
    echo "fuzz.sh: clang is not installed (apt-get install clang libclang-rt-dev)" >&2
    exit 2
fi

# Assertions stay on (no NDEBUG); -O1 keeps the runs quick.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER="$clangc" -DCMAKE_CXX_COMPILER="$clangxx" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DWC_BUILD_FUZZ=ON -DWC_BUILD_TESTS=OFF -DWC_BUILD_BENCH=OFF
cmake --build "$build" --target fuzz_targets -j"${JOBS:-2}"

failed=()
for corpus in "$root"/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    # New inputs go to a corpus of the build's own; the one in the tree is only read.
    mkdir -p "$build/corpus/$target" "$build/crashes/$target"
    started="$build/crashes/$target/.started"
    touch "$started"
    echo "== fuzz_$target for ${seconds}s"
    # In fork mode a crash, time-out or memory excess ends only the child that met it: the target
    # goes on for its whole time, and exits non-zero if any child found something.
    status=0
    "$build/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/crashes/$target/" "$build/corpus/$target" "$corpus" || status=$?
    if ((status != 0)) || [[ -n $(find "$build/crashes/$target" -type f -newer "$started" ! -name .started) ]]; then
        failed+=("$target")
    fi
done

if ((${#failed[@]})); then
    echo "fuzz.sh: findings in: ${failed[*]} (inputs under $build/crashes/)" >&2
    exit 1
fi
echo "fuzz.sh: no findings"
