#!/bin/sh
# Runs a GoogleTest program and gives its exit status, except that a program
# that exits 0 without GoogleTest's closing summary fails: it ended before
# its tests did. Under Wine a test program that overflows its stack ends with
# status 0 right after "[ RUN      ]", which ctest would count as passed.
#
#   gtest-summary.sh CMD [ARGS ...]
set -u

out=$(mktemp "${TMPDIR:-/tmp}/kav-gtest.XXXXXX")
trap 'rm -f "$out"' EXIT
trap 'exit 1' INT TERM

# One file for both streams keeps their order for the reader of the log.
rc=0
"$@" >"$out" 2>&1 || rc=$?
cat "$out"
if [ "$rc" -eq 0 ] && ! grep -q '^\[  PASSED  \] [0-9][0-9]* tests*\.' "$out"; then
    echo "gtest-summary: exited 0 without GoogleTest's summary (\"[  PASSED  ] N tests.\"), so it ended before its tests did: $*"
    exit 1
fi
exit "$rc"
