#!/usr/bin/env bash
# Runs one batch of cases of a sanitizer-tree test program: PROGRAM ARGS...
#
# The leak checker stops the program's threads at exit through a tracer of
# its own, and under load that tracer now and then crashes ("Tracer caught
# signal 11"), failing a batch whose cases all passed. That is a fault of the
# sanitizer runtime, not of the program, so such a batch runs once more, and
# fails if it fails again; any other failure stands as it is.
set -uo pipefail

output="$(mktemp)"
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$output" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$output" && ! grep -q '^\[  FAILED  \]' "$output"; then
    echo "sanitizer-batch: the leak checker's tracer crashed at exit; the batch runs once more."
    "$@"
    status=$?
fi
exit "$status"
