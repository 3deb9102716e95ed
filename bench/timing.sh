# Timing shared by the bench/compare_*.sh scripts; sourced by them, not run. The caller sets `runs`.

# Average wall time of one run of the command over `runs` runs, in milliseconds (three decimals). The
# command is run once first to warm the file cache; if that run fails, the script stops.
time_runs() {
  "$@" >/dev/null 2>&1 || { echo "$(basename "$0" .sh): failed: $*" >&2; exit 1; }
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do
    "$@" >/dev/null 2>&1
  done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
}
