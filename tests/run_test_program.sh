#!/usr/bin/env bash
# Usage: run_test_program.sh PROGRAM [ARGUMENTS...]
# Runs one test program for ctest. When the program's tests all passed but the leak checker of the address
# sanitizer then crashed in its own stop-the-world tracer at exit ("Tracer caught signal 11": a fault of the
# sanitizer runtime, now and then, when threads are ending) the program is run once more. Any other
# failure, a sanitizer report, a failed test, or a second crash of the tracer fails as it is.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output"
if ((status != 0)) && grep -q "Tracer caught signal 11" "$output" &&
  grep -q "LeakSanitizer has encountered a fatal error" "$output" && grep -q '^\[  PASSED  \]' "$output" &&
  ! grep -q -e '^\[  FAILED  \]' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' \
    -e 'runtime error:' "$output"; then
  echo "run_test_program: the leak checker's tracer crashed after every test passed; running once more" >&2
  exec "$@"
fi
exit "$status"
