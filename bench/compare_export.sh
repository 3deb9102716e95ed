#!/usr/bin/env bash
# Times a 1024-pixel export of a 30-photo Grid page and measures its memory, each export in a fresh
# process (export_jobs), and, given a second build, sets it beside that build's exports run by run.
#
#   bench/compare_export.sh [build directory] [runs] [baseline build directory] [cpus]
#
# The build directories must hold Release builds with -DQUILT_BENCH=ON (default: build/bench). The 30
# photo files are the tray's copies of camera photos (the 12-megapixel scene and texture photos in turn,
# reduced to 3264 pixels and written as JPEG 0.95, as the tray keeps them: each build exports the copies
# its own tray writes, so that a change to the copies is measured with the export; PHOTOS=small takes the
# earlier 1600 x 1200 smooth pictures instead, the same files for both), made once beforehand so that no
# export pays for them;
# every export runs in a process of its own, so none can reuse memory an earlier one freed, under
# `taskset -c cpus` (default 2-7). Each line gives the median of `runs` exports (default 9) with the
# smallest and largest: the whole process's time, the export's time inside it, the processor time (user and
# system, every thread: on processors other programs also use, a session's threads together get one share,
# so that the wall time of photos decoded at once shows no gain there while this still tells their cost),
# and the growth of peak resident memory over the export beside its bound, one decoded photo plus the
# output picture. With a
# baseline the builds take turns in a rotating order, and the median [min-max] of the per-run ratios
# (ours / baseline) follows.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-9}
baseline=${3:-}
cpus=${4:-2-7}
ours="$build/bench/decode/export_jobs"
require_tools "build with -DQUILT_BENCH=ON" "$ours" awk taskset /usr/bin/time
[[ -n $baseline ]] && require_tools "a baseline build with -DQUILT_BENCH=ON" "$baseline/bench/decode/export_jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ ${PHOTOS:-copies} == small ]]; then
  "$ours" make-photos "$work/ours-photos"
  if [[ -n $baseline ]]; then cp -r "$work/ours-photos" "$work/baseline-photos"; fi
else
  "$ours" make-copies "$work/ours-photos"
  if [[ -n $baseline ]]; then "$baseline/bench/decode/export_jobs" make-copies "$work/baseline-photos"; fi
fi

# One export: prints "whole_ms ms growthMB boundMB cpu_ms".
export_once() {
  local start end out photos="$work/$2-photos"
  start=$(date +%s%N)
  out=$(/usr/bin/time -f 'cpu %U %S' -o "$work/cpu" taskset -c "$cpus" "$1" export "$photos" 2>/dev/null) ||
    { echo "failed: $1" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v cpu="$(awk '$1 == "cpu" { print ($2 + $3) * 1000 }' "$work/cpu")" \
    '$1 == "ms" { printf "%.3f %s %s %s %.1f\n", ns / 1e6, $2, $4, $6 + $8, cpu }' <<<"$out"
}

builds=(ours)
[[ -n $baseline ]] && builds+=(baseline)
load_before=$(load_now)
for which in "${builds[@]}"; do
  program=$ours
  [[ $which == baseline ]] && program="$baseline/bench/decode/export_jobs"
  export_once "$program" "$which" >/dev/null # the file cache warmed
done
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#builds[@]}; k++)); do
    which=${builds[$(((r + k) % ${#builds[@]}))]}
    program=$ours
    [[ $which == baseline ]] && program="$baseline/bench/decode/export_jobs"
    export_once "$program" "$which" >>"$work/$which.txt"
  done
done

printf '%d exports per build, each in a fresh process, taskset -c %s (%s processors), photos: %s; load %s\n' \
  "$runs" "$cpus" "$(taskset -c "$cpus" nproc)" "${PHOTOS:-copies}" "$load_before"
printf 'before, %s after; median [min-max]\n\n' "$(load_now)"
printf '%-14s %-26s %-26s %-26s %-24s %-10s\n' build "whole process ms" "export ms" "processor time ms" \
  "peak growth MB" "bound MB"
for which in "${builds[@]}"; do
  printf '%-14s %-26s %-26s %-26s %-24s %-10s\n' "$which" "$(cut -d' ' -f1 "$work/$which.txt" | median_range)" \
    "$(cut -d' ' -f2 "$work/$which.txt" | median_range)" "$(cut -d' ' -f5 "$work/$which.txt" | median_range)" \
    "$(cut -d' ' -f3 "$work/$which.txt" | median_range)" "$(cut -d' ' -f4 "$work/$which.txt" | head -1)"
done
if [[ -n $baseline ]]; then
  ratio() { paste -d' ' <(cut -d' ' -f"$1" "$work/ours.txt") <(cut -d' ' -f"$1" "$work/baseline.txt") | ratios | median_range; }
  printf '%-14s %-26s %-26s %-26s %-24s\n' ours/baseline "$(ratio 1)" "$(ratio 2)" "$(ratio 5)" "$(ratio 3)"
fi
