#!/usr/bin/env bash
# Proves the README's two commands on a truly fresh system: a minimal Debian 12 root made
# by debootstrap, a clean clone of this repository inside it, the test command alone, then
# the run command until the main window is up under Xvfb.
#   scripts/fresh-debian.sh ROOT
# Needs root and debootstrap on the host. ROOT is created when missing and reused after.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:?usage: $0 ROOT}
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

# The clone holds what is committed, as CI sees it. A minimal root has no git.
rm -rf "$root/root/wCartovia"
git clone -q "$here" "$root/root/wCartovia.git-clone"
mv "$root/root/wCartovia.git-clone" "$root/root/wCartovia"

in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "$@"; }

echo "== the test command"
in_root bash -c 'cd /root/wCartovia && bash scripts/test.sh'

echo "== the run command, until the main window is shown"
in_root bash -c 'apt-get install -y -qq --no-install-recommends x11-utils x11-apps >/dev/null'
cat > "$root/root/main-window.sh" <<'CHECK'
cd /root/wCartovia
bash scripts/start.sh &
for _ in $(seq 900); do
    if xwininfo -root -tree | grep -q '"fMenuCartovia"'; then
        echo "main window shown"
        sleep 2
        xwd -root -silent > /root/main-window.xwd
        kill %1
        exit 0
    fi
    sleep 1
done
echo "no main window" >&2
kill %1
exit 1
CHECK
in_root xvfb-run -a -s "-screen 0 1024x768x24" bash /root/main-window.sh
echo "screenshot: $root/root/main-window.xwd"
