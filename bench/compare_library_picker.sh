#!/usr/bin/env bash
# Times opening an album of camera photos (12 megapixels, EXIF orientation 6: the decode benches' scene and
# texture photos in turn) in the library picker beside vipsthumbnail making the same thumbnails of the same
# files, and prints the medians and the ratios ours/vips (below 1: ours is quicker):
#   first screen: ours until every thumbnail of the opened grid shows (the album opens at its newest
#                 photos), vips making the thumbnails of the newest 28 photos (the seven rows in view);
#   all:          ours until every thumbnail has shown, the grid scrolled up a screen at a time as soon as
#                 the screen in view is complete; vips making every thumbnail.
#
#   bench/compare_library_picker.sh [build directory] [runs] [photos] [cpus]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench); the album
# holds `photos` photos (default 2000). Both sides are timed the same way, as whole processes from their
# start (ours to the moment its first screen is complete, which it prints, and to its end after the last
# thumbnail; vips until its processes end), and ours also inside its process from the picker's opening.
# vips runs four processes at a time, as the picker loads four thumbnails at a time, 150 x 150 with a
# centre crop, JPEG files written (ours keeps them in memory) into folders made before the timed runs.
# Everything runs under `taskset -c cpus` (default: the processors this script may use). The tools take
# turns run by run, the order rotating; each line gives the median [min-max] of each and of the per-run
# ratios.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-5}
count=${3:-2000}
cpus=${4:-$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)}
ours="$build/bench/library_picker/library_picker_open"
require_tools "build with -DQUILT_BENCH=ON; scripts/setup --bench installs vips" "$ours" vipsthumbnail awk xargs \
  taskset

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" make-camera "$work/Pictures/Album" "$count"
ls "$work/Pictures/Album"/*.jpg >"$work/all.txt"
tail -n 28 "$work/all.txt" >"$work/newest.txt"
mkdir "$work/vips"

vips_files() { taskset -c "$cpus" xargs -P 4 -n 25 vipsthumbnail -s 150x150 --smartcrop centre -o "$work/vips/%s.jpg"; }
vips_first() { vips_files <"$work/newest.txt"; }
vips_all() { vips_files <"$work/all.txt"; }
# One opening of ours: "first_whole_ms all_whole_ms first_inside_ms all_inside_ms".
ours_run() {
  local start end out
  start=$(date +%s%N)
  out=$(taskset -c "$cpus" "$ours" open "$work/Pictures/Album") || { echo "failed: $ours" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v start="$start" -v end="$end" '$1 == "first" { f = $2 } $1 == "first_at" { at = $2 } $1 == "all" { a = $2 }
    END { printf "%.3f %.3f %.3f %.3f\n", (at - start) / 1e6, (end - start) / 1e6, f * 1000, a * 1000 }' <<<"$out"
}

# Warm the file cache for both.
ours_run >/dev/null
vips_all

sides=(ours vips)
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < 2; k++)); do
    case ${sides[$(((r + k) % 2))]} in
      ours) ours_run >>"$work/ours.txt" ;;
      vips) echo "$(time_once vips_first) $(time_once vips_all)" >>"$work/vips.txt" ;;
    esac
  done
done

column() { cut -d' ' -f"$2" "$work/$1.txt"; }
ratio() { paste -d' ' <(column ours "$1") <(column vips "$2") | ratios | median_range; }
printf 'album of %d camera photos, %d runs, taskset -c %s (%s processors); median [min-max], ms\n' "$count" "$runs" \
  "$cpus" "$(taskset -c "$cpus" nproc)"
printf '%-36s %-28s %-28s\n' "" "first screen" "all"
printf '%-36s %-28s %-28s\n' "ours, whole process" "$(column ours 1 | median_range)" "$(column ours 2 | median_range)"
printf '%-36s %-28s %-28s\n' "ours, inside from the opening" "$(column ours 3 | median_range)" "$(column ours 4 | median_range)"
printf '%-36s %-28s %-28s\n' "vips, whole processes" "$(column vips 1 | median_range)" "$(column vips 2 | median_range)"
printf '%-36s %-28s %-28s\n' "ours/vips, whole processes" "$(ratio 1 1)" "$(ratio 2 2)"
