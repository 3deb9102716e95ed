#!/usr/bin/env bash
# The share screen's save image (1024 pixels, the largest quality setting) and a new gallery entry of a
# 30-photo Grid page, each run in a fresh process (gallery_save_jobs), beside the plain page export of the
# same page at the same edge (export_jobs) and beside the memory of one decoded photo.
#
#   bench/compare_gallery_save.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). The photos
# are the tray's copies of camera photos (3264 pixels, JPEG 0.95, as compare_export.sh takes them). Every
# run gets a fresh data folder; the export and the saves take turns, the order rotating run by run. Prints medians [middle half] of: the save image's time / the export's time, the
# gallery save's time / the export's time, and peak memory growth (after the save image, after both) / the
# bound of one decoded photo plus the output picture.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-9}
save="$build/bench/work_save/gallery_save_jobs"
export_jobs="$build/bench/decode/export_jobs"
require_tools "build with -DQUILT_BENCH=ON" "$save" "$export_jobs" awk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$export_jobs" make-copies "$work/photos"

for ((r = 0; r < runs; r++)); do
  data=$(mktemp -d -p "$work")
  if ((r % 2 == 0)); then
    exported=$("$export_jobs" export "$work/photos" 2>/dev/null | awk '{ print $2 }')
    saved=$(XDG_DATA_HOME=$data SDL_VIDEODRIVER=offscreen "$save" save "$work/photos" 2>/dev/null)
  else
    saved=$(XDG_DATA_HOME=$data SDL_VIDEODRIVER=offscreen "$save" save "$work/photos" 2>/dev/null)
    exported=$("$export_jobs" export "$work/photos" 2>/dev/null | awk '{ print $2 }')
  fi
  awk -v e="$exported" '{ bound = $10 + $12; print $2 / e, $4 / e, $6 / bound, $8 / bound }' <<<"$saved" >>"$work/ratios.txt"
  rm -rf "$data"
done

printf '%d runs, each job in a fresh process; medians [middle half]\n\n' "$runs"
printf 'save image time / export time:          %s\n' "$(cut -d' ' -f1 "$work/ratios.txt" | median_spread)"
printf 'gallery save time / export time:        %s\n' "$(cut -d' ' -f2 "$work/ratios.txt" | median_spread)"
printf 'peak growth after the save image / bound: %s\n' "$(cut -d' ' -f3 "$work/ratios.txt" | median_spread)"
printf 'peak growth after both / bound:         %s\n' "$(cut -d' ' -f4 "$work/ratios.txt" | median_spread)"
