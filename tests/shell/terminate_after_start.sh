#!/usr/bin/env bash
# Usage: terminate_after_start.sh SIGNAL PROGRAM [ARGUMENTS...]
# Starts the program, waits until it has logged its start (its signal handlers are in place by then), sends
# it the signal and answers the program's exit status, with its output on stdout. Waiting for the start
# line instead of a fixed time keeps the test steady on a loaded machine; the limits only catch a hang.
set -uo pipefail
signal=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1 &
pid=$!

started=false
for ((tenth = 0; tenth < 600; ++tenth)); do  # 60 s to start
  if grep -q "app start>" "$log"; then
    started=true
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! $started; then
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  cat "$log"
  echo "terminate_after_start: the program did not log its start" >&2
  exit 1
fi

kill -s "$signal" "$pid"
for ((tenth = 0; tenth < 300; ++tenth)); do  # 30 s to end
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  wait "$pid"
  cat "$log"
  echo "terminate_after_start: the program did not end after SIG$signal" >&2
  exit 1
fi
wait "$pid"
status=$?
cat "$log"
exit "$status"
