#!/bin/sh
# What a Windows program writes reaches wine-run.sh's output while the
# program runs, standard error too: a test that a time-out ends has shown
# what it wrote until then. The program writes a line to each stream and
# hangs; both lines must come before it is killed.
#   wine-run-test.sh WINE_RUN WRITES_THEN_HANGS_EXE WORK_DIR
set -u
wineRun=$1 exe=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
out=$work/out err=$work/err

"$wineRun" "$exe" >"$out" 2>"$err" &
wrapper=$!
i=0
while ! { grep -q '^kav-stderr: ' "$err" && grep -q '^kav-stdout: ' "$out"; } && [ $i -lt 300 ]; do
    sleep 0.1
    i=$((i + 1))
done
# As ctest ends a test at its time-out: the wrapper and everything below it,
# found through /proc (the fourth field of a process's stat is its parent).
below() { # below PID: the processes below PID, the nearest first
    for stat in /proc/[0-9]*/stat; do
        read -r pid _ _ parent _ <"$stat" 2>/dev/null || continue
        [ "$parent" = "$1" ] && echo "$pid" && below "$pid"
    done
}
pids="$wrapper $(below "$wrapper")"
# shellcheck disable=SC2086
kill -9 $pids 2>/dev/null
wait "$wrapper" 2>/dev/null

status=0
grep -q '^kav-stderr: ' "$err" || { echo "FAIL: the program's standard error did not come while it ran"; status=1; }
grep -q '^kav-stdout: ' "$out" || { echo "FAIL: the program's standard output did not come while it ran"; status=1; }
[ $status -ne 0 ] || { echo "ok: both streams came while the program ran"; rm -rf "$work"; }
exit $status
