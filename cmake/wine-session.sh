#!/bin/sh
# The Wine test session of one build tree: a Wine prefix inside the tree
# (never ~/.wine), created once, and an Xvfb server for the windows.
#
#   wine-session.sh start BUILD_DIR   create the prefix if needed, start Xvfb
#   wine-session.sh stop  BUILD_DIR   end every Wine process of the prefix and Xvfb
#   wine-session.sh env   BUILD_DIR   print the variables a Wine process needs
#
# CTest runs start and stop as fixture set-up and clean-up around the Windows
# tests; the run wrapper calls them itself when it finds no session.
set -eu

cmd=$1
build=$(cd "$2" && pwd)
state=$build/wine
prefix=$state/prefix
here=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installer dialogs while the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_alive() {
    [ -f "$state/xvfb.pid" ] && [ -f "$state/display" ] &&
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

start() {
    mkdir -p "$state"
    exec 9>"$state/lock"
    flock -w 120 9
    if [ ! -f "$prefix/.ready" ]; then
        rm -rf "$prefix"
        timeout 180 wineboot -i >/dev/null 2>&1 || true
        timeout 60 wine regedit /S "$(winepath -w "$here/wine-prefix.reg" 2>/dev/null)" >/dev/null 2>&1
        timeout 60 wineserver -w
        # Debian's Wine does not load the fonts of its own data folder: the
        # caption buttons need Marlett, message boxes and menus Tahoma.
        for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
            [ -f "/usr/share/wine/fonts/$font" ] &&
                cp "/usr/share/wine/fonts/$font" "$prefix/drive_c/windows/Fonts/" || true
        done
        touch "$prefix/.ready"
    fi
    if ! xvfb_alive; then
        rm -f "$state/display" "$state/xvfb.pid"
        # -displayfd lets the server pick a free display itself, so parallel
        # build trees never race for a number.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
            3>"$state/display.tmp" 9>&- >/dev/null 2>&1 &
        echo $! >"$state/xvfb.pid"
        i=0
        while [ ! -s "$state/display.tmp" ]; do
            i=$((i + 1))
            [ $i -le 100 ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
            sleep 0.1
        done
        mv "$state/display.tmp" "$state/display"
    fi
}

stop() {
    [ -d "$state" ] || exit 0
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
    if [ -f "$state/xvfb.pid" ]; then
        pid=$(cat "$state/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$state/display" "$state/xvfb.pid" "$state"/stderr.*
}

case $cmd in
    start) start ;;
    stop) stop ;;
    env)
        echo "WINEPREFIX=$prefix"
        [ -f "$state/display" ] && echo "DISPLAY=:$(tr -d '\n' <"$state/display")"
        ;;
    *) echo "usage: $0 start|stop|env BUILD_DIR" >&2; exit 2 ;;
esac
