#!/bin/sh
# Writes the release archives of a built Kavoster.exe, the same bytes from
# every build of the same commit:
#
#   dist.sh VERSION EXE DEBUG SOURCE_DIR OUT_DIR
#
# OUT_DIR gets Kavoster-VERSION.zip (the exe, LICENSE.txt and README.txt, at
# the archive's top level), Kavoster-VERSION-debug.zip (Kavoster.debug) and
# SHA256SUMS, which lists both archives and the exe inside the first. With
# KAV_RELEASE_TAG set (the release workflow sets it to the pushed tag), it
# refuses a tag other than vVERSION.
#
# The archives are written by Info-ZIP's zip, given fixed entries: a fixed
# order, one time for every entry (SOURCE_DATE_EPOCH, or the time of the
# source tree's last commit), mode 0644, and no extra fields (-X: no Unix
# times, owner or group), no folder entries (-D). The texts get Windows line
# ends, for Notepad.
set -eu
[ $# -eq 5 ] || { echo "usage: $0 VERSION EXE DEBUG SOURCE_DIR OUT_DIR" >&2; exit 2; }
version=$1 exe=$2 debug=$3 src=$4 out=$5
export LC_ALL=C TZ=UTC

if [ -n "${KAV_RELEASE_TAG:-}" ] && [ "$KAV_RELEASE_TAG" != "v$version" ]; then
    echo "dist: the tag $KAV_RELEASE_TAG is not v$version, the version of the program's resource" >&2
    exit 1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=""
    [ -n "$SOURCE_DATE_EPOCH" ] ||
        { echo "dist: $src is no git checkout: set SOURCE_DATE_EPOCH to the time of its commit" >&2; exit 1; }
fi
# A zip entry's time is in local time, to two seconds, from 1980 on.
[ "$SOURCE_DATE_EPOCH" -ge 315532800 ] || SOURCE_DATE_EPOCH=315532800

name=Kavoster-$version
mkdir -p "$out"
stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/program" "$stage/debug"
cp "$exe" "$stage/program/Kavoster.exe"
sed 's/\r*$/\r/' "$src/LICENSE" >"$stage/program/LICENSE.txt"
sed -e "s/@VERSION@/$version/g" -e 's/\r*$/\r/' "$src/app/README.txt" >"$stage/program/README.txt"
cp "$debug" "$stage/debug/Kavoster.debug"
chmod 0644 "$stage"/program/* "$stage"/debug/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/program/* "$stage"/debug/*

rm -f "$out/$name.zip" "$out/$name-debug.zip" "$out/SHA256SUMS"
(cd "$stage/program" && zip -q -X -D -9 "$stage/$name.zip" Kavoster.exe LICENSE.txt README.txt)
(cd "$stage/debug" && zip -q -X -D -9 "$stage/$name-debug.zip" Kavoster.debug)
(cd "$stage" && { sha256sum "$name.zip" "$name-debug.zip" && (cd program && sha256sum Kavoster.exe); } >SHA256SUMS)
mv "$stage/$name.zip" "$stage/$name-debug.zip" "$stage/SHA256SUMS" "$out/"
echo "dist: wrote $out/$name.zip, $out/$name-debug.zip and $out/SHA256SUMS"
