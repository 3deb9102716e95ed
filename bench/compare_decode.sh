#!/usr/bin/env bash
# Times the photo decoding jobs with our decode_jobs program, vipsthumbnail and ImageMagick's convert,
# each given the same job, and prints medians and ratios of paired runs.
#
#   bench/compare_decode.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Every run
# is a whole process (start, reading the file, decoding, reducing, turning, encoding, writing) for every
# tool alike. The tools take turns run by run, in a rotating order, so a change in the machine's load
# falls on all of them; each tool runs once first to warm the file cache. Each job is run `runs` times
# (default 15) on both test photos (12 megapixels, EXIF orientation 6): "scene" with large flat areas
# (about 2 MB) and "texture", fine natural texture everywhere (about 3.7 MB).
#
# The jobs, the same for every tool (the same DCT scale, 4:2:0 chroma subsampling for every JPEG):
#   working:   upright, longer edge 3264 pixels, JPEG 95. The picture is decoded at full size by all:
#              vips shrinks on load by whole halvings only, and ImageMagick's size hint asks for 3264.
#   thumbnail: upright, fitted into 300 x 300 pixels, JPEG 90; decoded at 1/8 by all three (ImageMagick
#              with -define jpeg:size=300x300, vips by its shrink on load).
#   import:    the tray's import (decode_jobs import: the working copy as above and a 300 x 300
#              thumbnail filled from it) beside vipsthumbnail making the same two files in two runs.
#              vips makes its thumbnail from its own working copy, as ours does, so that neither side
#              decodes the original twice.
# ImageMagick is the compiled `convert` found in PATH (a wrapper script in front of it is passed over), or
# $MAGICK.
#
# A single photo's whole process is much start-up for the tools that load many shared libraries
# (vipsthumbnail maps over a hundred), so each tool's start-up is measured too: the same job on a 64 x 48
# JPEG, `runs` times in the same rotating turns, its median taken off each run of that tool ("less start-up").
# Each line gives the median time of each tool with the middle half of the runs in brackets, then the
# median of the per-run ratios ours/vips and ours/magick (below 1: ours is quicker) with their spread,
# of the whole processes and less each tool's start-up.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-15}
ours="$build/bench/decode/decode_jobs"
magick=${MAGICK:-$(real_program convert)}
require_tools "build with -DQUILT_BENCH=ON; scripts/setup --bench installs vips" "$ours" vipsthumbnail \
  vipsheader "$magick" awk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in scene texture; do "$ours" make-photo "$kind" "$work/$kind.jpg"; done
"$magick" -size 64x48 gradient:white-black -quality 90 "$work/tiny.jpg"

# One run of a tool on a job: tool job photo.
run() {
  local tool=$1 job=$2 photo="$work/$3.jpg" out="$work/$1-$2-$3"
  case "$tool:$job" in
    ours:import) "$ours" import "$photo" "$out.jpg" "$out.png" ;;
    ours:*) "$ours" "$job" "$photo" "$out.jpg" ;;
    vips:working) vipsthumbnail "$photo" -s 3264 -o "$out.jpg[Q=95,subsample-mode=on]" ;;
    vips:thumbnail) vipsthumbnail "$photo" -s 300 -o "$out.jpg[Q=90,subsample-mode=on]" ;;
    vips:import)
      vipsthumbnail "$photo" -s 3264 -o "$out.jpg[Q=95,subsample-mode=on]" &&
        vipsthumbnail "$out.jpg" -s 300x300 -c -o "$out.png" ;;
    magick:working)
      "$magick" -define jpeg:size=3264x3264 "$photo" -auto-orient -thumbnail 3264x3264 -quality 95 \
        -sampling-factor 2x2 "$out.jpg" ;;
    magick:thumbnail)
      "$magick" -define jpeg:size=300x300 "$photo" -auto-orient -thumbnail 300x300 -quality 90 \
        -sampling-factor 2x2 "$out.jpg" ;;
  esac
}

# Each tool's start-up: its thumbnail job on the tiny photo, in rotating turns; the median in ms.
declare -A startup
tools=(ours vips magick)
for tool in "${tools[@]}"; do
  run "$tool" thumbnail tiny >/dev/null 2>&1 || { echo "failed: $tool on the tiny photo" >&2; exit 1; }
  : >"$work/$tool.start"
done
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#tools[@]}; k++)); do
    tool=${tools[$(((r + k) % ${#tools[@]}))]}
    time_once run "$tool" thumbnail tiny >>"$work/$tool.start"
    echo >>"$work/$tool.start"
  done
done
for tool in "${tools[@]}"; do startup[$tool]=$(median_of <"$work/$tool.start"); done

printf '%d runs per tool and job; medians in ms [middle half]; start-up (a 64 x 48 photo): ours %s, vips %s, magick %s\n\n' \
  "$runs" "${startup[ours]}" "${startup[vips]}" "${startup[magick]}"
printf '%-10s %-8s %-22s %-22s %-22s %-18s %-18s %-18s %-18s\n' job photo ours vips magick ours/vips ours/magick \
  "ours/vips less s-u" "ours/magick less s-u"
for job in working thumbnail import; do
  tools=(ours vips magick)
  [[ $job == import ]] && tools=(ours vips)
  for photo in scene texture; do
    for tool in "${tools[@]}"; do
      run "$tool" "$job" "$photo" >/dev/null 2>&1 || { echo "failed: $tool $job $photo" >&2; exit 1; }
      : >"$work/$tool.ms"
    done
    for ((r = 0; r < runs; r++)); do
      for ((k = 0; k < ${#tools[@]}; k++)); do
        tool=${tools[$(((r + k) % ${#tools[@]}))]}
        time_once run "$tool" "$job" "$photo" >>"$work/$tool.ms"
        echo >>"$work/$tool.ms"
      done
    done
    ratio() { paste "$work/ours.ms" "$work/$1.ms" | awk '{ print $1 / $2 }' | median_spread; }
    # The import job starts vips twice.
    starts() { [[ $job == import && $1 == vips ]] && echo 2 || echo 1; }
    net_ratio() {
      paste "$work/ours.ms" "$work/$1.ms" | awk -v so="${startup[ours]}" -v st="${startup[$1]}" -v n="$(starts "$1")" \
        '{ print ($1 - so) / ($2 - n * st) }' | median_spread
    }
    magick_cells=("-" "-" "-")
    [[ $job != import ]] && magick_cells=("$(median_spread <"$work/magick.ms")" "$(ratio magick)" "$(net_ratio magick)")
    printf '%-10s %-8s %-22s %-22s %-22s %-18s %-18s %-18s %-18s\n' "$job" "$photo" "$(median_spread <"$work/ours.ms")" \
      "$(median_spread <"$work/vips.ms")" "${magick_cells[0]}" "$(ratio vips)" "${magick_cells[1]}" \
      "$(net_ratio vips)" "${magick_cells[2]}"
  done
done

# The outputs, to see that every tool made the same sizes.
printf '\noutput sizes:'
for f in "$work"/*-scene.jpg; do printf ' %s %s' "$(basename "$f" -scene.jpg)" "$(vipsheader -f width "$f")x$(vipsheader -f height "$f")"; done
printf '\n'
