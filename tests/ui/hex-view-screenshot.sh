#!/bin/sh
# Not a test: takes a picture of the hex view as "HexView" opens it over a
# target process's image, under the build tree's Xvfb, to look at by eye
# (columns lined up, a full page in the window).
#
#   tests/ui/hex-view-screenshot.sh BUILD_DIR [PNG [BASE]]
#
# Needs xwd (x11-apps) and convert (ImageMagick). Without a window manager the
# window has no frame.
set -eu
build=$(cd "$1" && pwd)
png=${2:-$build/hex-view.png}
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh
session=$here/../../cmake/wine-session.sh
for tool in xwd convert; do
    command -v $tool >/dev/null || { echo "hex-view-screenshot: $tool is missing (x11-apps, imagemagick)" >&2; exit 2; }
done

"$session" start "$build"
trap '"$session" stop "$build"' EXIT INT TERM
display=:$(cat "$build/wine/display")
out=$(mktemp)
"$run" "$build/tests/ui/hex_view_shot.exe" 5 "${3:-0x00400000}" >"$out" 2>&1 &
pid=$!
i=0
until grep -q '^VIEW ' "$out"; do
    i=$((i + 1))
    [ $i -le 100 ] || { cat "$out"; echo "the hex view did not open" >&2; exit 1; }
    sleep 0.1
done
sleep 1
set -- $(grep '^VIEW ' "$out" | tr -d '\r')
xwd -root -display "$display" | convert xwd:- -crop "${4}x${5}+${2}+${3}" +repage "png:$png"
wait "$pid" || true
rm -f "$out"
echo "$png"
