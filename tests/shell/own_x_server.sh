# Sourced by the tests that run the program in a real X server. Outside one, it starts an X server of its
# own (Xvfb, 800 x 1200), runs the sourcing script again inside it with the same arguments and ends with that
# run's status, stopping the server; inside (QUILT_IN_XVFB set), it does nothing.
if [[ -z "${QUILT_IN_XVFB:-}" ]]; then
  # The X server picks a free display number itself and writes it once it accepts connections
  # (-displayfd): with a number chosen beforehand (xvfb-run -a), servers of tests and scripts starting at
  # the same moment raced for the same number.
  # -noreset: by default the server resets itself whenever its last client disconnects (a finished program,
  # each xdotool call between starts) and refuses connections while it does, so a program started at that
  # moment found no X server ("x11 not available"), the more often the busier the machine.
  own_x_name=$(basename "$0" .sh)
  own_x_number=$(mktemp)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 800x1200x24 3>"$own_x_number" 2>/dev/null &
  own_x_server=$!
  trap 'kill "$own_x_server" 2>/dev/null; wait "$own_x_server" 2>/dev/null; rm -f "$own_x_number"' EXIT
  for ((tenth = 0; tenth < 300; ++tenth)); do
    [[ -s "$own_x_number" ]] && break
    kill -0 "$own_x_server" 2>/dev/null || { echo "$own_x_name: the X server did not start" >&2; exit 1; }
    sleep 0.1
  done
  [[ -s "$own_x_number" ]] || { echo "$own_x_name: the X server gave no display in 30 s" >&2; exit 1; }
  DISPLAY=":$(head -n 1 "$own_x_number")" QUILT_IN_XVFB=1 "$0" "$@"
  exit
fi
