#!/bin/sh
# The version label of the running executable when its path is 259, 260 and
# 300 characters long, the buffer holding 260 with the terminator; and 259
# with one character that is two bytes in ANSI under 932 (260 bytes, which do
# not fit with the terminator) and is lacking from 1252 and 1251. Wine's
# CreateProcess refuses such paths, so each copy of the probe is started the
# way a user would start it: `wine` with its Unix path, from real folders.
#
#   long-path-test.sh WINE_RUN PROBE_EXE DECOY_EXE
#
# Where the path does not fit, a copy of DECOY_EXE (another version) lies at
# the start of the path cut where the system cuts it: that version must not
# show either.
set -eu

run=$1
probe=$2
decoy=$3
base=$(cd "$(dirname "$probe")" && pwd)/long-path.$$
trap 'rm -rf "$base"' EXIT INT TERM

# Wine shows the Unix file system as drive Z:, so "/a/b" is "Z:\a\b".
windows_length() {
    echo $((${#1} + 2))
}

repeat() {
    printf "%$2s" "" | tr ' ' "$1"
}

failed=0
# check INDEX LENGTH EXPECTED [CHARACTER]: CHARACTER, one UTF-16 unit however
# many bytes it takes in the Unix name, starts the file name.
check() {
    index=$1 length=$2 expected=$3 character=${4:-}
    folder=$base/$index
    mkdir -p "$folder"
    while [ $((length - $(windows_length "$folder") - 1)) -gt 110 ]; do
        folder=$folder/$(repeat d 60)
        mkdir "$folder"
    done
    units=0
    [ -z "$character" ] || units=1
    name=$character$(repeat p $((length - $(windows_length "$folder") - 1 - 4 - units))).exe
    exe=$folder/$name
    cp "$probe" "$exe"
    if [ "$length" -ge 260 ]; then
        cut=$(printf %s "$exe" | cut -c "1-$((259 - 2))")
        [ ${#cut} -gt $((${#folder} + 1)) ] || { echo "case $index: the cut falls outside the file name"; exit 1; }
        cp "$decoy" "$cut"
    fi
    actual=$(timeout 120 "$run" "$exe" | tr -d '\r') || actual="(failed to run: $?) $actual"
    if [ "$actual" = "$expected" ]; then
        echo "case $index, path of $length: $actual"
    else
        echo "case $index, path of $length: expected \"$expected\", got \"$actual\""
        failed=1
    fi
}

check 0 259 "path=1 terminated=1 length=259 label=Kavoster v. 1.1.0.2"
check 1 260 "path=0 terminated=1 length=0 label=Kavoster v. 0.0.0.0"
check 2 300 "path=0 terminated=1 length=0 label=Kavoster v. 0.0.0.0"
# HIRAGANA LETTER A, 0x82 0xA0 under 932; written in UTF-8, as Wine reads
# Unix names under a UTF-8 locale (make test's are), and under no other.
if [ "$(locale charmap 2>/dev/null)" = UTF-8 ]; then
    check 3 259 "path=0 terminated=1 length=0 label=Kavoster v. 0.0.0.0" "$(printf '\343\201\202')"
else
    echo "case 3 skipped: the Unix locale is not UTF-8 ($(locale charmap 2>/dev/null)), Wine could not read the name"
fi
exit $failed
