#!/usr/bin/env bash
# Builds the Debian package of the program alone (no tests, no benchmarks) in a folder of its
# own, and checks it: desktop entry, AppStream data and the package with lintian.
#   scripts/package.sh [-DWC_DIRECTORY_HOST=HOST] [-DWC_DIRECTORY_PORT=PORT] [-DWC_DB_PASSWORD=PW] [-D...]
# The settings stay in the folder's CMakeCache.txt for later runs. The folder is
# $WC_PACKAGE_BUILD, by default build-package; the package's path is printed last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WC_PACKAGE_BUILD:-$root/build-package}
for arg in "$@"; do
    case "$arg" in
    -D*) ;;
    *)
        sed -n '4,7p' "$0" | sed 's/^# \{0,1\}//' >&2
        exit 2
        ;;
    esac
done

"$root/scripts/setup.sh"
# Installed files get the modes Debian expects whatever the caller's umask.
umask 022
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWC_BUILD_TESTS=OFF -DWC_BUILD_BENCH=OFF -DWC_BUILD_FUZZ=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/wcartovia_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/wcartovia_*.deb)

desktop-file-validate "$root"/packaging/*.desktop
appstreamcli validate --no-net "$build"/org.wcartovia.wcartovia.metainfo.xml >/dev/null
lintian --fail-on error "$deb"
echo "$deb"
