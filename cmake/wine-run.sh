#!/bin/sh
# Runs a Windows executable of a build tree under Wine, in that tree's test
# session (see wine-session.sh). Used as CMAKE_CROSSCOMPILING_EMULATOR, so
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

owner=0
if ! [ -f "$build/wine/display" ] || ! kill -0 "$(cat "$build/wine/xvfb.pid" 2>/dev/null || echo 0)" 2>/dev/null; then
    "$here/wine-session.sh" start "$build"
    owner=1
fi
saved_display=${DISPLAY:-}
eval "export $("$here/wine-session.sh" env "$build" | tr '\n' ' ')"
[ "${KAV_USE_DISPLAY:-0}" = 1 ] && [ -n "$saved_display" ] && export DISPLAY="$saved_display"
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}

if [ $owner = 0 ]; then
    exec wine "$exe" "$@"
fi
rc=0
wine "$exe" "$@" || rc=$?
"$here/wine-session.sh" stop "$build"
exit $rc
