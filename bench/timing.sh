# Timing shared by the bench/compare_*.sh scripts; sourced by them, not run. The caller sets `runs`.

# Stops the script unless every named tool can be run; hint says how to get the missing one.
require_tools() {
  local hint=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$(basename "$0" .sh): $tool not found ($hint)" >&2
      exit 1
    fi
  done
}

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

# Milliseconds (three decimals) one run of the command takes, as a whole process; if it fails, the script
# stops.
time_once() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "$(basename "$0" .sh): failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e6 }'
}

# The median of the numbers on standard input with their spread as the middle half of them:
# "median [first quartile-third quartile]".
median_spread() {
  sort -g | awk '{ v[NR] = $1 }
    function at(q,   i) { i = 1 + q * (NR - 1); return v[int(i)] + (i - int(i)) * (v[int(i) + (i > int(i))] - v[int(i)]) }
    END { if (NR) printf "%.2f [%.2f-%.2f]", at(0.5), at(0.25), at(0.75) }'
}

# The median of the numbers on standard input with the smallest and the largest: "median [min-max]".
median_range() {
  sort -g | awk '{ v[NR] = $1 }
    END { if (NR) printf "%.2f [%.2f-%.2f]", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
}

# Per-run ratios of two columns of numbers, one run a line: "a b" -> a / b.
ratios() {
  awk '{ printf "%.4f\n", $1 / $2 }'
}

# The load average over the last minute, for the report of a run on a shared machine.
load_now() {
  cut -d' ' -f1 /proc/loadavg
}
