#!/usr/bin/env bash
# Times a 1024-pixel export of a 30-photo Grid page and measures its memory, each export in a fresh
# process (export_jobs), and, given a second build, sets it beside that build's exports run by run.
#
#   bench/compare_export.sh [build directory] [runs] [baseline build directory]
#
# The build directories must hold Release builds with -DQUILT_BENCH=ON (default: build/bench). The 30
# photo files (1600 x 1200 JPEG) are made once beforehand, so no export pays for them; every export runs
# in a process of its own, so none can reuse memory an earlier one freed. Each line gives the median of
# `runs` exports (default 9) with the middle half in brackets: time, and the growth of peak resident
# memory over the export beside its bound, one decoded photo plus the output picture. With a baseline the
# builds take turns and the median of the per-run time ratios (ours / baseline) follows.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-9}
baseline=${3:-}
ours="$build/bench/decode/export_jobs"
require_tools "build with -DQUILT_BENCH=ON" "$ours" awk
[[ -n $baseline ]] && require_tools "a baseline build with -DQUILT_BENCH=ON" "$baseline/bench/decode/export_jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" make-photos "$work/photos"

# One export: prints "ms growthMB boundMB".
export_once() {
  "$1" export "$work/photos" 2>/dev/null | awk '{ print $2, $4, $6 + $8 }'
}

builds=(ours)
[[ -n $baseline ]] && builds+=(baseline)
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#builds[@]}; k++)); do
    which=${builds[$(((r + k) % ${#builds[@]}))]}
    program=$ours
    [[ $which == baseline ]] && program="$baseline/bench/decode/export_jobs"
    export_once "$program" >>"$work/$which.txt"
  done
done

printf '%d exports per build, each in a fresh process; medians [middle half]\n\n' "$runs"
printf '%-10s %-26s %-24s %-10s\n' build ms "peak growth MB" "bound MB"
for which in "${builds[@]}"; do
  printf '%-10s %-26s %-24s %-10s\n' "$which" "$(cut -d' ' -f1 "$work/$which.txt" | median_spread)" \
    "$(cut -d' ' -f2 "$work/$which.txt" | median_spread)" "$(cut -d' ' -f3 "$work/$which.txt" | head -1)"
done
if [[ -n $baseline ]]; then
  printf '\ntime ours/baseline: %s\n' "$(paste -d' ' <(cut -d' ' -f1 "$work/ours.txt") \
    <(cut -d' ' -f1 "$work/baseline.txt") | awk '{ print $1 / $2 }' | median_spread)"
fi
