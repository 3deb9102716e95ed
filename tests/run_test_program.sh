#!/usr/bin/env bash
# Usage: run_test_program.sh PROGRAM [ARGUMENTS...]
# Runs one test program for ctest (listing its suites, then each suite), with the address sanitizer told not
# to follow the blocks of thread-local storage that libraries loaded at run time (Mesa's drivers, for one)
# allocate. Up to GCC 13 the sanitizer runtime takes some of those blocks for the header that glibc before
# 2.25 put in front of them and reads a length from the words before the block; the leak checker then
# scans a made-up range and crashes in its tracer at exit ("Tracer caught signal 11") after every test has
# passed, in about one run in four of a program that draws with GL on a loaded machine. The leak check
# itself stays on; options given in ASAN_OPTIONS are kept.
# A run in which every case skipped itself (a tall-screen suite on the small screen) and none failed exits
# 77, which ctest reports as skipped; a run with a failure keeps its failing status.
# The allocator's speed options come first (tests/sanitizer_speed.sh), so that ASAN_OPTIONS overrides them.
set -uo pipefail
source "$(dirname "$0")/sanitizer_speed.sh"
export ASAN_OPTIONS="$quilt_asan_speed${ASAN_OPTIONS:+:$ASAN_OPTIONS}:intercept_tls_get_addr=0"
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if ((status == 0)) && grep -q '^\[  PASSED  \] 0 tests\.' "$log" && grep -q '^\[  SKIPPED \]' "$log"; then
  exit 77
fi
exit "$status"
