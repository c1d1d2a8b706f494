#!/usr/bin/env bash
# Proves the README's commands on a truly fresh system: a minimal Debian 12 root made by
# debootstrap. Steps, all by default:
#   test     a clean clone of this repository inside the root, the test command alone
#   run      then the run command until the main window is up under Xvfb
#   package  the Debian package, built here by scripts/package.sh (or the one given in $DEB),
#            installed in the root by apt, and the installed program started by its desktop
#            entry's Exec line under Xvfb until the main window is up
#   scripts/fresh-debian.sh ROOT [test] [run] [package]
# Needs root and debootstrap on the host. ROOT is created when missing and reused after.
# Each step that shows the main window leaves a screenshot in ROOT/root (X window dump).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:?usage: $0 ROOT [test] [run] [package]}
shift
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(test run package)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" "$mirror"

mounts=(proc sys dev dev/pts dev/shm)
unmount() {
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        mountpoint -q "$root/${mounts[i]}" && umount -l "$root/${mounts[i]}"
    done
}
trap unmount EXIT
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "$@"; }

# Waits up to 15 minutes for the main window on the virtual screen, takes a screenshot, then
# ends the command started (job %1).
cat > "$root/root/await-main-window.sh" <<'CHECK'
shot=$1
for _ in $(seq 900); do
    if xwininfo -root -tree | grep -q '"fMenuCartovia"'; then
        echo "main window shown"
        sleep 2
        echo "its icon sizes:" $(xprop -name fMenuCartovia _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p')
        xwd -root -silent > "$shot"
        kill %1
        exit 0
    fi
    sleep 1
done
echo "no main window" >&2
kill %1
exit 1
CHECK

x11_tools() {
    in_root bash -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils x11-apps >/dev/null'
}

clone() {
    # The clone holds what is committed, as CI sees it. A minimal root has no git.
    rm -rf "$root/root/wCartovia"
    git clone -q "$here" "$root/root/wCartovia.git-clone"
    mv "$root/root/wCartovia.git-clone" "$root/root/wCartovia"
}

step_test() {
    echo "== the test command"
    clone
    in_root bash -c 'cd /root/wCartovia && bash scripts/test.sh'
}

step_run() {
    echo "== the run command, until the main window is shown"
    [ -d "$root/root/wCartovia" ] || clone
    x11_tools
    in_root xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
        'cd /root/wCartovia && { bash scripts/start.sh & } && source /root/await-main-window.sh /root/main-window.xwd'
    echo "screenshot: $root/root/main-window.xwd"
}

step_package() {
    echo "== the package, installed by apt and started from its desktop entry"
    local deb=${DEB:-}
    [ -n "$deb" ] || deb=$(bash "$here/scripts/package.sh" | tail -n 1)
    rm -f "$root"/root/wcartovia_*.deb
    cp "$deb" "$root/root/"
    # A package left by an earlier run goes first, so that apt installs it anew.
    in_root bash -c 'export DEBIAN_FRONTEND=noninteractive; cd /root && apt-get purge -y -qq wcartovia >/dev/null &&
        apt-get update -qq && apt install -y -qq ./wcartovia_*.deb >/dev/null 2>/root/apt.log ||
        { cat /root/apt.log >&2; exit 1; }'
    in_root dpkg -s wcartovia | grep -E '^(Package|Version|Depends|Recommends):'
    x11_tools
    local entry=/usr/share/applications/org.wcartovia.wcartovia.desktop
    local exec
    # The entry's field codes (%f, %U, ...) stand for files to open: none here.
    exec=$(sed -n 's/^Exec=//p' "$root$entry" | sed 's/ *%[fFuUick]//g')
    echo "Exec line of $entry: $exec"
    in_root xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
        "cd /root && { $exec & } && source /root/await-main-window.sh /root/package-window.xwd"
    echo "screenshot: $root/root/package-window.xwd"
}

for step in "${steps[@]}"; do
    case "$step" in
    test | run | package) "step_$step" ;;
    *)
        echo "unknown step: $step (test, run, package)" >&2
        exit 2
        ;;
    esac
done
