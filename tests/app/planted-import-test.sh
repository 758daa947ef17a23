#!/bin/sh
# The imports check read by this machine's objdump, whichever binutils it is,
# on an exe that imports a Windows 8 function (PlantedImport.cpp): it must
# read the exe's import tables, refuse that function and nothing else.
#   planted-import-test.sh OBJDUMP PLANTED_IMPORT_EXE
set -u
planted="not on the list of Windows XP SP3 exports: kernel32.dll GetSystemTimePreciseAsFileTime"
status=0
output=$(sh "$(dirname "$0")/imports-test.sh" "$1" "$2" 2>&1) || status=$?
printf '%s\n' "$output"
refused=$(printf '%s\n' "$output" | grep -v '^ok: ')
if [ $status -eq 0 ]; then
    echo "the imports check passed an exe that imports GetSystemTimePreciseAsFileTime"
elif [ "$refused" != "$planted" ]; then
    echo "the imports check should have refused the planted import alone"
elif ! printf '%s\n' "$output" | grep -qx 'ok: kernel32.dll'; then
    echo "the imports check did not read kernel32.dll"
else
    echo "ok: the imports check refuses the planted import, and it alone"
    exit 0
fi
exit 1
