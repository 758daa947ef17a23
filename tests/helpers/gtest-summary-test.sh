#!/bin/sh
# cmake/gtest-summary.sh, which runs every GoogleTest program of the suite:
# it passes on the program's exit status, and fails a program that exits 0
# without GoogleTest's closing summary (one that ended before its tests did),
# and what a program printed reaches the log as it comes, so that a test that
# ctest ends at its time-out still shows how far it got.
#   gtest-summary-test.sh CHECK CMAKE CTEST WORK_DIR
# WORK_DIR (emptied first) holds a small ctest project of one test that
# never ends.
set -u
check=$1 cmake=$2 ctest=$3 work=$4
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

# A test that ctest ends at its time-out: ctest kills the wrapper and every
# process below it, and keeps of the test's output what reached it before.
# The program's TMPDIR shows that the wrapper leaves no file of its own there.
# ctest 3.25 kills the program too; should another not, it is ended here.
rm -rf "$work"
mkdir -p "$work/project" "$work/tmp"
cat >"$work/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(timed_out NONE)
enable_testing()
add_test(NAME hangs COMMAND /bin/sh [==[$check]==] /bin/sh -c "printf '[ RUN      ] %s\\n' Slow.Case; echo \$\$ >$work/program.pid; exec sleep 60")
set_tests_properties(hangs PROPERTIES TIMEOUT 5)
EOF
if ! "$cmake" -S "$work/project" -B "$work/build" >"$work/configure.log" 2>&1; then
    echo "FAILED: the project of a test that times out did not configure:"
    cat "$work/configure.log"
    failed=1
else
    out=$(cd "$work/build" && TMPDIR="$work/tmp" "$ctest" --output-on-failure 2>&1)
    case $out in
        *"hangs "*"***Timeout"*) ;;
        *) echo "FAILED: ctest did not end the test at its time-out; it printed:"; printf '%s\n' "$out"; failed=1 ;;
    esac
    case $out in
        *"[ RUN      ] Slow.Case"*) ;;
        *) echo "FAILED: the log of the timed-out test lacks what it printed:"; printf '%s\n' "$out"; failed=1 ;;
    esac
    left=$(ls -A "$work/tmp")
    [ -z "$left" ] || { echo "FAILED: the killed run left files in TMPDIR: $left"; failed=1; }
fi
[ ! -s "$work/program.pid" ] || kill "$(cat "$work/program.pid")" 2>/dev/null || true

[ "$failed" -eq 0 ] && rm -rf "$work" && echo "ok: gtest-summary.sh"
exit "$failed"
