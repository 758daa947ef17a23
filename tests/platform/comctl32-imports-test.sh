#!/bin/sh
# The exe of the common-controls test may import from comctl32 only what
# the framework calls, so that nothing else loads comctl32 before the
# framework asks for it.
#   comctl32-imports-test.sh OBJDUMP EXE
set -eu
. "$(dirname "$0")/../helpers/objdump-listing.sh"
objdump=$1
exe=$2
listing=$(mktemp)
imports=$(mktemp)
trap 'rm -f "$listing" "$imports"' EXIT

objdump_listing "$listing" "$objdump" -p "$exe"
import_rows "$listing" >"$imports" || { echo "cannot read the imports of $exe from $objdump's listing"; exit 1; }
# By name or "#ordinal", from every table of comctl32's (a table each for
# every spelling of the DLL's name that the libraries use).
functions=$(awk '$1 == "comctl32.dll" && $2 != "-" { printf "%s%s", sep, $2; sep = " " }' "$imports")
echo "comctl32 imports: ${functions:-none}"
[ "$functions" = "InitCommonControlsEx" ]
