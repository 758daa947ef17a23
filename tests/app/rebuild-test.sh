#!/bin/sh
# Anyone who builds the same sources with the same toolchain gets the same
# Kavoster.exe, byte for byte, and the same Kavoster.debug, whose CRC the
# exe's debug link holds. Two builds of the exe alone, one after the other
# (so at different times), from two copies of the sources in folders of
# different names and depths: one with its build tree inside the sources,
# as the presets lay it out, and one with it beside them.
#   rebuild-test.sh SOURCE_DIR WORK_DIR JOBS OBJDUMP CMAKE GENERATOR BUILD_TYPE TOOLCHAIN
# TOOLCHAIN is the toolchain file, by its path inside SOURCE_DIR when it is
# one of the sources: each build then takes its own copy's. WORK_DIR is
# emptied first, and removed when both match.
set -eu
src=$1 work=$2 jobs=$3 objdump=$4 cmake=$5 generator=$6 buildType=$7 toolchain=$8
export LC_ALL=C

case $work in
    */rebuild) ;;
    *) echo "refusing to empty $work: not a folder named rebuild"; exit 2 ;;
esac

# The files git knows, as they are in the work tree (edits not committed
# yet included), so that an edit is checked before it is committed.
files=$(mktemp)
trap 'rm -f "$files" "$files.err"' EXIT
if ! git -C "$src" ls-files -z --cached --others --exclude-standard >"$files" 2>"$files.err" || [ ! -s "$files" ]; then
    echo "skipped: git lists no files of $src to copy: $(head -1 "$files.err")"
    exit 0
fi

rm -rf "$work"
one=$work/1/src
two=$work/second-copy/sources/kavoster
for tree in "$one" "$two"; do
    mkdir -p "$tree"
    # A file deleted but not yet removed from git's index is not copied.
    tar -C "$src" --null -T "$files" --ignore-failed-read -cf - 2>/dev/null | tar -C "$tree" -xf -
done
oneBuild=$one/build/mingw
twoBuild=$work/second-copy/obj

build() { # build SOURCES BUILD_TREE
    echo "building Kavoster.exe from $1 in $2"
    case $toolchain in
        /*) toolchainFile=$toolchain ;;
        *) toolchainFile=$1/$toolchain ;;
    esac
    mkdir -p "$2"
    "$cmake" -S "$1" -B "$2" -G "$generator" -DCMAKE_BUILD_TYPE="$buildType" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchainFile" >"$2/configure.log" 2>&1 ||
        { cat "$2/configure.log"; exit 1; }
    "$cmake" --build "$2" --target Kavoster -j "$jobs" >"$2/build.log" 2>&1 ||
        { tail -40 "$2/build.log"; exit 1; }
}
build "$one" "$oneBuild"
build "$two" "$twoBuild"

# The little-endian number at OFFSET of FILE (od reads in the host's order:
# x86's).
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

# Where OFFSET of a PE FILE lies: the header's time stamp or checksum, or the
# section table, or the section whose bytes hold it (objdump -h: name, size,
# file offset).
place() { # place FILE OFFSET
    pe=$(u32 "$1" 60)
    case $2 in
        $((pe + 8)) | $((pe + 9)) | $((pe + 10)) | $((pe + 11))) echo "PE time stamp"; return ;;
        $((pe + 88)) | $((pe + 89)) | $((pe + 90)) | $((pe + 91))) echo "PE checksum"; return ;;
    esac
    sectionTable=$((pe + 24 + $(u16 "$1" $((pe + 20)))))
    [ "$2" -ge "$sectionTable" ] || { echo "PE header"; return; }
    [ "$2" -ge $((sectionTable + 40 * $(u16 "$1" $((pe + 6))))) ] || { echo "section table"; return; }
    where=$("$objdump" -h "$1" | while read -r idx section size vma lma off rest; do
        # A section that the file only names (the code, in Kavoster.debug)
        # has no bytes in it, and 0 for its offset.
        case $idx in *[!0-9]* | "") continue ;; esac
        [ $((0x$off)) -ne 0 ] || continue
        if [ "$2" -ge $((0x$off)) ] && [ "$2" -lt $((0x$off + 0x$size)) ]; then
            printf '%s+0x%x\n' "$section" $(($2 - 0x$off))
            break
        fi
    done)
    echo "${where:-outside every section}"
}

status=0
for name in Kavoster.exe Kavoster.debug; do
    a=$oneBuild/app/$name b=$twoBuild/app/$name
    [ -s "$a" ] && [ -s "$b" ] || { echo "$name is missing or empty in a build: $a, $b"; exit 1; }
    sumA=$(sha256sum <"$a" | cut -d' ' -f1)
    sumB=$(sha256sum <"$b" | cut -d' ' -f1)
    if [ "$sumA" = "$sumB" ]; then
        echo "ok: $name is the same in both builds, $(wc -c <"$a") bytes, SHA-256 $sumA"
        continue
    fi
    status=1
    echo "$name differs: SHA-256 $sumA and $sumB, $(wc -c <"$a") and $(wc -c <"$b") bytes"
    diffs=$(cmp -l "$a" "$b" 2>/dev/null | wc -l)
    echo "  $diffs bytes differ; the first, from 0, with their bytes in octal:"
    cmp -l "$a" "$b" 2>/dev/null | head -16 | while read -r at byteA byteB; do
        printf '  0x%06x  %s %s  %s\n' $((at - 1)) "$byteA" "$byteB" "$(place "$a" $((at - 1)))"
    done
done
# What of either folder is left in the debug information: the paths that
# make the two differ.
for dbg in "$oneBuild/app/Kavoster.debug" "$twoBuild/app/Kavoster.debug"; do
    left=$(grep -a -o '[[:print:]]\{4,\}' "$dbg" | grep -F "$work/" | sort -u | head -5)
    [ -z "$left" ] || { echo "$dbg names its build's folders:"; printf '%s\n' "$left" | sed 's/^/  /'; status=1; }
done

if [ "$status" -eq 0 ]; then
    rm -rf "$work"
else
    echo "the two builds are kept in $work"
fi
exit $status
