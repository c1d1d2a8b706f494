#!/usr/bin/env bash
# The run command: set-up, a build of the program alone (tests and benchmarks are the test
# command's), then the program on its demo environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
if [ ! -x "$root/build/app/wCartovia" ]; then
    echo "start: building the program for the first time (about 100 steps): about 5 minutes on" \
        "2 free cores, 10 to 15 on busy ones"
fi
"$root/scripts/build.sh" "$root/build" wCartovia
exec "$root/scripts/run.sh" "$root/build" "$@"
