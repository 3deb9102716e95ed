#!/usr/bin/env bash
# Usage: xvfb_session_test.sh PROGRAM PYTHON CAPTURE.png
# The real program in a real X server (Xvfb): the first start shows the home screen (captured to
# CAPTURE.png for looking at, and its corners checked), writes every setting and ends with status 0 on
# SIGTERM; the second start finds the launch counter advanced and ends with status 0 on Ctrl+Q, with the
# settings written again.
set -uo pipefail
program=$1 python=$2 capture=$3
source "$(dirname "$0")/own_x_server.sh"
# shellcheck source=tests/shell/program_window.sh
source "$(dirname "$0")/program_window.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
settings="$XDG_DATA_HOME/quiltorama/Library/Preferences/quiltorama.plist"

fail() {
  echo "xvfb_session_test: $*" >&2
  cat "$scratch"/run*.log >&2
  exit 1
}

# Starts the program, logging to run<n>.log; waits for its window. Sets pid and window.
start() {
  start_program "$scratch/run$1.log"
}

# Waits for the program to end; answers its status.
finish() {
  for ((tenth = 0; tenth < 300; ++tenth)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the program did not end"; }
  wait "$pid"
}

setting() {
  "$python" -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get(sys.argv[2]))' \
    "$settings" "$1"
}

# --- first start: the home screen, then SIGTERM ---
start 1
# The menu's intro takes a few seconds, longer on a loaded machine: the home screen is captured until it
# shows, for at most 60 s, instead of after a fixed pause.
band_and_paper() {
  import -window "$window" "$capture" || fail "no capture"
  # The phone screen at scale 2: the teal band along the top, paper white below it.
  top=$(convert "$capture" -format '%[fx:int(255*p{320,20}.r)],%[fx:int(255*p{320,20}.g)],%[fx:int(255*p{320,20}.b)]' info:)
  paper=$(convert "$capture" -format '%[fx:int(255*p{600,500}.r)],%[fx:int(255*p{600,500}.g)]' info:)
  [[ "$top" =~ ^([0-9]+),([0-9]+),([0-9]+)$ ]] && ((BASH_REMATCH[2] > BASH_REMATCH[1] + 60)) &&
    [[ "$paper" =~ ^(24[0-9]|25[0-5]),(23[0-9]|24[0-9]|25[0-5])$ ]]
}
for ((half = 0; half < 120; ++half)); do
  band_and_paper && break
  sleep 0.5
done
echo "band $top, paper $paper (home screen shown after $((half / 2)) s)"
band_and_paper || fail "the capture shows no teal band at the top ($top) or no paper ground ($paper)"
kill -TERM "$pid"
finish || fail "SIGTERM ended the program with status $?"
[[ "$(setting RateCountKey)" == 1 ]] || fail "RateCountKey after the first start: $(setting RateCountKey)"
[[ "$(setting UploadQuality)" == Middle ]] || fail "the first start did not write the settings"

# --- second start: the counter advanced; Ctrl+Q ---
start 2
grep -q "rateCount : 1" "$scratch/run2.log" || fail "the second start did not find the counter of the first"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
finish || fail "Ctrl+Q ended the program with status $?"
[[ "$(setting RateCountKey)" == 2 ]] || fail "RateCountKey after the second start: $(setting RateCountKey)"
echo "xvfb_session_test: passed"
