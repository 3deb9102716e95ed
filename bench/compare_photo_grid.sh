#!/usr/bin/env bash
# Times one page of the online photo grid (20 thumbnails from a loopback server that answers each after
# 100 ms) beside curl fetching the same 20 addresses in parallel from the same kind of server, and prints
# the medians, the ratio ours/curl (below 1: ours is quicker) and the longest main-loop turn of ours.
#
#   bench/compare_photo_grid.sh [build directory] [runs]
#
# Both are timed as whole processes (ours to its end after every cell holds its thumbnail, decoded; curl
# with --parallel writing the replies to /dev/null), and ours also from inside its process, from the page
# asked for until every cell holds its thumbnail. The tools take turns run by run.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-9}
ours="$build/bench/photo_grid/photo_grid_page"
require_tools "build with -DQUILT_BENCH=ON" "$ours" curl awk

work=$(mktemp -d)
exec 3> >("$ours" serve >"$work/address")
trap 'exec 3>&-; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s "$work/address" ]] && break; sleep 0.1; done
base=$(head -n 1 "$work/address")
args=()
for ((i = 0; i < 20; i++)); do args+=("$base/t/$i.jpg" -o /dev/null); done
curl_run() { curl -s --parallel --parallel-immediate --parallel-max 20 "${args[@]}"; }
curl_run >/dev/null 2>&1
"$ours" grid >/dev/null

# One page of ours: "whole_ms inside_ms turn_ms".
ours_run() {
  local start end out
  start=$(date +%s%N)
  out=$("$ours" grid) || { echo "failed: $ours grid" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '$1 == "grid" { g = $2 } $1 == "turn" { t = $2 }
    END { printf "%.3f %.3f %.3f\n", ns / 1e6, g * 1000, t * 1000 }' <<<"$out"
}

ratios=() og=() oi=() cg=() turns=()
for ((r = 0; r < runs; r++)); do
  if ((r % 2 == 0)); then
    read -r o i t < <(ours_run); c=$(time_once curl_run)
  else
    c=$(time_once curl_run); read -r o i t < <(ours_run)
  fi
  og+=("$o") oi+=("$i") cg+=("$c") turns+=("$t")
  ratios+=("$(awk -v o="$o" -v c="$c" 'BEGIN { printf "%.3f", o / c }')")
done

echo "a page of 20 thumbnails answered after 100 ms each, $runs runs (median [middle half], ms)"
echo "whole processes: ours $(printf '%s\n' "${og[@]}" | median_spread)  curl $(printf '%s\n' "${cg[@]}" | median_spread)  ours/curl $(printf '%s\n' "${ratios[@]}" | median_spread)"
echo "ours inside its process: $(printf '%s\n' "${oi[@]}" | median_spread)"
echo "longest main-loop turn of ours: $(printf '%s\n' "${turns[@]}" | median_spread)"
