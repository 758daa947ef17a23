#!/bin/sh
# Runs a Windows executable of a build tree under Wine, in that tree's
# session (wine-session.sh run). Used as CMAKE_CROSSCOMPILING_EMULATOR, so
# `ctest` and `add_custom_command` run Windows programs through it.
# With KAV_USE_DISPLAY=1 the caller's own X display is kept (make run).
set -eu

exe=$1; shift
here=$(cd "$(dirname "$0")" && pwd)

# The build tree is the nearest folder above the executable with a CMakeCache.
dir=$(cd "$(dirname "$exe")" && pwd)
while [ ! -f "$dir/CMakeCache.txt" ]; do
    [ "$dir" != / ] || { echo "wine-run: $exe is not in a build tree" >&2; exit 2; }
    dir=$(dirname "$dir")
done
build=$dir

if [ "${KAV_WINE_SESSION:-}" != "$build" ]; then
    export KAV_CALLER_DISPLAY="${DISPLAY:-}"
    exec "$here/wine-session.sh" run "$build" -- "$here/wine-run.sh" "$exe" "$@"
fi

if [ "${KAV_USE_DISPLAY:-0}" = 1 ]; then
    if [ -n "${KAV_CALLER_DISPLAY:-}" ]; then
        export DISPLAY="$KAV_CALLER_DISPLAY"
    else
        echo "wine-run: no DISPLAY; the program runs on the build tree's Xvfb ($DISPLAY), unseen" >&2
    fi
fi

# The session's own processes (wineserver, services.exe, explorer.exe, ...)
# start from the first program that needs them and keep its standard error
# open for as long as they run. Were that the pipe ctest reads, the test would
# not end before them, so the program writes its standard error to a file,
# which tail passes on as it grows, up to the program's end: a program that a
# time-out ends has shown what it wrote until then.
if [ -t 2 ]; then
    exec wine "$exe" "$@"
fi
err=$(mktemp "$build/wine/stderr.XXXXXX")
# In the background, so that tail can follow it; with the caller's standard
# input, which a background command would lose.
wine "$exe" "$@" 2>"$err" <&0 &
program=$!
tail -n +1 -f -s 0.1 --pid=$program "$err" >&2
status=0
wait $program || status=$?
rm -f "$err"
exit $status
