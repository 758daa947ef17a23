#!/bin/sh
# Runs a Windows test with a disk that fills up: a tmpfs of 1 MiB, mounted
# for this run alone, whose folder the test finds in KAV_SMALL_DISK as a
# Windows path (Wine reaches it through drive Z:).
#
#   small-disk-test.sh EMULATOR TEST_EXE [ARGS ...]
#
# Exits 77 (skipped) where no file system can be mounted.
set -u

disk=$(mktemp -d "${TMPDIR:-/tmp}/kav-small-disk.XXXXXX")
if ! mount -t tmpfs -o size=1m,mode=0777 kav-small-disk "$disk" 2>/dev/null; then
    rmdir "$disk"
    echo "skipped: cannot mount a small tmpfs here (needs root and the right to mount)"
    exit 77
fi

release() {
    # Lazily if a process of the session still has a file open there.
    umount "$disk" 2>/dev/null || umount -l "$disk"
    rmdir "$disk"
}
trap 'release; exit 1' INT TERM

rc=0
KAV_SMALL_DISK="Z:$(printf '%s' "$disk" | tr / '\\\\')" "$@" || rc=$?
release
exit $rc
