#!/bin/sh
# Runs a GoogleTest program and gives its exit status, except that a program
# that exits 0 without GoogleTest's closing summary fails: it ended before
# its tests did. Under Wine a test program that overflows its stack ends with
# status 0 right after "[ RUN      ]", which ctest would count as passed.
#
#   gtest-summary.sh CMD [ARGS ...]
set -u

# The program's lines pass on as they come, both streams in one so that the
# log keeps their order: at a time-out ctest kills this script with all that
# it started, and the log holds only what had reached ctest by then. No file
# is written, so a killed run leaves none behind. The shell's read takes a
# pipe a byte at a time, where awk would wait to fill its buffer. The
# filter's status says whether the summary came; the program's own comes back
# on fd 4. Neither fd 3 nor fd 4 is handed to the program: a process that it
# left running would keep the status from arriving.
exec 3>&1
rc=$( { { "$@" 2>&1 3>&- 4>&-; echo $? >&4; } | {
    seen=1
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line"
        case $line in
            "[  PASSED  ] "*) expr "$line" : '\[  PASSED  \] [0-9][0-9]* tests*\.' >/dev/null && seen=0 ;;
        esac
    done
    exit $seen
} >&3; } 4>&1 )
summary=$?
if [ "$rc" -eq 0 ] && [ "$summary" -ne 0 ]; then
    echo "gtest-summary: exited 0 without GoogleTest's summary (\"[  PASSED  ] N tests.\"), so it ended before its tests did: $*"
    exit 1
fi
exit "$rc"
