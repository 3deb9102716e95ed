# Sourced by the tests that run the program in a real X server. start_program LOG: starts "$program" with
# its output in LOG and waits for its window and the end of its start-up routine (the window opens before
# the routine has run; its launch counter line comes last). Sets pid and window; calls the sourcing
# script's fail with the reason when the program ends first or shows no window within 60 s.
start_program() {
  "$program" >"$1" 2>&1 &
  pid=$!
  window=""
  for ((tenth = 0; tenth < 600; ++tenth)); do
    window=$(xdotool search --onlyvisible --name '^Quiltorama$' 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && grep -q "rateCount : " "$1" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
  done
  fail "no window after 60 s"
}
