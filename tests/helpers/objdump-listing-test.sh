#!/bin/sh
# The checks that read objdump's listing of an exe, fed saved listings in
# place of the exe's (saved-listing.sh stands in for objdump):
#   listings/planted-2.40.txt, planted-2.44.txt   binutils 2.40's and 2.44's
#       `objdump -p -h` of a Kavoster.exe into which a Windows 8 function
#       (GetSystemTimePreciseAsFileTime) and a comctl32 import by ordinal
#       (410, SetWindowSubclass, which XP exports by ordinal only) were
#       planted, cut down to a few imports and without the base relocations;
#       listings/debug-sections.txt, `objdump -h` of its Kavoster.debug. Both
#       formats must read alike, every field and row of them;
#   listings/planted-llvm-14.txt   llvm-objdump's listing of that exe, a
#       format that the checks do not read;
#   listings/sections.txt   `objdump -h` alone (both versions print it
#       alike), a listing without the header fields or the import tables;
#   and, cut from planted-2.44.txt here, import tables without a DLL, and
#       DLLs without a function.
# Each check must fail on the planted imports and on each listing it cannot
# read, and say why.
#   objdump-listing-test.sh TESTS_SOURCE_DIR
set -u
tests=$1
listings=$tests/helpers/listings
objdump=$tests/helpers/saved-listing.sh
failed=0
# Laid out as the build lays out the exe and its symbols, which the header
# check looks for beside it.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$listings/debug-sections.txt" "$folder/Kavoster.debug"

run() { # run CHECK LISTING: the check's output, and its status in $status
    case $1 in
        imports) script=$tests/app/imports-test.sh ;;
        comctl32) script=$tests/platform/comctl32-imports-test.sh ;;
        header) script=$tests/app/pe-header-test.sh ;;
    esac
    cp "$2" "$folder/Kavoster.exe"
    status=0
    output=$(sh "$script" "$objdump" "$folder/Kavoster.exe" 2>&1) || status=$?
    # Without the sizes of the files, which are the listings' own.
    output=$(printf '%s\n' "$output" | sed 's/, [0-9]* bytes$//')
    name=$(basename "$2")
}
report() { # report CHECK PROBLEM [EXPECTED]: the problem, then what the check printed
    echo "$1 check, $name: $2"
    [ $# -lt 3 ] || { echo "  expected:"; printf '%s\n' "$3" | sed 's/^/    /'; echo "  printed:"; }
    printf '%s\n' "$output" | sed 's/^/    /'
    failed=1
}
expect() { # expect CHECK LISTING passes|fails OUTPUT: passes or fails, printing exactly OUTPUT
    run "$1" "$2"
    if [ "$3" = passes ] && [ $status -ne 0 ]; then
        report "$1" "failed"
    elif [ "$3" = fails ] && [ $status -eq 0 ]; then
        report "$1" "passed"
    elif [ "$output" != "$4" ]; then
        report "$1" "$3, printing something else" "$4"
    else
        echo "ok: $1 check, $name: $3, printing what it should"
    fi
}
expect_message() { # expect_message CHECK LISTING MESSAGE: fails, saying MESSAGE
    run "$1" "$2"
    if [ $status -eq 0 ]; then
        report "$1" "passed"
    elif ! printf '%s\n' "$output" | grep -qF -- "$3"; then
        report "$1" "did not say \"$3\""
    else
        echo "ok: $1 check, $name: fails: $3"
    fi
}

# Every DLL read, every function read, and only the two planted ones refused.
planted_imports="ok: comctl32.dll
imported by ordinal, which the list cannot vouch for: comctl32.dll 410
ok: comctl32.dll
ok: kernel32.dll
not on the list of Windows XP SP3 exports: kernel32.dll GetSystemTimePreciseAsFileTime"
header="ok: a 32-bit image
ok: Windows GUI
ok: operating-system version 4.0
ok: subsystem version 4.0
ok: large-address-aware
ok: terminal-server aware
ok: no debug information among 11 sections
ok: the symbols are in $folder/Kavoster.debug"
for version in 2.40 2.44; do
    expect imports "$listings/planted-$version.txt" fails "$planted_imports"
    expect comctl32 "$listings/planted-$version.txt" fails "comctl32 imports: #410 InitCommonControlsEx"
    expect header "$listings/planted-$version.txt" passes "$header"
done

sed '/DLL Name:/,/^$/d' "$listings/planted-2.44.txt" >"$folder/no-dll.txt"
tab=$(printf '\t')
sed "/^$tab[0-9a-f]\\{8\\}  /d" "$listings/planted-2.44.txt" >"$folder/no-function.txt"
unknown="is not in an import table as binutils 2.40 or 2.44 prints it"
for check in imports comctl32; do
    expect_message $check "$listings/planted-llvm-14.txt" "line 51 $unknown"
    expect_message $check "$listings/sections.txt" "no import tables in the listing"
    expect_message $check "$folder/no-dll.txt" "no DLL in the import tables"
    expect_message $check "$folder/no-function.txt" "no function listed under comctl32.dll"
    expect_message $check /dev/null "printed nothing"
done
expect_message header "$listings/planted-llvm-14.txt" "no section table"
expect_message header "$listings/sections.txt" "no Characteristics Subsystem MajorOSystemVersion"
expect_message header /dev/null "printed nothing"
exit $failed
