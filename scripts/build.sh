#!/usr/bin/env bash
# Configures the project into the folder given (default: build) and builds the targets given, or
# everything when none is given; arguments of the form -DNAME=VALUE go to the configuring cmake.
#   scripts/build.sh [DIR [-DNAME=VALUE...] [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
settings=()
targets=()
for arg in "$@"; do
    case "$arg" in
    -D*) settings+=("$arg") ;;
    *) targets+=(--target "$arg") ;;
    esac
done
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
