#!/bin/sh
# scripts/test-summary.sh, which ends `make test`, read against the JUnit
# files of real ctest runs: it names each run's failed tests, says why each
# skipped test and GoogleTest case was skipped, and fails when a run failed.
#   test-summary-test.sh SUMMARY CMAKE CTEST WORK_DIR
# WORK_DIR (emptied first) holds a small ctest project whose tests pass, fail
# and skip in each of the ways the suite's do.
set -u
summary=$1 cmake=$2 ctest=$3 work=$4
failed=0

rm -rf "$work"
mkdir -p "$work/project"
# A case that GoogleTest skips in a program that passes, its lines ended as a
# Windows program's are under Wine.
printf '%s\r\n' '[ RUN      ] System.Named' 'SmokeTest.cpp:35: Skipped' 'no code page named' '' \
    '[  SKIPPED ] System.Named (0 ms)' '[  PASSED  ] 0 tests.' >"$work/gtest-output"
cat >"$work/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(summary NONE)
enable_testing()
add_test(NAME passes COMMAND /bin/sh -c "echo fine")
add_test(NAME fails COMMAND /bin/sh -c "echo boom; exit 3")
add_test(NAME by_regex COMMAND /bin/sh -c "echo 'skipped: no disk & <no mount>'")
set_tests_properties(by_regex PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
add_test(NAME by_code COMMAND /bin/sh -c "echo 'a note'; echo 'cannot mount here'; exit 77")
set_tests_properties(by_code PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME with_case COMMAND cat [==[$work/gtest-output]==])
add_test(NAME missing COMMAND [==[$work/no-such-program]==])
EOF
"$cmake" -S "$work/project" -B "$work/build" >"$work/configure.log" 2>&1 ||
    { echo "FAILED: the project did not configure:"; cat "$work/configure.log"; exit 1; }

# run JUNIT [CTEST_ARGS ...]: one ctest run; sets status to ctest's.
run() {
    junit=$1
    shift
    status=0
    (cd "$work/build" && "$ctest" --output-junit "$junit" "$@" >/dev/null 2>&1) || status=$?
}

# expect STATUS WHAT ARGS...: the summary of the runs ARGS gives STATUS and
# prints each line of $lines (in any order among its own).
expect() {
    want=$1 what=$2
    shift 2
    got=0
    out=$(sh "$summary" "$@") || got=$?
    [ "$got" -eq "$want" ] || { echo "FAILED: $what: status $got, not $want"; failed=1; }
    printf '%s\n' "$lines" | while IFS= read -r line; do
        printf '%s\n' "$out" | grep -qxF -- "$line" || { echo "FAILED: $what: no line \"$line\""; exit 1; }
    done || failed=1
    [ "$failed" -eq 0 ] || printf 'it printed:\n%s\n' "$out"
}

run "$work/all.xml"
lines='all: 2 passed; failed: fails missing (Unable to find executable)
  skipped by_regex: no disk & <no mount>
  skipped by_code: cannot mount here
  skipped with_case, case System.Named: no code page named
1 of the runs failed'
expect 1 "a run with failed and skipped tests" all "$status" "$work/all.xml"

run "$work/green.xml" -R '^(passes|with_case|by_regex)$'
lines='green: 2 passed
  skipped by_regex: no disk & <no mount>
  skipped with_case, case System.Named: no code page named'
expect 0 "a run that passed" green "$status" "$work/green.xml"

lines='first: 2 passed
second: 2 passed, but ctest exited 8 with no failed test in its results
third: no results (ctest exited 2)
2 of the runs failed'
expect 1 "runs that failed outside their tests" first 0 "$work/green.xml" second 8 "$work/green.xml" \
    third 2 "$work/none.xml"

[ "$failed" -eq 0 ] && rm -rf "$work" && echo "ok: test-summary.sh"
exit "$failed"
