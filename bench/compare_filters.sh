#!/usr/bin/env bash
# Times the nearest ImageMagick equivalents of five photo effects beside our effect chains on a photo of
# the same size (3264 x 2448), in one run, and prints the time ratios.
#
#   bench/compare_filters.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench).
# Ours: filters_bench (Google Benchmark) held to one processor (taskset), so that its passes run on one
# thread as ImageMagick's do, the path a cell takes: the photo in memory in, the filtered photo out,
# every conversion between them included (BM_PhotoEffect), `runs` repetitions (default 5), the median.
# ImageMagick: the compiled `convert` (not a wrapper script in front of it) running `convert photo.jpg
# <operation> null:` with one thread, `runs` times, the median; the median time of `convert photo.jpg
# null:` (reading and decoding alone) is taken off, leaving the operation itself.
# The pairs:
#   sepia      Sepia2 (effect 2)               -sepia-tone 80%
#   grey       BW2 (effect 1)                  -colorspace Gray
#   autolevel  Autocolor (effect 26)           -auto-level
#   posterize  Poster (effect 23)              -posterize 4
#   curve      enhance level 1 (a tone curve)  -function Polynomial (a quadratic brightening curve)
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-5}
ours="$build/bench/filters_bench"
convert=$(real_program convert)
require_tools "build $build with -DQUILT_BENCH=ON" "$ours" "$convert" awk taskset

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo="$work/photo.jpg"
# A photo-like picture: smooth fractal colour fields with fine detail, JPEG quality 92.
"$convert" -seed 7 -size 3264x2448 plasma:fractal -blur 0x1 -quality 92 "$photo"

magick() { "$convert" -limit thread 1 "$photo" "$@" null:; }

# The first processor this script may run on.
one_processor=$(awk '/^Cpus_allowed_list/ { split($2, first, /[-,]/); print first[1] }' /proc/self/status)

# Our times per benchmark name (real time in ms): the median of `runs` repetitions, interleaved.
declare -A bench_ms
while IFS=, read -r name _ real _; do
  name=${name//\"/}
  bench_ms[${name%_median}]=$real
done < <(taskset -c "$one_processor" "$ours" --benchmark_format=csv --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_filter='BM_CopyInPlace|BM_PhotoEffect/effect:(0/sub:0/enhance:1|(1|2|23|26)/sub:0/enhance:0)/' \
  2>/dev/null | grep '^"BM_.*_median"')
copy=${bench_ms[BM_CopyInPlace/iterations:30]}

declare -A ours_ms magick_ms
ours_ms[sepia]=${bench_ms[BM_PhotoEffect/effect:2/sub:0/enhance:0/real_time]}
ours_ms[grey]=${bench_ms[BM_PhotoEffect/effect:1/sub:0/enhance:0/real_time]}
ours_ms[autolevel]=${bench_ms[BM_PhotoEffect/effect:26/sub:0/enhance:0/real_time]}
ours_ms[posterize]=${bench_ms[BM_PhotoEffect/effect:23/sub:0/enhance:0/real_time]}
ours_ms[curve]=${bench_ms[BM_PhotoEffect/effect:0/sub:0/enhance:1/real_time]}

decode=$(time_runs magick)
net() { awk -v a="$1" -v b="$decode" 'BEGIN { d = a - b; printf "%.3f", (d > 0 ? d : 0) }'; }
magick_ms[sepia]=$(net "$(time_runs magick -sepia-tone 80%)")
magick_ms[grey]=$(net "$(time_runs magick -colorspace Gray)")
magick_ms[autolevel]=$(net "$(time_runs magick -auto-level)")
magick_ms[posterize]=$(net "$(time_runs magick -posterize 4)")
magick_ms[curve]=$(net "$(time_runs magick -function Polynomial -0.4,1.4,0)")

printf 'photo: 3264x2448, %s bytes; medians of %d runs each, one thread; ImageMagick decoding (%s ms) taken off\n' \
  "$(stat -c %s "$photo")" "$runs" "$decode"
printf 'in-place copy of the pixels: %s ms\n\n' "$copy"
printf '%-10s %-10s %-10s %-12s %-12s\n' effect ours-ms magick-ms ours/magick ours/copy
for effect in sepia grey autolevel posterize curve; do
  o=${ours_ms[$effect]} m=${magick_ms[$effect]}
  printf '%-10s %-10.3f %-10s %-12s %-12s\n' "$effect" "$o" "$m" \
    "$(awk -v a="$o" -v b="$m" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }')" \
    "$(awk -v a="$o" -v b="$copy" 'BEGIN { printf "%.2f", a / b }')"
done
