#!/bin/sh
# The summary that ends `make test`: for each of its ctest runs, how many
# tests passed and which failed, and for each test (or GoogleTest case) that
# was skipped, why, in the words of its own output. Each run comes as three
# arguments: a name for it, ctest's exit status, and the JUnit file that
# ctest wrote (--output-junit).
#
#   test-summary.sh NAME STATUS JUNIT_FILE [NAME STATUS JUNIT_FILE ...]
#
# Exits 1 when any run failed: ctest's status decides, so a file that cannot
# be read never passes a run that failed.
set -u

[ $# -gt 0 ] && [ $(($# % 3)) -eq 0 ] ||
    { echo "usage: $0 NAME STATUS JUNIT_FILE [NAME STATUS JUNIT_FILE ...]" >&2; exit 2; }

# One line per test: "failed NAME MESSAGE", "skipped NAME REASON" or
# "passed NAME", this one followed by "case NAME CASE REASON" for each
# GoogleTest case that the test skipped, fields apart by tabs. ctest writes an element to a line, the
# output of a test between <system-out> and </system-out>; it reports a test
# skipped by SKIP_RETURN_CODE or SKIP_REGULAR_EXPRESSION as "notrun" with a
# message that begins "SKIP_", and counts any other "notrun" (no executable,
# a fixture that failed) as failed. A skipped test's reason is the line of
# its output that begins "skipped: ", else GoogleTest's skip message, else
# its last line. GoogleTest prints a case's message after a line that ends
# ": Skipped" and before "[  SKIPPED ] CASE (N ms)".
readJunit() {
    LC_ALL=C awk '
        function attribute(line, key) {
            if (!match(line, key "=\"[^\"]*\"")) return ""
            return unescape(substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3))
        }
        function unescape(text) {
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
            gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
            return text
        }
        function take(line) {
            sub(/\r$/, "", line)
            if (line ~ /^skipped: / && said == "") said = substr(line, 10)
            if (line != "") last = line
            if (inCase && line ~ /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/) {
                split(line, word, " ")
                cases = cases "case\t" name "\t" word[4] "\t" caseWhy "\n"
                if (firstWhy == "") firstWhy = caseWhy
                inCase = 0
            } else if (inCase && caseWhy == "" && line != "") {
                caseWhy = line
            } else if (line ~ /: Skipped$/) {
                inCase = 1; caseWhy = ""
            }
        }
        /^[ \t]*<testcase / {
            name = attribute($0, "name"); status = attribute($0, "status")
            message = ""; said = ""; last = ""; firstWhy = ""; cases = ""; inCase = 0; inOut = 0
            next
        }
        /^[ \t]*<(skipped|failure) / { message = attribute($0, "message"); next }
        /^[ \t]*<system-out>/ && !inOut {
            line = $0; sub(/^[ \t]*<system-out>/, "", line); inOut = 1
            if (line ~ /<\/system-out>$/) { sub(/<\/system-out>$/, "", line); inOut = 0 }
            take(unescape(line)); next
        }
        inOut {
            line = $0
            if (line ~ /<\/system-out>$/) { sub(/<\/system-out>$/, "", line); inOut = 0 }
            take(unescape(line)); next
        }
        /^[ \t]*<\/testcase>/ {
            if (status == "fail" || (status == "notrun" && message !~ /^SKIP_/)) {
                # ctest 3.31 names every failure so; 3.25 leaves it empty.
                if (message == "Failed") message = ""
                printf "failed\t%s\t%s\n", name, message
            } else if (status == "notrun" || status == "disabled") {
                why = said != "" ? said : firstWhy != "" ? firstWhy : last != "" ? last : message
                printf "skipped\t%s\t%s\n", name, why
            } else {
                printf "passed\t%s\n%s", name, cases
            }
        }
    ' "$1"
}

echo "== Summary of the runs"
failedRuns=0
while [ $# -gt 0 ]; do
    run=$1 status=$2 junit=$3
    shift 3
    if [ ! -s "$junit" ]; then
        echo "$run: no results (ctest exited $status)"
        failedRuns=$((failedRuns + 1))
        continue
    fi
    results=$(readJunit "$junit")
    tab=$(printf '\t')
    passed=$(printf '%s\n' "$results" | grep -c "^passed$tab")
    failed=$(printf '%s\n' "$results" | awk -F '\t' '$1 == "failed" { printf " %s%s", $2, $3 != "" ? " (" $3 ")" : "" }')
    if [ -n "$failed" ]; then
        echo "$run: $passed passed; failed:$failed"
    elif [ "$status" -ne 0 ]; then
        echo "$run: $passed passed, but ctest exited $status with no failed test in its results"
    else
        echo "$run: $passed passed"
    fi
    [ -z "$failed" ] && [ "$status" -eq 0 ] || failedRuns=$((failedRuns + 1))
    printf '%s\n' "$results" | awk -F '\t' '
        $1 == "skipped" { printf "  skipped %s: %s\n", $2, $3 }
        $1 == "case" { printf "  skipped %s, case %s: %s\n", $2, $3, $4 }'
done
[ "$failedRuns" -eq 0 ] || { echo "$failedRuns of the runs failed"; exit 1; }
