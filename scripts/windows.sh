#!/usr/bin/env bash
# The Windows build, made and checked on Debian 12 with MinGW-w64 and Wine.
#   scripts/windows.sh STEP...
#     deps     OpenSSL, libpq, libcurl (Schannel) and Qt's base built for 64-bit Windows from
#              Debian's source packages, into a cache kept between runs (WC_WINDOWS_CACHE,
#              default ~/.cache/wcartovia-windows), one folder for each package and version
#     build    the program, its tests and benchmarks for Windows (build-windows, WC_WINDOWS_BUILD)
#     test     the Windows tests under Wine, the test servers on this side of loopback
#     package  the NSIS installer
#     demo     the demo servers here, the installer run silently under Wine and the installed
#              program started on the display (Xvfb when none is set)
#     all      deps, build, test and package
# Installs what it needs through apt-get when missing (run as root or with sudo available).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${WC_WINDOWS_CACHE:-$HOME/.cache/wcartovia-windows}
build=${WC_WINDOWS_BUILD:-$root/build-windows}
host=x86_64-w64-mingw32
jobs=$(nproc)

say() { printf '%s windows: %s\n' "$(date +%H:%M:%S)" "$*"; }
die() {
    printf 'windows: %s\n' "$*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages named that are not installed yet.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
}

# --- deps --------------------------------------------------------------------------------------

# apt with a folder of its own that lists only the source packages of the registry the system
# uses, so that the system's own lists stay as they are.
apt_dir=$cache/apt
apt_options=(-o "Dir::Etc=$apt_dir/etc" -o "Dir::Etc::sourcelist=$apt_dir/etc/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/etc/sources.list.d" -o "Dir::Etc::preferencesparts=$apt_dir/etc/preferences.d"
    -o "Dir::State::lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1)
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)

