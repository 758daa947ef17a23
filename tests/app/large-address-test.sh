#!/bin/sh
# Kavoster.exe is linked large-address-aware, so that a capture buffer and a
# file view of a large range fit beside each other.
#   large-address-test.sh OBJDUMP KAVOSTER_EXE
set -eu
# objdump's words are read below: in English, whatever the host's language.
export LC_ALL=C
if "$1" -p "$2" | grep -q '^[[:space:]]*large address aware$'; then
    echo "ok: $2 is large-address-aware"
else
    echo "not large-address-aware: $2"
    exit 1
fi
