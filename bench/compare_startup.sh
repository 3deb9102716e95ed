#!/usr/bin/env bash
# Times the program from its start to its first frame on screen (quiltorama --exit-after-first-frame),
# beside minimal_window, an SDL program that only opens a window of the same size and presents one frame.
#
#   bench/compare_startup.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Both run in
# the same X server (Xvfb when there is no display), with SDL's dummy sound output. Each is timed from the
# moment it is started to the moment its first frame is on screen (both write that moment), so neither
# pays for ending. The program is timed twice:
# a first start (an empty data folder: every setting written, the account store copied) and a later start
# (the data folder of an earlier run). The three kinds of start take turns, their order rotating run by run
# so that none always follows the same one (a start after the program's own finds more of it cached);
# each line gives the median
# of `runs` runs (default 15) with the middle half in brackets, and the ratios are the medians of the
# per-run ratios.
set -euo pipefail
if [[ -z "${DISPLAY:-}" && -z "${QUILT_IN_XVFB:-}" ]]; then
  QUILT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 800x1200x24 -nolisten tcp -noreset" "$0" "$@"
fi
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-15}
program="$build/shell/quiltorama"
minimal="$build/bench/startup/minimal_window"
require_tools "a Release build with -DQUILT_BENCH=ON" "$program" "$minimal" awk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
start_program() { XDG_DATA_HOME="$1" "$program" --exit-after-first-frame; }

# Milliseconds from starting the command to the first frame it reports; stops the script when it fails.
time_to_frame() {
  local start frame
  start=$(date +%s%N)
  frame=$("$@" 2>/dev/null | awk '/^first frame / { print $3 }') || true
  [[ -n "$frame" ]] || { echo "compare_startup: no first frame from $*" >&2; exit 1; }
  awk -v ns=$((frame - start)) 'BEGIN { printf "%.3f", ns / 1e6 }'
}

# Warm the file cache and make the data folder the later starts find.
time_to_frame start_program "$work/later" >/dev/null
time_to_frame "$minimal" >/dev/null

kinds=(minimal first later)
declare -A ms
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < 3; k++)); do
    kind=${kinds[$(((r + k) % 3))]}
    case $kind in
      minimal) ms[$kind]=$(time_to_frame "$minimal") ;;
      first) ms[$kind]=$(time_to_frame start_program "$work/first$r") ;;
      later) ms[$kind]=$(time_to_frame start_program "$work/later") ;;
    esac
  done
  echo "${ms[minimal]} ${ms[first]} ${ms[later]}" >>"$work/runs.txt"
done

column() { cut -d' ' -f"$1" "$work/runs.txt" | median_spread; }
printf '%d runs, each from its start to its first frame; medians [middle half]\n\n' "$runs"
printf '%-28s %s ms\n' "minimal SDL window" "$(column 1)"
printf '%-28s %s ms\n' "first start to first frame" "$(column 2)"
printf '%-28s %s ms\n' "later start to first frame" "$(column 3)"
printf '\nfirst start / minimal: %s\n' "$(awk '{ print $2 / $1 }' "$work/runs.txt" | median_spread)"
printf 'later start / minimal: %s\n' "$(awk '{ print $3 / $1 }' "$work/runs.txt" | median_spread)"
