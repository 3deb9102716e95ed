#!/usr/bin/env bash
# Times the photo tray loading a batch of 30 camera photos (12 megapixels, EXIF orientation 6) beside
# vipsthumbnail making the same 150 x 150 thumbnails of the same files in one run, and beside
# vipsthumbnail doing the tray's whole work (the 3264-pixel JPEG 95 copies too, in a second run), and
# prints medians, photos per second and the ratios ours/vips per photo (below 1: ours is quicker), with our
# resident peak.
#
#   bench/compare_tray_loading.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Each run is
# a whole process for both. Ours does what the tray does for each photo, on its picking thread: the
# full-size copy on disk (reduced to the working edge of memory level 3, 3264 pixels, JPEG 95), the
# working image (512 pixels) and the 150-pixel thumbnail, each photo handed to the main thread. vips only
# makes the thumbnails (shrink on load, centre crop, PNG files), or, for the same work, the 3264-pixel copies
# and then the thumbnails from those copies (as ours makes its thumbnail from the picture it copied, so
# that neither side decodes an original twice). The output folders are made before the timed runs, which
# write over the files of the run before. The tools take turns run by run.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-5}
ours="$build/bench/tray_loading/tray_loading"
require_tools "build with -DQUILT_BENCH=ON; scripts/setup --bench installs vips" "$ours" vipsthumbnail awk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" make-photos "$work/photos" 30
count=$(ls "$work/photos"/*.jpg | wc -l)

mkdir "$work/vips" "$work/whole"
vips() {
  vipsthumbnail "$work/photos"/*.jpg -s 150x150 --smartcrop centre -o "$work/vips/%s.png"
}
vips_whole() {
  vipsthumbnail "$work/photos"/*.jpg -s 3264 -o "$work/whole/%s.jpg[Q=95,subsample-mode=on]" &&
    vipsthumbnail "$work/whole"/*.jpg -s 150x150 --smartcrop centre -o "$work/whole/%s.png"
}

# Warm the file cache for both.
"$ours" load "$work/photos" >/dev/null
vips
vips_whole

ours_times=() vips_times=() whole_times=() ratios=() whole_ratios=()
for ((r = 0; r < runs; r++)); do
  case $((r % 3)) in
    0) o=$(time_once "$ours" load "$work/photos"); v=$(time_once vips); w=$(time_once vips_whole) ;;
    1) v=$(time_once vips); w=$(time_once vips_whole); o=$(time_once "$ours" load "$work/photos") ;;
    2) w=$(time_once vips_whole); o=$(time_once "$ours" load "$work/photos"); v=$(time_once vips) ;;
  esac
  ours_times+=("$o") vips_times+=("$v") whole_times+=("$w")
  ratios+=("$(awk -v o="$o" -v v="$v" 'BEGIN { printf "%.3f", o / v }')")
  whole_ratios+=("$(awk -v o="$o" -v v="$w" 'BEGIN { printf "%.3f", o / v }')")
done

summary=$("$ours" load "$work/photos")
peak=$(awk '{ for (i = 1; i < NF; i++) if ($i == "peak_resident_mb") print $(i + 1) }' <<<"$summary")
before=$(awk '{ for (i = 1; i < NF; i++) if ($i == "before_mb") print $(i + 1) }' <<<"$summary")
ours_ms=$(printf '%s\n' "${ours_times[@]}" | median_spread)
vips_ms=$(printf '%s\n' "${vips_times[@]}" | median_spread)
whole_ms=$(printf '%s\n' "${whole_times[@]}" | median_spread)
ours_median=${ours_ms%% *} vips_median=${vips_ms%% *} whole_median=${whole_ms%% *}
printf '%d photos, %d runs; whole process, medians in ms [middle half]\n' "$count" "$runs"
printf 'ours (copy + working + thumbnail): %s  %.2f photos/s  %.1f ms/photo\n' "$ours_ms" \
  "$(awk -v t="$ours_median" -v n="$count" 'BEGIN { print n / t * 1000 }')" \
  "$(awk -v t="$ours_median" -v n="$count" 'BEGIN { print t / n }')"
printf 'vipsthumbnail (thumbnails only):   %s  %.2f photos/s  %.1f ms/photo\n' "$vips_ms" \
  "$(awk -v t="$vips_median" -v n="$count" 'BEGIN { print n / t * 1000 }')" \
  "$(awk -v t="$vips_median" -v n="$count" 'BEGIN { print t / n }')"
printf 'vipsthumbnail (copies + thumbnails): %s  %.2f photos/s  %.1f ms/photo\n' "$whole_ms" \
  "$(awk -v t="$whole_median" -v n="$count" 'BEGIN { print n / t * 1000 }')" \
  "$(awk -v t="$whole_median" -v n="$count" 'BEGIN { print t / n }')"
printf 'ours/vips per photo, thumbnails only: %s\n' "$(printf '%s\n' "${ratios[@]}" | median_spread)"
printf 'ours/vips per photo, the same work:   %s\n' "$(printf '%s\n' "${whole_ratios[@]}" | median_spread)"
printf 'our resident peak during the batch: %s MB (%s MB before it)\n' "$peak" "$before"
