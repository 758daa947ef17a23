#!/bin/sh
# Not a test: takes a picture of each of the program's dialogs under the
# build tree's Xvfb, to look at by eye (texts not cut off, Russian readable).
#
#   tests/ui/preview-dialogs.sh BUILD_DIR [OUT_DIR]
#
# Needs xwd (x11-apps) and convert (ImageMagick). Without a window manager the
# windows have no frame.
set -eu
build=$(cd "$1" && pwd)
out=${2:-$build/dialog-previews}
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh
session=$here/../../cmake/wine-session.sh
mkdir -p "$out"

"$session" start "$build"
trap '"$session" stop "$build"' EXIT INT TERM
display=:$(cat "$build/wine/display")
for id in 102 100 129; do
    "$run" "$build/tests/ui/dialog_preview.exe" "$id" 6 &
    pid=$!
    sleep 4
    xwd -root -display "$display" | convert xwd:- -trim "png:$out/dialog-$id.png"
    wait "$pid" || true
    echo "$out/dialog-$id.png"
done
