#!/usr/bin/env bash
# Usage: xvfb_quit_test.sh PROGRAM PYTHON FIXTURES CAPTURES
# The real program in a real X server, quit by SIGTERM or Ctrl+Q with a panel or screen open: the tray's
# Wi-Fi import panel (twice: its save-to-album check ticked, then unticked), the camera, the map (its tile
# server and geocoder on a loopback port where nothing listens), the text editor over a balloon, the share
# screen's Wi-Fi export panel and a posting service's form. Every start uses one data folder, the work in
# progress carried from one start to the next. Each quit must end the program with status 0 and no
# sanitizer report, and what the open panel writes as it closes must be in the settings file afterwards.
# The screen of each start is captured to CAPTURES just before the quit, for looking at.
set -uo pipefail
program=$1 python=$2 fixtures=$3 captures=$4
source "$(dirname "$0")/own_x_server.sh"
# shellcheck source=tests/shell/program_window.sh
source "$(dirname "$0")/program_window.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$captures"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export QUILT_CAMERA_FOLDER="$scratch/camera"
pictures="$scratch/Pictures"
mkdir -p "$XDG_CONFIG_HOME" "$pictures" "$QUILT_CAMERA_FOLDER"
echo "XDG_PICTURES_DIR=\"$pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
cp "$fixtures"/app/pictures/*.jpg "$pictures/"
cp "$fixtures/app/pictures/harbour.jpg" "$QUILT_CAMERA_FOLDER/"
preferences="$XDG_DATA_HOME/quiltorama/Library/Preferences"
settings="$preferences/quiltorama.plist"
documents="$XDG_DATA_HOME/quiltorama/Documents"

# A loopback port where nothing listens: the map reaches no server, on this machine or beyond it. The
# Wi-Fi panels serve on a free port (0) beside whatever else runs.
closed_port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$preferences"
"$python" - "$settings" "http://127.0.0.1:$closed_port" <<'PY'
import plistlib, sys
plistlib.dump({"MapTileURL": sys.argv[2] + "/{z}/{x}/{y}.png", "MapGeocoderURL": sys.argv[2],
               "MapLocation": "48.85,2.35", "WiFiServerPort": 0}, open(sys.argv[1], "wb"))
PY

pid=""
run=0
fail() {
  echo "xvfb_quit_test: start $run: $*" >&2
  [[ -n "$pid" ]] && import -window "$window" "$captures/$run-failed.png" 2>/dev/null
  cat "$scratch/run.log" >&2
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

# The next start: the program, its window and the end of its start-up routine. Sets pid and window.
start() {
  run=$((run + 1))
  run_started=$SECONDS
  start_program "$scratch/run.log"
}

# wait_until SECONDS WHAT COMMAND...: runs the command every tenth of a second until it succeeds.
wait_until() {
  local what=$2 deadline=$((SECONDS + $1))
  shift 2
  while ((SECONDS < deadline)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.1
  done
  "$@" || fail "$what: not within the time"
}

logged() { grep -q "$1" "$scratch/run.log"; }

# tap X Y: a click at the point of the phone screen (the window shows it at scale 2).
tap() {
  xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) mousedown 1
  sleep 0.08
  xdotool mouseup 1
  sleep 0.5
}

# shows X Y RED GREEN BLUE: the window shows about that colour at the point (each channel within 40).
shows() {
  import -window "$window" "$scratch/now.png" 2>/dev/null || return 1
  local x=$(($1 * 2)) y=$(($2 * 2)) colour
  colour=$(convert "$scratch/now.png" -format "%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]" info:)
  read -r red green blue <<<"$colour"
  ((red > $3 - 40 && red < $3 + 40 && green > $4 - 40 && green < $4 + 40 && blue > $5 - 40 && blue < $5 + 40))
}

# tap_away WHAT X Y PX PY RED GREEN BLUE: once the point PX PY shows the colour, taps X Y until it shows it
# no more (a screen still moving in or out lets a tap pass).
tap_away() {
  local what=$1 x=$2 y=$3 deadline=$((SECONDS + 60))
  shift 3
  wait_until 60 "$what" shows "$@"
  while shows "$@"; do
    ((SECONDS < deadline)) || fail "$what: still there after 60 s of taps"
    tap "$x" "$y"
    sleep 1
  done
}

# The points and colours of what the road taps: each screen's own, to know it is there.
home_grid_theme=(280 360 227 185 78)
home_top_bar=(40 20 57 159 153)
first_start_sheet=(160 240 236 236 236)
source_menu_close=(160 415 185 63 51)
resume_yes=(190 280 71 136 133)
edit_stage_margin=(20 75 255 255 255)
share_wifi_target=(260 75 193 229 226)

# A theme of the home screen, then the tray's source menu from its first-start sheet.
open_source_menu() {
  # Tapped until the home screen has gone: its light background would pass for the sheet's.
  wait_until 60 "the home screen" shows "${home_grid_theme[@]}"
  tap_away "the home screen" 235 353 "${home_top_bar[@]}"
  # The theme's first-start sheet ("Touch to start": a tip, then the menu), or the menu at once.
  wait_until 60 "the first-start sheet or the source menu" sheet_or_menu
  shows "${first_start_sheet[@]}" && tap_away "the first-start sheet" 160 240 "${first_start_sheet[@]}"
  wait_until 30 "the source menu" shows "${source_menu_close[@]}"
}
sheet_or_menu() { shows "${first_start_sheet[@]}" || shows "${source_menu_close[@]}"; }

# open_source NAME X Y: the source of the menu at the point.
open_source() {
  tap_away "the source menu ($1)" "$2" "$3" "${source_menu_close[@]}"
}

# resume edit|share: the work left by the start before, resumed at the stage it was left in.
# The question's button is told by its colour, which a photo of the work under it may share: it is tapped
# while it shows and the stage, dimmed under the question, does not. Tapped again only when the question
# still shows 10 s after the last tap (one that came while the question was moving in): on a busy machine
# the question may still show in a capture that is already old, and a tap right after the stage came
# would land on the stage itself (on the share screen, on a service's button).
resume() {
  local target what deadline tapped=-10
  if [[ $1 == edit ]]; then
    target=("${edit_stage_margin[@]}") what="the resumed Edit stage"
  else
    target=("${share_wifi_target[@]}") what="the resumed share screen"
  fi
  wait_until 60 "the resume question" shows "${resume_yes[@]}"
  deadline=$((SECONDS + 60))
  while ! shows "${target[@]}"; do
    ((SECONDS < deadline)) || fail "$what: not there after 60 s"
    if ((SECONDS >= tapped + 10)) && shows "${resume_yes[@]}"; then
      tap 227 289
      tapped=$SECONDS
    fi
    sleep 1
  done
}

# The port the panel's server listens on answers.
server_answers() {
  local port
  port=$(sed -n 's/.*Started HTTP server on port \([0-9]*\).*/\1/p' "$scratch/run.log" | tail -n 1)
  [[ -n "$port" ]] && [[ $(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "http://127.0.0.1:$port/") == 200 ]]
}

