#!/bin/sh
# Runs one of the build's Windows programs under Wine, for CTest and the test step of
# scripts/windows.sh: wine-run.sh WINEPREFIX PROGRAM [ARGUMENT...]
# Wine hands Qt's variables (QT_*) to a Windows program only when they come as WINEQT_*, so each
# is passed on under that name: the tests choose Qt's platform, scale and screen through them.
export WINEPREFIX="$1" WINEDEBUG=-all
shift
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    export "WINE$name=$(printenv "$name")"
done
exec wine "$@"
