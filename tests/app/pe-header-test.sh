#!/bin/sh
# Kavoster.exe's PE header lets Windows XP SP3 (version 5.1) and every later
# Windows load it: a 32-bit Windows GUI image whose operating-system and
# subsystem versions are at most 5.1, since a loader refuses an image that
# asks for a later system than its own. It is large-address-aware, so that a
# capture buffer and a file view of a large range fit beside each other, and
# terminal-server aware, so that the Windows folder it asks for on a terminal
# server is the system's, not a private copy that the user can write to. And
# the exe ships without debug information, which sits in Kavoster.debug
# beside it.
#   pe-header-test.sh OBJDUMP KAVOSTER_EXE
set -eu
. "$(dirname "$0")/../helpers/objdump-listing.sh"
objdump=$1
exe=$2
listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
# The header fields (-p), then the section table (-h), in one listing; both
# binutils print them alike.
objdump_listing "$listing" "$objdump" -p -h "$exe"
status=0

field() { # field NAME: its value in the header, e.g. 4 for MajorOSystemVersion
    awk -v name="$1" '$1 == name { print $2; exit }' "$listing"
}
# A listing without one of these is not one that this check can read.
missing=""
for name in Characteristics Subsystem MajorOSystemVersion MinorOSystemVersion \
    MajorSubsystemVersion MinorSubsystemVersion DllCharacteristics; do
    [ -n "$(field $name)" ] || missing="$missing $name"
done
[ -z "$missing" ] || { echo "no$missing in $objdump's header listing of $exe"; exit 1; }
# After "Sections:" and "Idx Name Size VMA LMA File off Algn", a line for
# each section and one for its flags.
names=$(awk '/^Sections:/ { table = 1; next } table && $1 ~ /^[0-9]+$/ && $2 ~ /^\./ { print $2 }' "$listing")
[ -n "$names" ] || { echo "no section table in $objdump's listing of $exe"; exit 1; }

has_flag() { # has_flag HEX FLAG, HEX with or without its 0x
    case ${1#0x} in "" | *[!0-9a-fA-F]*) return 1 ;; esac
    [ $((0x${1#0x} & $2)) -ne 0 ]
}
at_most_5_1() { # at_most_5_1 WHAT MAJOR MINOR
    if [ "$2" -lt 5 ] || { [ "$2" -eq 5 ] && [ "$3" -le 1 ]; }; then
        echo "ok: $1 $2.$3"
    else
        echo "$1 $2.$3 is later than Windows XP's 5.1"; status=1
    fi
}

if grep -q 'file format pei-i386$' "$listing"; then
    echo "ok: a 32-bit image"
else
    echo "not a 32-bit image: $(grep -m1 'file format' "$listing" || echo 'no file format named')"; status=1
fi
[ "$(field Subsystem)" = 00000002 ] && echo "ok: Windows GUI" || { echo "subsystem $(field Subsystem), not Windows GUI (2)"; status=1; }
at_most_5_1 "operating-system version" "$(field MajorOSystemVersion)" "$(field MinorOSystemVersion)"
at_most_5_1 "subsystem version" "$(field MajorSubsystemVersion)" "$(field MinorSubsystemVersion)"

characteristics=$(field Characteristics)
if has_flag "$characteristics" 0x20; then
    echo "ok: large-address-aware"
else
    echo "not large-address-aware: Characteristics $characteristics, 0x20 unset"; status=1
fi
characteristics=$(field DllCharacteristics)
if has_flag "$characteristics" 0x8000; then
    echo "ok: terminal-server aware"
else
    echo "not terminal-server aware: DllCharacteristics $characteristics, 0x8000 unset"; status=1
fi

debug=$(printf '%s\n' "$names" | awk '/^\.debug/ { printf " %s", $0 }')
if [ -z "$debug" ]; then
    echo "ok: no debug information among $(printf '%s\n' "$names" | wc -l) sections, $(wc -c <"$exe") bytes"
else
    echo "debug information in the exe:$debug"; status=1
fi
symbols=$(dirname "$exe")/Kavoster.debug
if printf '%s\n' "$names" | grep -qx '\.gnu_debuglink' &&
    "$objdump" -h "$symbols" 2>/dev/null | grep -q ' \.debug_info '; then
    echo "ok: the symbols are in $symbols, $(wc -c <"$symbols") bytes"
else
    echo "no debug link to $symbols, or no symbols in it"; status=1
fi
exit $status
