#!/usr/bin/env bash
# Runs a Windows program under Wine with the environment's QT_ variables: the emulator of the
# Windows build's tests (scripts/windows.sh). Wine hides the QT_ variables of the Linux side from
# Windows programs, as they are meant for Linux's own Qt, and hands each WINEQT_x over as QT_x;
# without this the tests' QT_QPA_PLATFORM, QT_SCALE_FACTOR and the like would never reach them.
#   scripts/wine-run.sh PROGRAM [ARGUMENT...]
set -euo pipefail
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
exec wine "$@"
