# shellcheck shell=bash disable=SC2154  # program, out, scratch, scale and pause come from scripts/road
# Helpers of scripts/road and of its services' stretch: the application's window driven with xdotool in
# points (the window shows the phone screen at scale 2, so a point is two window pixels), a screenshot after
# every step, and clear failures. Sourced by scripts/road, which sets: program, out, scratch, scale, pause.

steps=0
window=""
pid=""
last_shot=""

fail() {
  echo "road: FAILED at step $steps: $*" >&2
  [[ -f "$scratch/app.log" ]] && { tail -n 30 "$scratch/app.log" >&2; cp "$scratch/app.log" "$out/app.log"; }
  [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null
  echo "road: screenshots so far in $out" >&2
  exit 1
}

alive() {
  kill -0 "$pid" 2>/dev/null || fail "the application ended (see the log above)"
}

# Starts the application and waits for its window and the end of its start-up routine.
start_app() {
  : >"$scratch/app.log"
  "$program" >>"$scratch/app.log" 2>&1 &
  pid=$!
  window=""
  for ((tenth = 0; tenth < 600; ++tenth)); do
    window=$(xdotool search --onlyvisible --name '^Quiltorama$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && grep -q "rateCount : " "$scratch/app.log" && break
    kill -0 "$pid" 2>/dev/null || fail "the application ended before showing its window"
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no window after 60 s"
  xdotool windowmove --sync "$window" 0 0 2>/dev/null || true
  focus
}

# Waits for the application to end on its own; fails when it does not or ends with an error status.
wait_for_exit() {
  for ((tenth = 0; tenth < 300; ++tenth)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the application did not end"
  fi
  wait "$pid" || fail "the application ended with status $?"
  pid=""
}

# wait_for SECONDS WHAT COMMAND...: runs the command every tenth of a second until it succeeds; the road
# fails, naming WHAT, when it has not succeeded within the time.
wait_for() {
  local seconds=$1 what=$2 tenth
  shift 2
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    "$@" && return 0
    alive
    sleep 0.1
  done
  fail "$what: not within $seconds s"
}

focus() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Window pixels of a point coordinate.
px() { awk -v p="$1" -v s="$scale" 'BEGIN { printf "%d", p * s + 0.5 }'; }

move_to() { xdotool mousemove --window "$window" "$(px "$1")" "$(px "$2")"; }

# tap X Y: one finger down and up at the point.
tap() {
  move_to "$1" "$2"
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
  sleep "$pause"
}

# press [ctrl] X0 Y0 X1 Y1 ...: a finger pressed at the first point, moved in small steps through the others
# and lifted at the last. With ctrl a second finger is mirrored about the first point (pinch and rotate).
press() {
  local mod=""
  [[ $1 == ctrl ]] && { mod=ctrl; shift; }
  local x=$1 y=$2
  shift 2
  move_to "$x" "$y"
  [[ -n "$mod" ]] && xdotool keydown ctrl
  xdotool mousedown 1
  # Held a moment first, as a finger does: the page's scroll view hands a touch to what lies under it
  # only after a short delay.
  sleep 0.3
  while (($# >= 2)); do
    local i
    for i in 1 2 3 4 5 6 7 8; do
      move_to "$(awk -v a="$x" -v b="$1" -v i="$i" 'BEGIN { print a + (b - a) * i / 8 }')" \
        "$(awk -v a="$y" -v b="$2" -v i="$i" 'BEGIN { print a + (b - a) * i / 8 }')"
      sleep 0.03
    done
    x=$1 y=$2
    shift 2
  done
  sleep 0.1
  xdotool mouseup 1
  [[ -n "$mod" ]] && xdotool keyup ctrl
  sleep "$pause"
}

# drag X0 Y0 X1 Y1: one finger from one point to the other.
drag() { press "$@"; }

key() {
  focus
  xdotool key --clearmodifiers "$@"
  sleep "$pause"
}

type_text() {
  focus
  xdotool type --delay 60 "$1"
  sleep "$pause"
}

# picture_to FILE: a picture of the window as it is now.
picture_to() {
  import -window "$window" "$1" 2>/dev/null || fail "no picture of the window"
}

# shot NAME [same|changed] [PICTURE]: a screenshot of the window after the step; the step must have
# changed the screen unless "same" is given. With PICTURE (a peek just taken) that is the step's screenshot:
# for a screen that lasts only a moment.
shot() {
  local name=$1 expect=${2:-changed} picture=${3:-}
  alive
  steps=$((steps + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$out" "$steps" "$name")
  if [[ -n "$picture" ]]; then
    cp "$picture" "$file"
  else
    picture_to "$file"
    # On a busy machine the step's answer may come after the pause: the screen is looked at again for a
    # while, and once it changes it is given the pause again for its animation to end.
    if [[ "$expect" == changed && -n "$last_shot" && $(differing_pixels "$last_shot" "$file") == 0 ]]; then
      for ((look = 0; look < 20; ++look)); do
        sleep 0.5
        picture_to "$file"
        if [[ $(differing_pixels "$last_shot" "$file") != 0 ]]; then
          sleep "$pause"
          picture_to "$file"
          break
        fi
      done
    fi
  fi
  echo "road: $(printf '%02d' "$steps") $name (at $SECONDS s)"
  if [[ "$expect" == changed && -n "$last_shot" ]]; then
    [[ $(differing_pixels "$last_shot" "$file") != 0 ]] || fail "'$name' left the screen unchanged"
  fi
  last_shot=$file
}

# pixel X Y [FILE]: the colour at a point of the last screenshot (or of the file) as "r,g,b" (0-255).
pixel() {
  local x y
  x=$(px "$1") y=$(px "$2")
  convert "${3:-$last_shot}" \
    -format "%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]" info:
}

# peek: a picture of the window as it is now, which is no step: its file.
peek() {
  alive
  picture_to "$scratch/peek.png"
  echo "$scratch/peek.png"
}

# differing_pixels A B: how many pixels of the two pictures differ.
differing_pixels() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null || true)
  [[ "${differing%% *}" =~ ^[0-9.e+]+$ ]] || fail "could not compare the screenshots ($differing)"
  echo "${differing%% *}"
}