source_apt() {
    mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" "$apt_dir/lists/partial" \
        "$apt_dir/cache/archives/partial"
    : >"$apt_dir/etc/sources.list"
    # The system's deb lines, turned into deb-src lines for the same registries and suites.
    python3 - "$apt_dir/etc/sources.list.d/debian-src.sources" /etc/apt/sources.list /etc/apt/sources.list.d/* <<'PY'
import re, sys
out, stanzas = sys.argv[1], []
for name in sys.argv[2:]:
    try:
        text = open(name).read()
    except (IsADirectoryError, FileNotFoundError):
        continue
    if name.endswith(".sources"):
        for block in re.split(r"\n\s*\n", text):
            fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*)$", block, re.M))
            if "deb" in fields.get("Types", "").split() and "debian" in fields.get("URIs", ""):
                stanzas.append((fields["URIs"], fields["Suites"], fields.get("Components", "main"),
                                fields.get("Signed-By")))
    else:
        for line in text.splitlines():
            m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S*debian\S*)\s+(\S+)\s+(.+)$", line.strip())
            if m:
                stanzas.append((m.group(2), m.group(3), m.group(4), None))
with open(out, "w") as f:
    for uris, suites, components, key in stanzas:
        f.write(f"Types: deb-src\nURIs: {uris}\nSuites: {suites}\nComponents: {components}\n")
        if key:
            f.write(f"Signed-By: {key}\n")
        f.write("\n")
PY
    if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
        apt-get "${apt_options[@]}" update -qq
    fi
}

# Prints the newest version of a source package whose files the registry serves (a security
# suite's index can name a version before its files are there).
fetch_source() {
    local package=$1 version
    mkdir -p "$cache/src"
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' |
        sort -u | sort -r -V); do
        if [ -f "$cache/src/${package}_${version#*:}.dsc" ] ||
            (cd "$cache/src" && apt-get "${apt_options[@]}" source --download-only -qq "$package=$version" \
                >/dev/null 2>&1); then
            echo "${version#*:}"
            return 0
        fi
    done
    die "no version of the source package $package could be fetched"
}

# Unpacks a fetched source package (dpkg-source checks its files against the .dsc, whose own
# checksums apt checked) with Debian's patches applied, into a fresh folder.
unpack_source() {
    local package=$1 version=$2 into=$3
    rm -rf "$into"
    dpkg-source --no-check -x "$cache/src/${package}_${version}.dsc" "$into" >/dev/null
}

# Runs a build command at the lowest priority with its output in the package's log.
quietly() {
    nice -n 19 "$@" >>"$log" 2>&1 || die "failed: $* (log: $log)"
}

build_openssl() {
    local src=$1 prefix=$2
    cd "$src"
    quietly ./Configure mingw64 --cross-compile-prefix=$host- CC=gcc-posix CXX=g++-posix \
        --prefix="$prefix" --libdir=lib shared no-tests
    quietly make -j"$jobs" build_libs
    quietly make install_dev
}

build_libpq() {
    local src=$1 prefix=$2
    cd "$src"
    quietly ./configure --host=$host CC=$host-gcc-posix --prefix="$prefix" \
        --with-ssl=openssl --without-readline --without-zlib --without-icu \
        --with-includes="$openssl_prefix/include" --with-libraries="$openssl_prefix/lib"
    local dir
    for dir in src/include src/common src/port src/interfaces/libpq; do
        quietly make -j"$jobs" -C "$dir"
    done
    quietly make -C src/include install
    quietly make -C src/interfaces/libpq install
    cp "$openssl_prefix"/bin/*.dll "$prefix/bin/"
}

build_curl() {
    local src=$1 prefix=$2
    cd "$src"
    quietly ./configure --host=$host CC=$host-gcc-posix --prefix="$prefix" \
        --enable-shared --disable-static --with-schannel --without-openssl --without-libpsl \
        --without-zlib --without-brotli --without-zstd --without-nghttp2 --without-libidn2 \
        --without-librtmp --without-libssh2 --without-libgsasl --disable-ldap --disable-ldaps \
        --disable-manual --disable-docs
    quietly make -j"$jobs" -C lib
    quietly make -C lib install
    quietly make -C include install
}

build_qtbase() {
    local src=$1 prefix=$2
    mkdir -p "$src/build"
    cd "$src/build"
    # Only what the program and its tests use: Core, Gui, Widgets, the windows platform plugin,
    # the windowsvista style and Test; the third-party code Qt carries instead of the system's.
    quietly ../configure -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr -release -shared \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-openssl -no-feature-sql \
        -no-feature-network -no-feature-printsupport -no-feature-concurrent -no-feature-xml \
        -no-feature-androiddeployqt -no-feature-windeployqt -no-feature-macdeployqt \
        -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype -no-libjpeg -no-gif \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    # Ninja's own progress counter ([done/total]) is what the progress line shows.
    quietly cmake --build . --parallel "$jobs"
    quietly cmake --install .
}

# Prints the prefix of a built package, building it first unless the cache has it.
# $1 the source package, $2 its version, $3 the build function, $4 the key's extra part.
cached_build() {
    local package=$1 version=$2 builder=$3 extra=${4:-}
    local name=$package-$version$extra
    local prefix=$cache/root/$name
    log=$cache/logs/$name.log
    if [ -f "$prefix/.done" ]; then
        say "$package $version: in the cache" >&2
        echo "$prefix"
        return 0
    fi
    mkdir -p "$cache/logs" "$cache/work"
    : >"$log"
    local started=$SECONDS
    say "$package $version: building (log: $log)" >&2
    rm -rf "$prefix"
    unpack_source "$package" "$version" "$cache/work/$name"
    show_progress "$package" "$log" >&2 &
    local progress=$!
    ("$builder" "$cache/work/$name" "$prefix") >&2 || {
        kill "$progress" 2>/dev/null
        exit 1
    }
    kill "$progress" 2>/dev/null || true
    wait "$progress" 2>/dev/null || true
    touch "$prefix/.done"
    rm -rf "${cache:?}/work/$name"
    say "$package $version: built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" >&2
    echo "$prefix"
}

# Every minute, the last progress mark in a build's log: Ninja's [done/total], or the last file
# compiled by make.
show_progress() {
    local package=$1 file=$2 mark
    while sleep 60; do
        mark=$(tail -c 20000 "$file" | grep -oE '^\[[0-9]+/[0-9]+\]' | tail -1 || true)
        [ -n "$mark" ] || mark=$(tail -c 20000 "$file" | grep -oE '[A-Za-z0-9_/.-]+\.(c|cpp)\b' | tail -1 || true)
        say "$package: ${mark:-working}" >&2
    done
}

step_deps() {
    need_packages g++-mingw-w64-x86-64-posix dpkg-dev make perl python3 bison flex ninja-build \
        cmake qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    source_apt
    local openssl_version libpq_version curl_version qt_version
    openssl_version=$(fetch_source openssl)
    libpq_version=$(fetch_source postgresql-15)
    curl_version=$(fetch_source curl)
    qt_version=$(fetch_source qt6-base)
    local missing=0 name
    for name in "openssl-$openssl_version" "postgresql-15-$libpq_version+openssl-$openssl_version" \
        "curl-$curl_version" "qt6-base-$qt_version"; do
        [ -f "$cache/root/$name/.done" ] || missing=1
    done
    [ $missing -eq 0 ] ||
        say "a first build of these takes about an hour on two free cores (Qt's base about 40 min)"
    openssl_prefix=$(cached_build openssl "$openssl_version" build_openssl)
    libpq_prefix=$(cached_build postgresql-15 "$libpq_version" build_libpq "+openssl-$openssl_version")
    curl_prefix=$(cached_build curl "$curl_version" build_curl)
    qt_prefix=$(cached_build qt6-base "$qt_version" build_qtbase)
    # The build step finds them through this file.
    cat >"$cache/prefixes.cmake" <<EOF
set(CMAKE_PREFIX_PATH "$qt_prefix;$libpq_prefix;$curl_prefix;$openssl_prefix")
set(QT_HOST_PATH "/usr")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake")
EOF
    say "deps ready: $cache/prefixes.cmake"
}

[ $# -gt 0 ] || die "usage: scripts/windows.sh deps|build|test|package|demo|all..."
for step in "$@"; do
    case "$step" in
    deps) step_deps ;;
    all) step_deps ;;
    *) die "unknown step: $step" ;;
    esac
done
