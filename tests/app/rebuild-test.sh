#!/bin/sh
# Anyone who builds the same sources with the same toolchain gets the same
# Kavoster.exe, byte for byte, the same Kavoster.debug, whose CRC the exe's
# debug link holds, and the same release archives and SHA256SUMS (make
# dist). Two builds of the release archives alone, one after the other (so
# at different times), from two copies of the sources in folders of
# different names and depths: one with its build tree inside the sources,
# as the presets lay it out, and with the tests configured too, as make test
# has them; one with it beside them, and without the tests, as make dist has
# them.
#   rebuild-test.sh SOURCE_DIR WORK_DIR JOBS OBJDUMP CMAKE GENERATOR BUILD_TYPE TOOLCHAIN [no-build-map]
# With no-build-map, the copies are built without mapping their build tree
# out of the debug information, which this test must then find (the planted
# run, rebuild-planted-test.sh).
# TOOLCHAIN is the toolchain file, by its path inside SOURCE_DIR when it is
# one of the sources: each build then takes its own copy's. WORK_DIR is
# emptied first, and removed when both match.
set -eu
src=$1 work=$2 jobs=$3 objdump=$4 cmake=$5 generator=$6 buildType=$7 toolchain=$8 plant=${9:-}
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
    if [ "$plant" = no-build-map ]; then
        options=$tree/cmake/Kavoster.cmake
        # shellcheck disable=SC2016
        sed -i 's/ -ffile-prefix-map=${CMAKE_BINARY_DIR}=\.//' "$options"
        ! grep -q 'file-prefix-map=${CMAKE_BINARY_DIR}' "$options" ||
            { echo "could not take the build tree's map out of $options"; exit 2; }
    fi
done
oneBuild=$one/build/mingw
twoBuild=$work/second-copy/obj

# The archives' entry times: the commit's, which the copies, having no git
# of their own, take from here.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

build() { # build SOURCES BUILD_TREE TESTS
    echo "building the release archives from $1 in $2"
    case $toolchain in
        /*) toolchainFile=$toolchain ;;
        *) toolchainFile=$1/$toolchain ;;
    esac
    mkdir -p "$2"
    "$cmake" -S "$1" -B "$2" -G "$generator" -DCMAKE_BUILD_TYPE="$buildType" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchainFile" -DKAV_TESTS="$3" >"$2/configure.log" 2>&1 ||
        { cat "$2/configure.log"; exit 1; }
    "$cmake" --build "$2" --target dist -j "$jobs" >"$2/build.log" 2>&1 ||
        { tail -40 "$2/build.log"; exit 1; }
}
build "$one" "$oneBuild" ON
build "$two" "$twoBuild" OFF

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
for tree in "$one" "$two"; do
    made=$(cd "$tree/dist" && ls | tr '\n' ' ')
    case $made in
        "Kavoster-"*"-debug.zip Kavoster-"*".zip SHA256SUMS ") ;;
        *) echo "make dist in $tree wrote: $made"; exit 1 ;;
    esac
done
for name in Kavoster.exe Kavoster.debug $(cd "$one/dist" && ls); do
    case $name in
        *.exe | *.debug) a=$oneBuild/app/$name b=$twoBuild/app/$name ;;
        *) a=$one/dist/$name b=$two/dist/$name ;;
    esac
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
        case $name in
            *.exe | *.debug) where=$(place "$a" $((at - 1))) ;;
            *) where="" ;;
        esac
        printf '  0x%06x  %s %s  %s\n' $((at - 1)) "$byteA" "$byteB" "$where"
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
