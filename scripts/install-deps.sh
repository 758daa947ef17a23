#!/bin/sh
# Installs the Debian packages, and generates the locales, that a make
# command needs, and does nothing when all of them are present already:
#
#   install-deps.sh run    building Kavoster.exe and running it (make run)
#   install-deps.sh dist   that, and the archive writer (make dist)
#   install-deps.sh test   everything the tests need as well (make test)
#
# Needs root or sudo only when something is missing.
set -eu

purpose=${1:-test}
case $purpose in
    run | dist | test) ;;
    *) echo "usage: $0 run|dist|test" >&2; exit 2 ;;
esac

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
# The hex view's "Courier New" is Liberation Mono in the Wine prefix: without
# it the columns do not line up.
need fonts-liberation           file /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf

if [ "$purpose" != run ]; then
    # Info-ZIP's zip writes the release archives (scripts/dist.sh).
    need zip                    have zip
fi

missing_locales=""
if [ "$purpose" = test ]; then
    need googletest             file /usr/src/googletest/CMakeLists.txt
    need clang                  have clang++
    # The sanitizer and fuzzer runtimes of the release's own clang (14 on
    # Debian 12, 19 on Debian 13): both releases name them so, without a
    # version.
    need libclang-rt-dev        pkg libclang-rt-dev
    need xxd                    have xxd
    # zipinfo and unzip read the release archives back; PyYAML reads the
    # release workflow.
    need unzip                  have zipinfo
    need python3-yaml           /usr/bin/python3 -c 'import yaml'

    # `make test` runs the Windows tests under the ANSI code pages 1251 and
    # 932 too, and the hex view's page tests under 874, 1255, 1258 and 936,
    # which Wine takes from these Unix locales (the Makefile and
    # tests/ui/CMakeLists.txt name each one's).
    for l in ru_RU.UTF-8 ja_JP.UTF-8 th_TH.UTF-8 he_IL.UTF-8 vi_VN.UTF-8 zh_CN.UTF-8; do
        # However `locale -a` spells the charset: ja_JP.utf8, ja_JP.UTF-8.
        locale -a 2>/dev/null | tr -d '-' | grep -qix "$(printf '%s' "$l" | tr -d '-')" ||
            missing_locales="$missing_locales $l"
    done
    [ -z "$missing_locales" ] || need locales pkg locales
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

# After the packages, as locale-gen comes with them.
generate_locales() {
    [ -n "$missing_locales" ] || return 0
    echo "install-deps: generating locales:$missing_locales"
    gen=/etc/locale.gen
    for l in $missing_locales; do
        line="$l ${l#*.}" # as locale.gen lists it: "ja_JP.UTF-8 UTF-8"
        if grep -qx "# *$line" "$gen" 2>/dev/null; then
            $SUDO sed -i "s/^# *$line\$/$line/" "$gen"
        elif ! grep -qx "$line" "$gen" 2>/dev/null; then
            printf '%s\n' "$line" | $SUDO tee -a "$gen" >/dev/null
        fi
    done
    $SUDO locale-gen
}

[ -z "$missing" ] && { generate_locales; exit 0; }

echo "install-deps: installing for make $purpose:$missing"
export DEBIAN_FRONTEND=noninteractive
case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
esac
$SUDO apt-get update -q
# With their recommends, as Wine needs them: its X11 driver libraries and
# fonts come that way.
# shellcheck disable=SC2086
$SUDO apt-get install -y -q $missing
generate_locales