# quit NAME term|ctrl-q: captures the screen, quits the program that way and waits for a clean end.
quit() {
  local name=$1 how=$2
  import -window "$window" "$captures/$run-$name.png" 2>/dev/null || fail "no capture of $name"
  if [[ $how == term ]]; then
    kill -TERM "$pid"
  else
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers ctrl+q
  fi
  for ((tenth = 0; tenth < 600; ++tenth)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end on $how with $name open"
  wait "$pid"
  local status=$?
  pid=""
  ((status == 0)) || fail "$how with $name open ended the program with status $status"
  ! grep -qE "Sanitizer|runtime error" "$scratch/run.log" || fail "a sanitizer report at the end with $name open"
  echo "$name: ended cleanly on $how ($SECONDS s)"
}

setting() {
  "$python" -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get(sys.argv[2]))' \
    "$settings" "$1"
}

# --- the Wi-Fi import panel, its check ticked, SIGTERM; then unticked, Ctrl+Q ---
for how in term ctrl-q; do
  start
  open_source_menu
  open_source Wi-Fi 160 272
  wait_until 30 "the import panel's server" server_answers
  # The save-to-album check: its light goes on, then off at the next start.
  if [[ $how == term ]]; then
    tap_away "the check's light off" 165 433 65 433 107 103 98
  else
    tap_away "the check's light on" 165 433 65 433 255 241 190
  fi
  quit wifi-import "$how"
  expected=True
  [[ $how == ctrl-q ]] && expected=False
  [[ $(setting AutoSaveInCameraWithWIFI) == "$expected" ]] ||
    fail "the panel's check was not kept at the quit: $(setting AutoSaveInCameraWithWIFI)"
done

# --- the camera, its preview running ---
start
open_source_menu
open_source Camera 160 107
wait_until 30 "the camera screen" shows 130 452 235 178 49  # its yellow shutter
quit camera term

# --- the map, its tiles failing ---
start
open_source_menu
open_source Map 160 372  # half under the menu's fold
wait_until 30 "the map's tiles" logged "map: tile .* not loaded"
wait_until 30 "the map's word that it needs the network" shows 160 280 63 62 60
quit map ctrl-q

# --- the text editor over a balloon of a work of four photos ---
start
open_source_menu
open_source Albums 160 162
tap_away "the album list" 160 72 27 72 250 211 110  # the album's poster
wait_until 30 "the album's photos" shows 30 60 47 140 171
sleep 1
for x in 41 120 199 278; do tap "$x" 85; done
tap_away "the photo grid, picked" 290 22 30 60 103 170 190  # Done
tap_away "the photos in the tray" 145 22 20 75 47 140 171  # Edit
wait_until 60 "the Edit stage" shows "${edit_stage_margin[@]}"
tap 200 458  # the balloon tool
tap 34 411   # balloons
wait_until 30 "the balloons to choose from" shows 96 370 38 134 128
tap 96 349   # one balloon
wait_until 30 "the balloon" shows 80 135 255 255 255
text_editor=(250 460 56 162 156)  # its keyboard's return key
until shows "${text_editor[@]}"; do  # a double tap on the balloon, again if the first was too early
  ((SECONDS < run_started + 300)) || fail "the text editor: not within the time"
  xdotool mousemove --window "$window" 160 290 click --repeat 2 --delay 80 1
  sleep 2
done
xdotool type --delay 60 "Sea"
quit text-editor term
[[ -s "$documents/save.dat" ]] || fail "the work was not saved at the quit"

# --- the share screen's Wi-Fi export panel ---
start
resume edit
tap_away "the Edit stage" 215 22 "${edit_stage_margin[@]}"  # Share
wait_until 30 "the share screen" shows "${share_wifi_target[@]}"
tap_away "the share screen" 274 97 "${share_wifi_target[@]}"  # Wi-Fi: which kind of file
tap_away "the kind of file" 160 238 100 238 59 127 123     # JPEG
wait_until 30 "the export panel's server" server_answers
quit wifi-export ctrl-q

# --- a posting service's form, being typed in ---
start
resume share
tap_away "the share screen" 237 246 "${share_wifi_target[@]}"  # WordPress
wait_until 30 "the service form" shows 235 25 38 125 120  # its Send button
tap 180 95
xdotool type --delay 60 "Sea"
quit service-form term
echo "xvfb_quit_test: passed"
