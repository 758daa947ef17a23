#!/bin/sh
# Runs a command in a clean clone of this checkout's HEAD inside a fresh
# Debian 13 (trixie) root, as a new user's machine would have it: made with
# debootstrap's minbase variant from the Debian mirror this machine's apt
# already uses, with only make and git added.
#
#   scripts/debian13.sh [CMD...]     (default: make test)
#
# Needs root (debootstrap, chroot and the bind mounts). The minbase root is
# made once and kept in a cache folder outside the checkout
# (KAV_DEBIAN13_CACHE, default /var/cache/kavoster/debian13), together with
# the packages that apt downloads inside it; each run copies that root anew,
# so that the project's install step starts from nothing every time, and
# removes the copy afterwards. Whatever this script mounts it unmounts on
# every way out, and it never removes a root that still has anything mounted
# in it.
set -eu

[ "$(id -u)" -eq 0 ] || { echo "debian13: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
[ $# -gt 0 ] || set -- make test

src=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache=${KAV_DEBIAN13_CACHE:-/var/cache/kavoster/debian13}
base=$cache/base
root=$cache/root.$$
mkdir -p "$cache/archives"

# The first Debian archive that apt's sources name (deb822 or one-line form),
# not the security archive; Debian's own address when there is none.
mirror() {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed -n -e 's/^URIs:[[:space:]]*//p' \
            -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\).*/\2/p' "$f"
    done | tr ' ' '\n' | grep -m1 '/debian/*$' || echo http://deb.debian.org/debian
}

if [ ! -f "$base/.ready" ]; then
    command -v debootstrap >/dev/null || {
        echo "debian13: installing debootstrap"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null ||
            { apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null; }
    }
    url=$(mirror)
    echo "debian13: making the minbase root from $url (kept in $base)"
    # Made beside its final place and moved there whole, so that a run that
    # was stopped half-way never leaves a root that looks ready.
    rm -rf --one-file-system "$base.new"
    debootstrap --variant=minbase --include=make,git trixie "$base.new" "$url" >"$cache/debootstrap.log" 2>&1 ||
        { tail -20 "$cache/debootstrap.log" >&2; echo "debian13: debootstrap failed" >&2; exit 1; }
    touch "$base.new/.ready"
    rm -rf --one-file-system "$base"
    mv "$base.new" "$base"
fi

mounted=""
mounts_left() { grep -q " $root[/ ]" /proc/self/mounts; }
cleanup() {
    status=$?
    trap - EXIT INT TERM HUP
    # Processes the command left in the root (a Wine server, an Xvfb) hold
    # its mounts: end them first.
    for p in /proc/[0-9]*; do
        case "$(readlink "$p/root" 2>/dev/null)" in
            "$root" | "$root"/*) kill -9 "${p#/proc/}" 2>/dev/null || true ;;
        esac
    done
    for m in $mounted; do # innermost first: the list is kept in that order
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null ||
            echo "debian13: could not unmount $m" >&2
    done
    if mounts_left; then
        echo "debian13: $root still has something mounted; left in place" >&2
        [ "$status" -ne 0 ] || status=1
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

echo "debian13: copying the root to $root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

bind() { # bind FROM TO
    mkdir -p "$2"
    mount --bind "$1" "$2"
    mounted="$2 $mounted"
}
bind /proc "$root/proc"
bind /sys "$root/sys"
bind /dev "$root/dev"
bind /dev/pts "$root/dev/pts"
# Wine's X11 driver needs shared memory.
bind /dev/shm "$root/dev/shm"
# The packages apt downloads, so that a second run does not fetch them again.
bind "$cache/archives" "$root/var/cache/apt/archives"

git clone -q --no-hardlinks "$src" "$root/root/kavoster"
echo "debian13: $(git -C "$root/root/kavoster" log -1 --format='%h %s'), in $(cat "$root/etc/debian_version")"

# A new user's environment: nothing of this machine's but what CI sets.
# Waited for in the background: the shell runs a trap only once the command
# it waits for in the foreground has ended, so a stopped run would keep its
# mounts until then; `wait` gives way to the trap at once, and the cleanup
# ends what runs in the root.
env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    chroot "$root" sh -c 'cd /root/kavoster && exec "$@"' sh "$@" </dev/null &
wait $!
