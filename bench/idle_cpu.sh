#!/usr/bin/env bash
# Share of one core the idle application uses: the real executable is started, left alone to settle,
# and its CPU ticks (user + system, from /proc/<pid>/stat) are counted over a span of wall time.
#
#   bench/idle_cpu.sh [build directory] [seconds]
#
# Measured under SDL's offscreen video driver and, where Xvfb is installed, in a window on a virtual X
# display. The goal: under 0.2 % of a core when nothing happens.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
seconds=${2:-20}
app="$build/shell/quiltorama"
require_tools "build $build" "$app" awk getconf

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
ticks_per_second=$(getconf CLK_TCK)

# User + system ticks of a process so far (fields 14 and 15 of its stat line, after the command name).
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Starts the application with the given environment, lets it settle, then measures it.
measure() {
  local label=$1
  shift
  env XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy "$@" "$app" >"$scratch/$label.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$label: the application ended early; its log:" >&2
    cat "$scratch/$label.log" >&2
    return 1
  fi
  local before after
  before=$(ticks "$pid")
  sleep "$seconds"
  after=$(ticks "$pid")
  kill "$pid"
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v label="$label" \
    'BEGIN { printf "%-10s %6d ticks in %d s: %.3f %% of a core (goal: under 0.2 %%)\n", label, t, s, 100 * t / hz / s }'
}

measure offscreen SDL_VIDEODRIVER=offscreen
if command -v Xvfb >/dev/null 2>&1; then
  display=:$((100 + RANDOM % 400))
  Xvfb "$display" -screen 0 1024x1280x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  pids+=("$!")
  sleep 1
  measure xvfb SDL_VIDEODRIVER=x11 DISPLAY="$display"
fi
