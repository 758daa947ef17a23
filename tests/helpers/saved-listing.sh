#!/bin/sh
# Stands in for objdump in the tests of the checks that read its listing:
# whatever the options, prints the file named last, a listing saved from a
# real objdump.
#   saved-listing.sh OPTION... LISTING
for listing; do :; done
cat "$listing"
