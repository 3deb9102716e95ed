#!/usr/bin/env bash
# Times the two photo decoding jobs with our decode_jobs program, vipsthumbnail and ImageMagick's
# convert, side by side in one run, and prints the time ratios.
#
#   bench/compare_decode.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Each job
# is run `runs` times (default 10) as a separate process per run, for every tool alike, so process start
# and file reading count for all of them. The jobs:
#   working:   the 12-megapixel camera photo to an upright image whose longer edge is 3264 pixels, JPEG 95
#   thumbnail: the same photo to an upright image fitting 300 x 300 pixels (150 points at scale 2), JPEG 90
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-10}
ours="$build/bench/decode/decode_jobs"
require_tools "build with -DQUILT_BENCH=ON; scripts/setup --bench installs vips" "$ours" vipsthumbnail convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo="$work/photo.jpg"
"$ours" make-photo "$photo"

# Pixel size of a JPEG (vipsheader is installed with vipsthumbnail).
size_of() { vipsheader -f width "$1" | tr -d '\n'; printf 'x'; vipsheader -f height "$1"; }

declare -A ms
ms[ours_working]=$(time_runs "$ours" working "$photo" "$work/ours_working.jpg")
ms[vips_working]=$(time_runs vipsthumbnail "$photo" -s 3264 -o "$work/vips_working.jpg[Q=95]")
ms[magick_working]=$(time_runs convert -define jpeg:size=3264x3264 "$photo" -auto-orient -thumbnail 3264x3264 \
  -quality 95 "$work/magick_working.jpg")
ms[ours_thumbnail]=$(time_runs "$ours" thumbnail "$photo" "$work/ours_thumbnail.jpg")
ms[vips_thumbnail]=$(time_runs vipsthumbnail "$photo" -s 300 -o "$work/vips_thumbnail.jpg[Q=90]")
ms[magick_thumbnail]=$(time_runs convert -define jpeg:size=600x600 "$photo" -auto-orient -thumbnail 300x300 \
  -quality 90 "$work/magick_thumbnail.jpg")

printf 'photo: %s, %s bytes; %d runs each\n\n' "$(size_of "$photo")" "$(stat -c %s "$photo")" "$runs"
printf '%-10s %-14s %-14s %-14s %-12s %-12s\n' job ours-ms vips-ms magick-ms ours/vips ours/magick
for job in working thumbnail; do
  o=${ms[ours_$job]} v=${ms[vips_$job]} m=${ms[magick_$job]}
  printf '%-10s %-14s %-14s %-14s %-12s %-12s\n' "$job" "$o" "$v" "$m" \
    "$(awk -v a="$o" -v b="$v" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$o" -v b="$m" 'BEGIN { printf "%.2f", a / b }')"
done
printf '\noutput sizes: '
for f in ours_working vips_working magick_working ours_thumbnail vips_thumbnail magick_thumbnail; do
  printf '%s %s  ' "$f" "$(size_of "$work/$f.jpg")"
done
printf '\n'
