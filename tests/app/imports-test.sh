#!/bin/sh
# Kavoster.exe is one standalone file: it may import only DLLs that every
# Windows system has, never a runtime of the toolchain.
#   imports-test.sh OBJDUMP KAVOSTER_EXE
set -eu
objdump=$1
exe=$2
allowed="kernel32.dll user32.dll gdi32.dll comctl32.dll advapi32.dll version.dll msvcrt.dll"

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "no imports found in $exe"; exit 1; }
status=0
for dll in $imports; do
    case " $allowed " in
        *" $dll "*) echo "ok: $dll" ;;
        *) echo "not a system DLL: $dll"; status=1 ;;
    esac
done
exit $status
