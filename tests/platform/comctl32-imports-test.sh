#!/bin/sh
# The exe of the common-controls test may import from comctl32 only what
# the framework calls, so that nothing else loads comctl32 before the
# framework asks for it.
#   comctl32-imports-test.sh OBJDUMP EXE
set -eu
# objdump's words are read below: in English, whatever the host's language.
export LC_ALL=C
objdump=$1
exe=$2

# The functions listed under comctl32.dll's "DLL Name" line, up to the next DLL.
functions=$("$objdump" -p "$exe" | awk '
    /DLL Name:/ { inside = (tolower($3) == "comctl32.dll"); next }
    inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print $3 }')
echo "comctl32 imports: ${functions:-none}"
[ "$functions" = "InitCommonControlsEx" ]
