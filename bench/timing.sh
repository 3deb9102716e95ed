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

# The median wall time of one run of the command over `runs` runs, in milliseconds (three decimals), the
# statistic every other figure of these scripts takes. The command is run once first to warm the file cache;
# if that run fails, the script stops.
time_runs() {
  "$@" >/dev/null 2>&1 || { echo "$(basename "$0" .sh): failed: $*" >&2; exit 1; }
  local i
  for ((i = 0; i < runs; i++)); do
    time_once "$@"
    echo
  done | median_of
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

# The bare median of the numbers on standard input (three decimals).
median_of() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The program `name` as the compiled binary itself: the first one in PATH that is not a script (a wrapper
# script in front of it would add its own start-up to every run timed). Stops the script when none is found.
real_program() {
  local candidate
  while read -r candidate; do
    candidate=$(readlink -f "$candidate")
    [[ -x $candidate && $(head -c 4 "$candidate" | od -An -c | tr -d ' ') == 177ELF ]] && { echo "$candidate"; return; }
  done < <(type -ap "$1")
  echo "$(basename "$0" .sh): no compiled $1 in PATH" >&2
  exit 1
}

# Per-run ratios of two columns of numbers, one run a line: "a b" -> a / b.
ratios() {
  awk '{ printf "%.4f\n", $1 / $2 }'
}

# The load average over the last minute, for the report of a run on a shared machine.
load_now() {
  cut -d' ' -f1 /proc/loadavg
}
