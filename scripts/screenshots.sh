#!/bin/sh
# Screenshots of the main dialog, its system menu and the about box, as
# Kavoster.exe shows them under Wine, saved as PNGs under docs/.
#
#   scripts/screenshots.sh [BUILD_DIR]     (default: build/mingw)
#
# Runs in the build tree's Wine session (cmake/wine-session.sh): an Xvfb
# display without a window manager, so Wine draws the window frames itself.
# The about box is opened as a user opens it: a click on the window's icon
# opens the system menu, and its last item is chosen with the keyboard.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/mingw}" && pwd)
exe=$build/app/Kavoster.exe
out=$root/docs
session=$root/cmake/wine-session.sh

[ -f "$exe" ] || { echo "screenshots: no $exe; run make build first" >&2; exit 2; }
for tool in xdotool import; do
    command -v $tool >/dev/null || { echo "screenshots: $tool is missing (xdotool, imagemagick)" >&2; exit 2; }
done

owner=0
if ! [ -f "$build/wine/display" ] || ! kill -0 "$(cat "$build/wine/xvfb.pid" 2>/dev/null || echo 0)" 2>/dev/null; then
    "$session" start "$build"
    owner=1
fi
eval "export $("$session" env "$build" | tr '\n' ' ')"
export WINEARCH=win32 WINEDEBUG=-all

wine "$exe" &
pid=$!

finish() {
    kill "$pid" 2>/dev/null || true
    [ $owner = 0 ] || "$session" stop "$build"
}
trap finish EXIT

# The window of that name, once it is shown; at most 30 s.
wait_window() {
    i=0
    while :; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        i=$((i + 1))
        [ $i -le 150 ] || { echo "screenshots: no window \"$1\"" >&2; return 1; }
        sleep 0.2
    done
}

mkdir -p "$out"
main=$(wait_window Kavoster)
sleep 1
import -window "$main" "$out/main-dialog.png"

# The system menu pops up under the icon at the left of the caption.
xdotool mousemove --window "$main" 10 10 click 1
sleep 1
import -window root -crop "$(xdotool getwindowgeometry --shell "$main" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END {printf "640x400+%d+%d", x, y}')" "$out/system-menu.png"
xdotool key Up Return
about=$(wait_window "About Kavoster")
sleep 1
import -window "$about" "$out/about-box.png"

# Through the keyboard, to the window with the focus: a key sent to a given
# window fails once the press has closed it, before the release arrives.
xdotool key Escape
sleep 0.5
xdotool key Escape
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
echo "saved $out/main-dialog.png $out/system-menu.png $out/about-box.png"
