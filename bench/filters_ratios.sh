#!/usr/bin/env bash
# Every photo effect as a ratio to the in-place copy of the same pixels, from one run of filters_bench.
#
#   bench/filters_ratios.sh [build directory] [repetitions] [filter]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench). Each
# benchmark runs `repetitions` times (default 5) with the repetitions of all of them interleaved in a
# random order, so that a busy machine slows them alike; the median of each is taken. The filter is a
# Google Benchmark regular expression over the benchmark names (default: the photo path on both
# pictures, the conversions, and the two floors: a read of every pixel and a copy into a new bitmap).
# Prints the ratio of each median to the median of BM_CopyInPlace, then the largest ratio of each family,
# those of the photo path against the goal (every effect at most 3 times the copy, conversions included).
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
repetitions=${2:-5}
filter=${3:-BM_PhotoEffect|BM_Conversions|BM_ReadOnly|BM_CopyToNewBitmap}
ours="$build/bench/filters_bench"
require_tools "build $build with -DQUILT_BENCH=ON" "$ours" awk

"$ours" --benchmark_filter="BM_CopyInPlace|$filter" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, -v repetitions="$repetitions" '
    /^"BM_.*_median"/ {
      name = $1
      gsub(/"/, "", name)
      sub(/_median$/, "", name)
      sub(/\/iterations:[0-9]+/, "", name)
      sub(/\/real_time$/, "", name)
      order[++n] = name
      ms[name] = $3
    }
    END {
      copy = ms["BM_CopyInPlace"]
      if (copy <= 0) { print "filters_ratios: no copy time" > "/dev/stderr"; exit 1 }
      printf "median of %d interleaved repetitions; in-place copy of 3264 x 2448 pixels: %.3f ms\n\n", repetitions, copy
      printf "%-50s %10s %8s\n", "benchmark", "ms", "x copy"
      for (i = 1; i <= n; ++i) {
        name = order[i]
        if (name == "BM_CopyInPlace") continue
        ratio = ms[name] / copy
        printf "%-50s %10.3f %8.2f\n", name, ms[name], ratio
        family = name
        sub(/\/.*/, "", family)
        if (ratio > worst[family]) { worst[family] = ratio; worstName[family] = name }
      }
      printf "\n"
      for (family in worst)
        printf "largest %-16s %5.2f x copy (%s)%s\n", family, worst[family], worstName[family],
               (family ~ /^BM_PhotoEffect/ ? (worst[family] <= 3 ? ", goal 3: met" : ", goal 3: missed") : "")
    }'
