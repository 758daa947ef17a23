#!/bin/sh
# The release archives as a Windows user gets them: exactly the program's
# files at the top level, with ASCII names, the built exe byte for byte, the
# texts with Windows line ends, every entry with the one time, mode 0644 and
# no extra field; SHA256SUMS true of them; the same bytes again from another
# folder at another time; a release tag other than the version refused.
#   dist-test.sh DIST_SH VERSION EXE DEBUG SOURCE_DIR WORK_DIR
set -eu
dist=$1 version=$2 exe=$3 debug=$4 src=$5 work=$6
export LC_ALL=C TZ=UTC
name=Kavoster-$version
rm -rf "$work"
mkdir -p "$work"

fail() { echo "FAIL: $*"; status=1; }
status=0

# A time with even seconds, as a zip entry keeps no odd ones.
export SOURCE_DATE_EPOCH=1767225600 # 2026-01-01 00:00:00
sh "$dist" "$version" "$exe" "$debug" "$src" "$work/one" >/dev/null

program=$work/one/$name.zip symbols=$work/one/$name-debug.zip
entries() { zipinfo -1 "$1" | tr '\n' ' '; }
[ "$(entries "$program")" = "Kavoster.exe LICENSE.txt README.txt " ] ||
    fail "$name.zip holds: $(entries "$program")"
[ "$(entries "$symbols")" = "Kavoster.debug " ] || fail "$name-debug.zip holds: $(entries "$symbols")"
for zip in "$program" "$symbols"; do
    zipinfo -1 "$zip" | grep -v '^[A-Za-z0-9._-]*$' | sed "s|^|FAIL: not a plain top-level ASCII name in $zip: |" |
        grep . && status=1
    # Mode, time: "-rw-r--r--  3.0 unx  SIZE  tx defX 20260101.000000 NAME".
    zipinfo -T "$zip" | awk -v zip="$zip" '$1 ~ /^[-d]/ && ($1 != "-rw-r--r--" || $7 != "20260101.000000") {
        print "FAIL: " zip ": " $0; bad = 1 } END { exit bad }' || status=1
    extra=$(zipinfo -v "$zip" | grep 'length of extra field:' | grep -cv ' 0 bytes' || true)
    [ "$extra" -eq 0 ] || fail "$zip: $extra entries with an extra field"
done

unzip -p "$program" Kavoster.exe | cmp -s - "$exe" || fail "Kavoster.exe in $name.zip is not $exe"
unzip -p "$symbols" Kavoster.debug | cmp -s - "$debug" || fail "Kavoster.debug in $name-debug.zip is not $debug"
for text in LICENSE.txt README.txt; do
    unzip -p "$program" "$text" >"$work/$text"
    lines=$(wc -l <"$work/$text")
    crlf=$(grep -c "$(printf '\r')\$" "$work/$text" || true)
    [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
tr -d '\r' <"$work/LICENSE.txt" | cmp -s - "$src/LICENSE" || fail "LICENSE.txt is not LICENSE"
grep -q "^Kavoster $version" "$work/README.txt" || fail "README.txt does not start with Kavoster $version"
grep -n '@[A-Z]*@' "$work/README.txt" && fail "README.txt keeps a placeholder"

(cd "$work/one" && cp "$exe" Kavoster.exe && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS: $(cat "$work/one/SHA256SUMS")"
[ "$(wc -l <"$work/one/SHA256SUMS")" -eq 3 ] || fail "SHA256SUMS lists other than the two archives and the exe"

# The same inputs copied elsewhere, with other file times, a second later.
mkdir -p "$work/elsewhere/input"
cp "$exe" "$debug" "$work/elsewhere/input/"
touch "$work/elsewhere/input/"*
sleep 1
sh "$dist" "$version" "$work/elsewhere/input/$(basename "$exe")" "$work/elsewhere/input/$(basename "$debug")" \
    "$src" "$work/elsewhere/two" >/dev/null
for f in "$name.zip" "$name-debug.zip" SHA256SUMS; do
    cmp -s "$work/one/$f" "$work/elsewhere/two/$f" || fail "$f differs when made again elsewhere"
done

if KAV_RELEASE_TAG=v0.0.0 sh "$dist" "$version" "$exe" "$debug" "$src" "$work/tag" >"$work/tag.log" 2>&1; then
    fail "a release tag v0.0.0 was taken for version $version"
else
    grep -q "is not v$version" "$work/tag.log" || fail "the refused tag's message: $(cat "$work/tag.log")"
fi
KAV_RELEASE_TAG=v$version sh "$dist" "$version" "$exe" "$debug" "$src" "$work/tag" >/dev/null ||
    fail "the release tag v$version was refused"

[ "$status" -ne 0 ] || { echo "ok: $name.zip, $name-debug.zip and SHA256SUMS"; rm -rf "$work"; }
exit $status
