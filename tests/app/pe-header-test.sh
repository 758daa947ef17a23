#!/bin/sh
# Kavoster.exe's PE header lets Windows XP SP3 (version 5.1) and every later
# Windows load it: a 32-bit Windows GUI image whose operating-system and
# subsystem versions are at most 5.1, since a loader refuses an image that
# asks for a later system than its own. And the exe ships without debug
# information, which sits in Kavoster.debug beside it. It is terminal-server
# aware, so that the Windows folder it asks for on a terminal server is the
# system's, not a private copy that the user can write to.
#   pe-header-test.sh OBJDUMP KAVOSTER_EXE
set -eu
# objdump's words are read below: in English, whatever the host's language.
export LC_ALL=C
objdump=$1
exe=$2
header=$("$objdump" -p "$exe")
sections=$("$objdump" -h "$exe")
status=0

field() { # field NAME: its value in the header, e.g. 4 for MajorOSystemVersion
    printf '%s\n' "$header" | awk -v name="$1" '$1 == name { print $2; exit }'
}
at_most_5_1() { # at_most_5_1 WHAT MAJOR MINOR
    if [ "$2" -lt 5 ] || { [ "$2" -eq 5 ] && [ "$3" -le 1 ]; }; then
        echo "ok: $1 $2.$3"
    else
        echo "$1 $2.$3 is later than Windows XP's 5.1"; status=1
    fi
}

case $header in
    *"file format pei-i386"*) echo "ok: a 32-bit image" ;;
    *) echo "not a 32-bit image: $(printf '%s\n' "$header" | grep -m1 'file format')"; status=1 ;;
esac
[ "$(field Subsystem)" = 00000002 ] && echo "ok: Windows GUI" || { echo "subsystem $(field Subsystem), not Windows GUI (2)"; status=1; }
at_most_5_1 "operating-system version" "$(field MajorOSystemVersion)" "$(field MinorOSystemVersion)"
at_most_5_1 "subsystem version" "$(field MajorSubsystemVersion)" "$(field MinorSubsystemVersion)"

characteristics=$(field DllCharacteristics)
if [ $((0x${characteristics:-0} & 0x8000)) -ne 0 ]; then
    echo "ok: terminal-server aware"
else
    echo "not terminal-server aware: DllCharacteristics ${characteristics:-missing}, 0x8000 unset"; status=1
fi

debug=$(printf '%s\n' "$sections" | awk '$2 ~ /^\.debug/ { printf " %s", $2 }')
if [ -z "$debug" ]; then
    echo "ok: no debug information, $(wc -c <"$exe") bytes"
else
    echo "debug information in the exe:$debug"; status=1
fi
symbols=$(dirname "$exe")/Kavoster.debug
if printf '%s\n' "$sections" | grep -q ' \.gnu_debuglink ' &&
    "$objdump" -h "$symbols" 2>/dev/null | grep -q ' \.debug_info '; then
    echo "ok: the symbols are in $symbols, $(wc -c <"$symbols") bytes"
else
    echo "no debug link to $symbols, or no symbols in it"; status=1
fi
exit $status
