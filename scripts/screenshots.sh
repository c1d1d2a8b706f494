#!/usr/bin/env bash
# Makes the pictures under docs/screenshots from the program's real windows, so that they stay
# true when the windows change: builds the driver demo/screenshots (the program's objects, driven
# as an operator drives them), brings up a demo environment of its own on free ports in a
# temporary folder, and runs the driver on a virtual screen (Xvfb) at 96 dpi.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
out=$root/docs/screenshots

for tool in xvfb-run python3; do
    command -v "$tool" >/dev/null || {
        echo "screenshots: $tool is missing: run scripts/setup.sh" >&2
        exit 1
    }
done
"$root/scripts/build.sh" "$build" wc_screenshots

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The demo must accept the password the build carries.
password=$(sed -n 's/^WC_DB_PASSWORD:[A-Z]*=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
chmod 755 "$work" # as root the database server runs as the postgres account, which must enter it
demo=("$root/demo/demo.sh")
pgport=$(free_port)
args=(--dir "$work/demo" --port "$pgport" --shop-port "$(free_port)" --password "${password:-zel-demo-2026}")
trap '"${demo[@]}" down "${args[@]}" >/dev/null; rm -rf "$work"' EXIT
"${demo[@]}" up "${args[@]}" >/dev/null

# A fixed locale for the grid's dates, a remembered login of its own, one virtual screen.
mkdir -p "$out"
LC_ALL=C.UTF-8 XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
    xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96 -nolisten tcp" \
    "$build/demo/screenshots/wc_screenshots" "$out" "$pgport"
