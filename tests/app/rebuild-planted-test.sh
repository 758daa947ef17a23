#!/bin/sh
# The rebuild check on builds that leave their build tree's folders in the
# debug information: it must refuse them and say so, or it would pass a
# release that names the machine's folders.
#   rebuild-planted-test.sh REBUILD_TEST_ARGS...   (as rebuild-test.sh takes them)
set -u
output=$(sh "$(dirname "$0")/rebuild-test.sh" "$@" no-build-map 2>&1)
status=$?
printf '%s\n' "$output" | tail -20
case $status in
    0) echo "the rebuild check passed builds that name their build trees"; exit 1 ;;
    1) ;;
    *) echo "the planted run did not run (status $status)"; exit 1 ;;
esac
printf '%s\n' "$output" | grep -q "Kavoster.debug names its build's folders:" ||
    { echo "the rebuild check failed without naming the folders left in the debug information"; exit 1; }
rm -rf "$2"
echo "ok: the rebuild check refuses builds that name their build trees"
