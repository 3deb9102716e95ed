#!/usr/bin/env bash
# Usage: run_test_program.sh PROGRAM [ARGUMENTS...]
# Runs one test program for ctest (listing its suites, then each suite), with the address sanitizer told not
# to follow the blocks of thread-local storage that libraries loaded at run time (Mesa's drivers, for one)
# allocate. Up to GCC 13 the sanitizer runtime takes some of those blocks for the header that glibc before
# 2.25 put in front of them and reads a length from the words before the block; the leak checker then
# scans a made-up range and crashes in its tracer at exit ("Tracer caught signal 11") after every test has
# passed, in about one run in four of a program that draws with GL on a loaded machine. The leak check
# itself stays on; options given in ASAN_OPTIONS are kept.
set -uo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
exec "$@"
