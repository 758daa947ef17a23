#!/bin/sh
# Installs the Debian packages the build and the tests need, and does nothing
# when all of them are present already. Run by `make build`, `make test` and
# `make run`; needs root or sudo only when something is missing.
set -eu

missing=""
need() { # need PACKAGE TEST-COMMAND...
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}
have() { command -v "$1"; }
file() { test -e "$1"; }
pkg()  { dpkg-query -W -f='${Status}' "$1" | grep -q 'install ok installed'; }

need cmake                      have cmake
need ninja-build                have ninja
need make                       have make
need g++-mingw-w64-i686-win32   have i686-w64-mingw32-g++-win32
need binutils-mingw-w64-i686    have i686-w64-mingw32-windres
need wine                       have wine
need wine32:i386                pkg wine32:i386
need xvfb                       have Xvfb
need googletest                 file /usr/src/googletest/CMakeLists.txt
need fonts-liberation           file /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf
need clang                      have clang++
need libclang-rt-14-dev         pkg libclang-rt-14-dev
need xxd                        have xxd

[ -z "$missing" ] && exit 0

echo "install-deps: installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
esac
$SUDO apt-get update -q
# With their recommends, as Wine needs them: its X11 driver libraries and
# fonts come that way.
# shellcheck disable=SC2086
$SUDO apt-get install -y -q $missing
