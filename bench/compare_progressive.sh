#!/usr/bin/env bash
# Times thumbnails of progressive JPEGs beside thumbnails of the same photos stored as one scan (baseline),
# both with this build, and optionally with a baseline build too:
#   thumbnail:    decode_jobs thumbnail (upright, fitted into 300 x 300, JPEG 90) of the 12-megapixel scene
#                 and texture photos (EXIF orientation 6), each a process of its own, timed as a whole
#                 process and inside it (decode_jobs --time: reading the file to writing the thumbnail);
#   first screen: the library picker opened on an album of 120 camera photos (the same two photos in
#                 turn) until every thumbnail of its first screen shows, timed inside the process
#                 (library_picker_open) and as a whole process.
# The progressive files hold the very coefficients and markers of the baseline ones, in the scans of the
# library's standard progression (a lossless rewrite), so both sides decode the same picture. The two
# kinds of file take turns run by run in a rotating order; each line gives the median [min-max] of each
# and of the per-run ratios progressive/baseline. With a baseline build (say, one of the code before
# progressive files had a fast thumbnail), its progressive thumbnails and first screen are timed in the
# same turns, as whole processes (its decode_jobs has no --time) and, for the first screen, inside it.
#
#   bench/compare_progressive.sh BUILD [runs] [cpus] [baseline build]
#
# Everything runs under `taskset -c cpus` (default 2-7).
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:?build directory}
runs=${2:-9}
cpus=${3:-2-7}
baseline=${4:-}
jobs="$build/bench/decode/decode_jobs"
picker="$build/bench/library_picker/library_picker_open"
require_tools "build with -DQUILT_BENCH=ON" "$jobs" "$picker" taskset awk
if [[ -n $baseline ]]; then
  require_tools "a baseline build with -DQUILT_BENCH=ON" "$baseline/bench/decode/decode_jobs" \
    "$baseline/bench/library_picker/library_picker_open"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in scene texture; do
  "$jobs" make-photo "$kind" "$work/$kind-baseline.jpg"
  "$jobs" make-photo "$kind" "$work/$kind-progressive.jpg" progressive
done
"$picker" make-camera "$work/baseline/Album" 120
"$picker" make-camera "$work/progressive/Album" 120 progressive

# "whole_ms inside_ms" of one thumbnail.
thumbnail() {
  local program=$1 photo=$2 start end out
  start=$(date +%s%N)
  if [[ $program == "$jobs" ]]; then
    out=$(taskset -c "$cpus" "$program" --time thumbnail "$photo" "$work/out.jpg")
  else
    taskset -c "$cpus" "$program" thumbnail "$photo" "$work/out.jpg"
    out="ms -1"
  fi
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '$1 == "ms" { printf "%.3f %.3f\n", ns / 1e6, $2 }' <<<"$out"
}
# "whole_ms inside_ms" of the picker's first screen.
first_screen() {
  local program=$1 album=$2 start end out
  start=$(date +%s%N)
  out=$(taskset -c "$cpus" "$program" open "$album")
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '$1 == "first" { printf "%.3f %.3f\n", ns / 1e6, $2 * 1000 }' <<<"$out"
}

sides=(baseline progressive)
[[ -n $baseline ]] && sides+=(before)
# One run of a side of a job: job side photo-kind.
run() {
  case "$1:$2" in
    thumbnail:baseline) thumbnail "$jobs" "$work/$3-baseline.jpg" ;;
    thumbnail:progressive) thumbnail "$jobs" "$work/$3-progressive.jpg" ;;
    thumbnail:before) thumbnail "$baseline/bench/decode/decode_jobs" "$work/$3-progressive.jpg" ;;
    screen:baseline) first_screen "$picker" "$work/baseline/Album" ;;
    screen:progressive) first_screen "$picker" "$work/progressive/Album" ;;
    screen:before) first_screen "$baseline/bench/library_picker/library_picker_open" "$work/progressive/Album" ;;
  esac
}

printf '%d runs, taskset -c %s (%s processors); load %s before\n' "$runs" "$cpus" \
  "$(taskset -c "$cpus" nproc)" "$(load_now)"
printf '%-22s %-12s %-24s %-24s\n' job side "whole process ms" "inside the process ms"
for job in thumbnail:scene thumbnail:texture screen:album; do
  kind=${job#*:} job=${job%%:*}
  for side in "${sides[@]}"; do
    run "$job" "$side" "$kind" >/dev/null # the file cache warmed
    : >"$work/$side.txt"
  done
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < ${#sides[@]}; k++)); do
      side=${sides[$(((r + k) % ${#sides[@]}))]}
      run "$job" "$side" "$kind" >>"$work/$side.txt"
    done
  done
  for side in "${sides[@]}"; do
    printf '%-22s %-12s %-24s %-24s\n' "$job $kind" "$side" "$(cut -d' ' -f1 "$work/$side.txt" | median_range)" \
      "$(cut -d' ' -f2 "$work/$side.txt" | median_range)"
  done
  for other in progressive before; do
    [[ -f $work/$other.txt && -s $work/$other.txt ]] || continue
    inside="-" # the baseline build's thumbnail job is timed as a whole process only
    [[ $job:$other == thumbnail:before ]] ||
      inside=$(paste -d' ' <(cut -d' ' -f2 "$work/$other.txt") <(cut -d' ' -f2 "$work/baseline.txt") | ratios | median_range)
    printf '%-22s %-12s %-24s %-24s\n' "$job $kind" "$other/base" \
      "$(paste -d' ' <(cut -d' ' -f1 "$work/$other.txt") <(cut -d' ' -f1 "$work/baseline.txt") | ratios | median_range)" \
      "$inside"
  done
done
printf 'load %s after\n' "$(load_now)"
