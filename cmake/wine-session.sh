#!/bin/sh
# The Wine session of one build tree: a Wine prefix inside the tree (never
# ~/.wine), created once, and an Xvfb server for the windows.
#
#   wine-session.sh run   BUILD_DIR [--] CMD...   run CMD in the session
#   wine-session.sh alone BUILD_DIR [--] CMD...   run CMD in a session of its own
#   wine-session.sh start BUILD_DIR              start the session
#   wine-session.sh stop  BUILD_DIR              stop what start started
#
# Each starts the session only when none runs and stops only what it started,
# so a run inside another one (a test during ctest, a second program while
# `make run` is open) leaves that one's Wine and Xvfb alone. `alone` is for
# a command that types into whatever has the focus on the display (the
# pictures): it refuses to run while any other session runs, and keeps the
# lock until it has stopped its own, so no other run joins it (they wait).
# CMD gets WINEPREFIX, DISPLAY (the Xvfb), WINEARCH and WINEDEBUG (-all
# unless set); a run that started the session stops it once CMD has ended
# and every other run in it has too.
# Under `alone`, CMD also gets KAV_WINE_SESSION_ALONE, a token that the file
# wine/alone of the build tree holds while that session lasts and no other:
# how CMD tells that the session it is in is its own.
# CTest runs start and stop as fixture set-up and clean-up around the Windows
# tests, which run through cmake/wine-run.sh.
set -eu

cmd=${1:-}
[ $# -ge 2 ] || { echo "usage: $0 run|alone|start|stop BUILD_DIR [--] [CMD...]" >&2; exit 2; }
build=$(cd "$2" && pwd)
shift 2
state=$build/wine
prefix=$state/prefix
here=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}

xvfb_alive() {
    [ -f "$state/xvfb.pid" ] && [ -f "$state/display" ] &&
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

# Every run holds a shared lock on this file while its command runs. None
# held and no start marker: the session was left by a run that was killed,
# and whoever comes next may take it over.
unused() {
    (flock -x -n 7) 7>>"$state/users"
}

create_prefix() {
    rm -rf "$prefix"
    # No Mono or Gecko installer dialogs while the prefix is created.
    WINEDLLOVERRIDES="mscoree,mshtml=" timeout 180 wineboot -i >/dev/null 2>&1 9>&- || true
    reg=$(winepath -w "$here/wine-prefix.reg" 2>/dev/null 9>&-) || reg=""
    [ -n "$reg" ] || { echo "wine-session: winepath gave no Windows path for wine-prefix.reg" >&2; exit 1; }
    timeout 60 wine regedit /S "$reg" >/dev/null 2>&1 9>&- || true
    timeout 60 wineserver -w 9>&-
    # regedit says nothing either way: a prefix without these settings would
    # open crash dialogs and wait on every window that closes, so it is
    # never taken as ready.
    grep -qx '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg" 2>/dev/null ||
        { echo "wine-session: the prefix did not take wine-prefix.reg" >&2; exit 1; }
    # Debian's Wine does not load the fonts of its own data folder: the
    # caption buttons need Marlett, message boxes and menus Tahoma.
    for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
        [ -f "/usr/share/wine/fonts/$font" ] &&
            cp "/usr/share/wine/fonts/$font" "$prefix/drive_c/windows/Fonts/" || true
    done
    touch "$prefix/.ready"
}

start_xvfb() {
    rm -f "$state/display" "$state/xvfb.pid"
    # -displayfd lets the server pick a free display itself, so parallel
    # build trees never race for a number. In a session of its own, so that
    # a Ctrl+C in the terminal (make run) ends the program, not the server
    # under it and its other windows: the session's stop ends it.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$state/display.tmp" 9>&- >/dev/null 2>&1 &
    echo $! >"$state/xvfb.pid"
    i=0
    while [ ! -s "$state/display.tmp" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    mv "$state/display.tmp" "$state/display"
}

# The lock that start and stop take, so that no run comes in between a
# stop's last look at the users and its end of the session.
lock() {
    mkdir -p "$state"
    exec 9>"$state/lock"
    flock -w 330 9 || { echo "wine-session: $state/lock stayed held" >&2; exit 1; }
}

# Sets owner to 1 when this call started the session (or took over a
# forsaken one), 0 when it found one running. Holds the lock; the caller
# lets it go.
enter() {
    lock
    owner=0
    if ! xvfb_alive; then
        [ -f "$prefix/.ready" ] || create_prefix
        start_xvfb
        owner=1
    elif [ ! -f "$state/started" ] && unused; then
        owner=1
    fi
}

stop_session() {
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
    if [ -f "$state/xvfb.pid" ]; then
        pid=$(cat "$state/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$state/display" "$state/xvfb.pid" "$state/started" "$state/alone" "$state"/stderr.*
}

leave() {
    status=$?
    trap - EXIT INT TERM
    if [ "$owner" = 1 ]; then
        # Runs that came in after this one go on in the session: wait for
        # them, bounded as a test is.
        flock -u 8
        lock
        flock -x -w 300 8 ||
            echo "wine-session: the session is still in use after 300 s; stopping it" >&2
        stop_session
    fi
    exit $status
}

run() {
    [ "${1:-}" != -- ] || shift
    [ $# -gt 0 ] || { echo "usage: $0 run BUILD_DIR [--] CMD..." >&2; exit 2; }
    if [ "${KAV_WINE_SESSION:-}" = "$build" ]; then
        exec "$@"
    fi
    enter
    exec 8>>"$state/users"
    flock -s 8
    exec 9>&-
    trap leave EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    DISPLAY=:$(tr -d '\n' <"$state/display")
    export DISPLAY KAV_WINE_SESSION="$build"
    # The lock stays with this shell: the session's own processes, which
    # the command starts and which outlive it, must not hold it.
    "$@" 8>&-
}

alone() {
    [ "${1:-}" != -- ] || shift
    [ $# -gt 0 ] || { echo "usage: $0 alone BUILD_DIR [--] CMD..." >&2; exit 2; }
    if [ -n "${KAV_WINE_SESSION:-}" ]; then
        echo "wine-session: already in the session of $KAV_WINE_SESSION; refusing to share a display" >&2
        exit 3
    fi
    lock
    if xvfb_alive; then
        if [ -f "$state/started" ] || ! unused; then
            echo "wine-session: a session runs in $build (tests, make run); refusing to share it" >&2
            exit 3
        fi
        # Forsaken by a run that was killed: nothing of it must show.
        stop_session
    fi
    [ -f "$prefix/.ready" ] || create_prefix
    start_xvfb
    token=$$.$(cat "$state/xvfb.pid")
    echo "$token" >"$state/alone"
    # The lock stays held (fd 9, this shell's alone) until the session has
    # stopped, so a run that comes meanwhile waits instead of joining.
    trap 'status=$?; trap - EXIT INT TERM; stop_session; exit $status' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    DISPLAY=:$(tr -d '\n' <"$state/display")
    export DISPLAY KAV_WINE_SESSION="$build" KAV_WINE_SESSION_ALONE="$token"
    "$@" 9>&-
}

case $cmd in
    run) run "$@" ;;
    alone) alone "$@" ;;
    start)
        enter
        [ "$owner" = 0 ] || touch "$state/started"
        ;;
    stop)
        [ -f "$state/started" ] || exit 0
        lock
        stop_session
        ;;
    *) echo "usage: $0 run|alone|start|stop BUILD_DIR [--] [CMD...]" >&2; exit 2 ;;
esac
