#!/usr/bin/env bash
# Times opening an album of 2,000 photos (1600 x 1200 JPEGs) in the library picker beside vipsthumbnail
# making the same thumbnails of the same files, and prints the medians and the ratios ours/vips (below 1:
# ours is quicker):
#   first screen: ours until every thumbnail of the opened grid shows (the album opens at its newest
#                 photos), vips making the thumbnails of the newest 28 photos (the seven rows in view);
#   all:          ours until every thumbnail has shown, the grid scrolled up a screen at a time as soon as
#                 the screen in view is complete; vips making all 2,000 thumbnails.
#
#   bench/compare_library_picker.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Ours times
# from inside its process (the picker's opening, not the program's start-up); vips runs as whole processes,
# four at a time as the picker loads four thumbnails at a time, 150 x 150 with a centre crop, JPEG files
# written (ours keeps them in memory). The tools take turns run by run.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-5}
count=2000
ours="$build/bench/library_picker/library_picker_open"
require_tools "build with -DQUILT_BENCH=ON; scripts/setup --bench installs vips" "$ours" vipsthumbnail awk xargs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" make "$work/Pictures/Album" "$count"
newest=$(ls "$work/Pictures/Album"/*.jpg | tail -n 28)

vips_files() {
  rm -rf "$work/vips" && mkdir "$work/vips"
  xargs -P 4 -n 25 vipsthumbnail -s 150x150 --smartcrop centre -o "$work/vips/%s.jpg"
}
vips_first() { printf '%s\n' $newest | vips_files; }
vips_all() { ls "$work/Pictures/Album"/*.jpg | vips_files; }
ours_run() { "$ours" open "$work/Pictures/Album"; }

# Warm the file cache for both.
ours_run >/dev/null
vips_all

first_ratios=() all_ratios=() of=() oa=() vf=() va=()
for ((r = 0; r < runs; r++)); do
  if ((r % 2 == 0)); then
    out=$(ours_run); f=$(time_once vips_first); a=$(time_once vips_all)
  else
    f=$(time_once vips_first); a=$(time_once vips_all); out=$(ours_run)
  fi
  o1=$(awk '$1 == "first" { printf "%.3f", $2 * 1000 }' <<<"$out")
  o2=$(awk '$1 == "all" { printf "%.3f", $2 * 1000 }' <<<"$out")
  of+=("$o1") oa+=("$o2") vf+=("$f") va+=("$a")
  first_ratios+=("$(awk -v o="$o1" -v v="$f" 'BEGIN { printf "%.3f", o / v }')")
  all_ratios+=("$(awk -v o="$o2" -v v="$a" 'BEGIN { printf "%.3f", o / v }')")
done

echo "album of $count photos, $runs runs (median [middle half], ms)"
echo "first screen: ours $(printf '%s\n' "${of[@]}" | median_spread)  vips $(printf '%s\n' "${vf[@]}" | median_spread)  ours/vips $(printf '%s\n' "${first_ratios[@]}" | median_spread)"
echo "all:          ours $(printf '%s\n' "${oa[@]}" | median_spread)  vips $(printf '%s\n' "${va[@]}" | median_spread)  ours/vips $(printf '%s\n' "${all_ratios[@]}" | median_spread)"
