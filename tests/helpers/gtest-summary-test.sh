#!/bin/sh
# cmake/gtest-summary.sh, which runs every GoogleTest program of the suite:
# it passes on the program's exit status, and fails a program that exits 0
# without GoogleTest's closing summary (one that ended before its tests did).
#   gtest-summary-test.sh CHECK
set -u
check=$1
failed=0

# expect STATUS WHAT SCRIPT: the check's status when the program is
# `sh -c SCRIPT`.
expect() {
    want=$1 what=$2 script=$3
    got=0
    out=$(sh "$check" sh -c "$script") || got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAILED: $what: status $got, not $want; it printed:"
        printf '%s\n' "$out"
        failed=1
    fi
}

summary='[==========] 2 tests from 1 test suite ran. (1 ms total)'
expect 0 "the summary of two tests" "echo '$summary'; echo '[  PASSED  ] 2 tests.'"
expect 0 "the summary of one test" "echo '[  PASSED  ] 1 test.'"
expect 0 "no test chosen" "echo '[  PASSED  ] 0 tests.'"
expect 1 "ended in a test with status 0" "echo '[ RUN      ] A.B'"
expect 1 "no output at all" "exit 0"
expect 1 "the words elsewhere in a line" "echo 'see [  PASSED  ] 2 tests.'"
expect 1 "a failing run" "echo '[  PASSED  ] 1 test.'; echo '[  FAILED  ] 1 test'; exit 1"
expect 77 "a skipped run's status" "echo 'skipped: no disk'; exit 77"

# What the program printed reaches the log, in its order.
out=$(sh "$check" sh -c "echo one; echo two >&2; echo '[  PASSED  ] 1 test.'")
[ "$out" = "one
two
[  PASSED  ] 1 test." ] || { echo "FAILED: the output came out as: $out"; failed=1; }

[ "$failed" -eq 0 ] && echo "ok: gtest-summary.sh"
exit "$failed"
