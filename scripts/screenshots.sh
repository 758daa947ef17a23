#!/bin/sh
# The pictures of docs/, as Kavoster shows them under Wine: the main dialog,
# its system menu, the about box and the hex view over a program's image.
#
#   scripts/screenshots.sh [BUILD_DIR]     (default: build/mingw)
#
# Needs xdotool and ImageMagick's import, which the build and the tests do
# not. Runs in a Wine session of its own (cmake/wine-session.sh alone): an
# Xvfb display without a window manager, so Wine draws the window frames
# itself. It types real keys into whatever has the focus there, so it never
# joins a session it did not start (a test run's, make run's): it refuses
# while one runs, and a run that comes meanwhile waits for it to end. It
# knows its own session by the token that the session hands its command and
# keeps in the build tree's wine/alone while it lasts. The about box is
# opened as a user opens it: a click on the window's icon opens the system
# menu, and its last item is chosen with the keyboard. The hex view is that
# of tests/helpers/HexViewShot.cpp, over the tests' target process, whose
# image sits at 0x00400000.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/mingw}" && pwd)
exe=$build/app/Kavoster.exe
shot=$build/tests/helpers/kav_hex_view_shot.exe
out=$root/docs

own_session() {
    [ -n "${KAV_WINE_SESSION_ALONE:-}" ] && [ "${KAV_WINE_SESSION:-}" = "$build" ] &&
        [ "$(cat "$build/wine/alone" 2>/dev/null)" = "$KAV_WINE_SESSION_ALONE" ]
}

if ! own_session; then
    [ -f "$exe" ] || { echo "screenshots: no $exe; run make build first" >&2; exit 2; }
    for tool in xdotool import; do
        command -v $tool >/dev/null || { echo "screenshots: $tool is missing (xdotool, imagemagick)" >&2; exit 2; }
    done
    cmake --build "$build" --target kav_hex_view_shot
    exec "$root/cmake/wine-session.sh" alone "$build" -- "$root/scripts/screenshots.sh" "$build"
fi

pid=
finish() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
}
trap finish EXIT

# The window whose name matches, once it is shown; at most 30 s.
wait_window() {
    i=0
    while :; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        i=$((i + 1))
        [ $i -le 150 ] || { echo "screenshots: no window \"$1\"" >&2; return 1; }
        sleep 0.2
    done
}

# Escape N times through the keyboard, to the window with the focus: a key
# sent to a given window fails once the press has closed it, before the
# release arrives. Then the program's end, at most 10 s.
close_with_escapes() {
    n=$1
    shift
    while [ "$n" -gt 0 ]; do
        xdotool key Escape
        sleep 0.5
        n=$((n - 1))
    done
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
    ! kill -0 "$pid" 2>/dev/null || { echo "screenshots: $1 did not end" >&2; exit 1; }
    pid=
}

mkdir -p "$out"
wine "$exe" &
pid=$!
main=$(wait_window '^Kavoster$')
sleep 1
import -window "$main" "$out/main-dialog.png"

# The system menu pops up under the icon at the left of the caption, inside
# the window: the picture is the window's own rectangle of the screen.
xdotool mousemove --window "$main" 10 10 click 1
sleep 1
crop=$(xdotool getwindowgeometry --shell "$main" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2}
        END { if (x == "" || y == "" || w == "" || h == "") exit 1; printf "%dx%d+%d+%d", w, h, x, y }') ||
    { echo "screenshots: xdotool gave no geometry for the main dialog" >&2; exit 1; }
import -window root -crop "$crop" "$out/system-menu.png"
xdotool key Up Return
about=$(wait_window '^About Kavoster$')
sleep 1
import -window "$about" "$out/about-box.png"
close_with_escapes 2 Kavoster.exe

wine "$shot" 60 &
pid=$!
view=$(wait_window ' Base address: 0x00400000$')
sleep 1
import -window "$view" "$out/hex-view.png"
# The view's Escape ends the main dialog under it too.
close_with_escapes 1 kav_hex_view_shot.exe

echo "saved $out/main-dialog.png $out/system-menu.png $out/about-box.png $out/hex-view.png"
