#!/usr/bin/env bash
# Usage: xvfb_languages_test.sh PROGRAM PYTHON FIXTURES CAPTURES
# The real program in a real X server, started from a fresh data folder once per language setting (and once
# with "As Device Setting" on a Japanese desktop), one start after the other. Each start must show the home
# screen and, after a click on the settings button, the settings screen exactly as the application road of
# that language shows them (FIXTURES/app/languages/<folder>_<screen>.png, whose every text that road checks
# for its translation and for real glyphs), and the home screen's lettered words (the tagline, the gallery
# ribbon, the theme titles) must differ from the English home screen (FIXTURES/app/home.png). The captures
# are written to CAPTURES for looking at.
set -uo pipefail
program=$1 python=$2 fixtures=$3 captures=$4
source "$(dirname "$0")/own_x_server.sh"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$captures"

fail() {
  echo "xvfb_languages_test: $*" >&2
  cat "$scratch/run.log" >&2
  [[ -n "${pid:-}" ]] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

# How many pixels of two captures differ by more than a few per cent (antialiasing aside, none should).
differing_pixels() {
  compare -metric AE -fuzz 4% "$@" null: 2>&1 | cut -d ' ' -f 1
}

# Captures the window until it shows FIXTURE (at most 60 s: the home screen's intro takes seconds on a
# loaded machine) into CAPTURE; on a mismatch the last capture stays there for looking at.
capture_until_shown() {
  local fixture=$1 capture=$2 differing=""
  for ((half = 0; half < 120; ++half)); do
    if import -window "$window" "$capture" 2>/dev/null; then
      differing=$(differing_pixels "$capture" "$fixture")
      [[ "$differing" == 0 ]] && return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while showing ${capture##*/}"
    sleep 0.5
  done
  fail "${capture##*/} still differs from ${fixture#"$fixtures"/} in $differing pixels after 60 s"
}

# The number of pixels in the region (WxH+X+Y of the capture) that differ from the English home screen.
differing_from_english() {
  convert "$1" -crop "$2" +repage "$scratch/region.png"
  convert "$fixtures/app/home.png" -crop "$2" +repage "$scratch/english.png"
  differing_pixels "$scratch/region.png" "$scratch/english.png"
}

# One start: NAME, the language setting, the strings folder it must show and the desktop's LANG.
run_language() {
  local name=$1 setting=$2 folder=$3 desktop=$4
  export XDG_DATA_HOME="$scratch/$name/data" XDG_CONFIG_HOME="$scratch/$name/config"
  local preferences="$XDG_DATA_HOME/quiltorama/Library/Preferences"
  mkdir -p "$preferences"
  "$python" -c 'import plistlib, sys; plistlib.dump({"LanguageSetting": sys.argv[2]}, open(sys.argv[1], "wb"))' \
    "$preferences/quiltorama.plist" "$setting"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$desktop" "$program" >"$scratch/run.log" 2>&1 &
  pid=$!
  window=""
  for ((tenth = 0; tenth < 600; ++tenth)); do
    window=$(xdotool search --onlyvisible --name '^Quiltorama$' 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended before showing its window"
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "$name: no window after 60 s"

  local home="$captures/${name}_home.png"
  capture_until_shown "$fixtures/app/languages/${folder}_home.png" "$home"
  # Scale 2: the tagline under the patchwork, the gallery's ribbon, the board of the theme buttons.
  for region in 560x40+40+390 178x48+368+198 600x330+30+520; do
    (($(differing_from_english "$home" "$region") > 100)) || fail "$name: the home screen's $region is English"
  done

  # The settings button in the top band's right corner.
  xdotool mousemove --window "$window" 603 37 click 1
  capture_until_shown "$fixtures/app/languages/${folder}_settings.png" "$captures/${name}_settings.png"

  kill -TERM "$pid"
  for ((tenth = 0; tenth < 300; ++tenth)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$name: the program did not end on SIGTERM"
  wait "$pid" || fail "$name: SIGTERM ended the program with status $?"
  pid=""
  echo "$name: home and settings screens in $folder ($SECONDS s)"
}

run_language Korean "Korean" ko en_US.UTF-8
run_language Japanese "Japanese" ja en_US.UTF-8
run_language ChineseSimplified "Chinese Simplified" zh-Hans en_US.UTF-8
run_language Thai "Thai" th en_US.UTF-8
run_language German "German" de en_US.UTF-8
run_language DeviceJapanese "As Device Setting" ja ja_JP.UTF-8
echo "xvfb_languages_test: passed"
