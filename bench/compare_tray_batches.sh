#!/usr/bin/env bash
# Times the photo tray loading a batch of 30 camera photos (12 megapixels, EXIF orientation 6; the decode
# benches' scene and texture photos in turn) in this build beside a baseline build (say, one of the code
# before the tray loaded a batch's photos on every processor), each run a process of its own, the two
# builds taking turns in a rotating order.
#
#   bench/compare_tray_batches.sh BUILD BASELINE [runs] [cpus]
#
# Both directories must hold Release builds with -DQUILT_BENCH=ON. Both programs run under `taskset -c
# cpus` (default 2-7): the processors they may use are the ones the tray loads on. Both do the very same
# work (tray_loading load: the tray's copy on disk, working image and thumbnail of every photo, each
# photo handed to the main thread), from the same files. Prints for each build the median with the
# smallest and largest run of the whole process's time, of the time inside the process (from the
# picking run's start to its end), of the processor time (user and system, every thread) and of the
# resident peak, then the median [min-max] of the per-run ratios ours/baseline (below 1: ours is quicker
# or smaller), and the load average before and after. On processors other programs also use, the kernel
# gives each session's threads together one share (sched_autogroup), so a process's lanes then get no more
# processor time than one thread would: the processor time, unlike the wall time, still tells what running
# the photos at once costs.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:?build directory}
baseline=${2:?baseline build directory}
runs=${3:-5}
cpus=${4:-2-7}
ours="$build/bench/tray_loading/tray_loading"
base="$baseline/bench/tray_loading/tray_loading"
require_tools "build with -DQUILT_BENCH=ON" "$ours" "$base" taskset awk /usr/bin/time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" make-photos "$work/photos" 30

# One batch: "whole_ms inside_ms peak_mb cpu_ms".
batch() {
  local start end out
  start=$(date +%s%N)
  out=$(/usr/bin/time -f 'cpu %U %S' taskset -c "$cpus" "$1" load "$work/photos" 2>&1) || { echo "failed: $1" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '{ for (i = 1; i < NF; i++) { if ($i == "seconds") s = $(i + 1)
                                                           if ($i == "peak_resident_mb") p = $(i + 1) } }
    $1 == "cpu" { c = $2 + $3 }
    END { printf "%.3f %.3f %.1f %.1f\n", ns / 1e6, s * 1000, p, c * 1000 }' <<<"$out"
}

load_before=$(load_now)
batch "$ours" >/dev/null # the file cache warmed for both
batch "$base" >/dev/null
programs=("$ours" "$base") names=(ours baseline)
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < 2; k++)); do
    i=$(((r + k) % 2))
    batch "${programs[$i]}" >>"$work/${names[$i]}.txt"
  done
done

column() { cut -d' ' -f"$2" "$work/$1.txt"; }
printf '30 photos, %d runs per build, taskset -c %s (%s processors); load %s before, %s after\n' "$runs" \
  "$cpus" "$(taskset -c "$cpus" nproc)" "$load_before" "$(load_now)"
printf 'median [min-max]      %-26s %-26s %-26s %s\n' "whole process ms" "inside the process ms" \
  "processor time ms" "resident peak MB"
for name in ours baseline; do
  printf '%-21s %-26s %-26s %-26s %s\n' "$name" "$(column "$name" 1 | median_range)" \
    "$(column "$name" 2 | median_range)" "$(column "$name" 4 | median_range)" "$(column "$name" 3 | median_range)"
done
ratio() { paste -d' ' <(column ours "$1") <(column baseline "$1") | ratios | median_range; }
printf '%-21s %-26s %-26s %-26s %s\n' "ours/baseline" "$(ratio 1)" "$(ratio 2)" "$(ratio 4)" "$(ratio 3)"
