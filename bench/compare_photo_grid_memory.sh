#!/usr/bin/env bash
# The online photo grid when a host serves whole 6000 x 4000 pictures as its 20 thumbnails: the growth of
# the program's resident peak while the page loads (over its size just before), its longest main-loop turn
# and the cells that show a picture, ours beside a baseline build (the code before), the two taking turns
# run by run, and the ratio of the two growths (ours/before in per cent, the median of the runs' ratios).
# Two hosts: a photo-like picture (several megabytes, more than a thumbnail may be) and a plain one (a few
# hundred kilobytes). The host runs in a process of its own, so only the grid is measured.
#
#   bench/compare_photo_grid_memory.sh [build directory] [baseline build directory] [runs]
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
baseline=${2:-}
runs=${3:-5}
ours="$build/bench/photo_grid/photo_grid_page"
before="${baseline:+$baseline/bench/photo_grid/photo_grid_page}"
require_tools "build with -DQUILT_BENCH=ON" "$ours" awk ${before:+"$before"}

work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null || true; rm -rf "$work"' EXIT

# One page of a program against the host: "growth_MB peak_MB turn_ms shown".
page() {
  local out
  # Each build draws the cells' placeholders from its own bundle.
  out=$(QUILT_BUNDLE_DIR="${1%/bench/photo_grid/photo_grid_page}/bundle" "$1" big "$2" 2>/dev/null) ||
    { echo "failed: $1 big $2" >&2; exit 1; }
  awk '$1 == "resident" { r = $2 } $1 == "peak" { p = $2 } $1 == "turn" { t = $2 } $1 == "shown" { s = $2 }
    END { printf "%.1f %.1f %.1f %d\n", p - r, p, t * 1000, s }' <<<"$out"
}

for kind in photo plain; do
  exec 3> >("$ours" serve-big "$kind" >"$work/address")
  for _ in $(seq 300); do [[ -s "$work/address" ]] && break; sleep 0.1; done
  address=$(head -n 1 "$work/address")
  og=() op=() ot=() bg=() bp=() bt=() ratios=() shown_ours="" shown_before=""
  ours_run() {
    read -r g p t s < <(page "$ours" "$address")
    og+=("$g") op+=("$p") ot+=("$t") shown_ours=$s
  }
  before_run() {
    [[ -n "$before" ]] || return 0
    read -r g p t s < <(page "$before" "$address")
    bg+=("$g") bp+=("$p") bt+=("$t") shown_before=$s
  }
  for ((r = 0; r < runs; r++)); do
    if ((r % 2 == 0)); then ours_run; before_run; else before_run; ours_run; fi
    [[ -z "$before" ]] || ratios+=("$(awk -v o="${og[-1]}" -v b="${bg[-1]}" 'BEGIN { printf "%.3f", 100 * o / b }')")
  done
  exec 3>&-
  rm -f "$work/address"
  echo "$kind host, $runs runs (median [middle half])"
  echo "  ours: resident peak grown $(printf '%s\n' "${og[@]}" | median_spread) MB to $(printf '%s\n' "${op[@]}" | median_spread) MB; longest turn $(printf '%s\n' "${ot[@]}" | median_spread) ms; $shown_ours cells shown"
  if [[ -n "$before" ]]; then
    echo "  before: resident peak grown $(printf '%s\n' "${bg[@]}" | median_spread) MB to $(printf '%s\n' "${bp[@]}" | median_spread) MB; longest turn $(printf '%s\n' "${bt[@]}" | median_spread) ms; $shown_before cells shown"
    echo "  growth ours/before, per cent: $(printf '%s\n' "${ratios[@]}" | median_spread)"
  fi
done
