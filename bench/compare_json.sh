#!/usr/bin/env bash
# Parses one 5 MB service reply with our JSON parser and with Python's json module, in one run, and
# prints the time ratio.
#
#   bench/compare_json.sh [build directory] [runs]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench).
# Ours: json_bench (Google Benchmark) parsing the reply's bytes already in memory (the UTF-8 check
# included), the median of `runs` repetitions (default 10). Python: json.loads of the same text already in
# memory, the median of `runs` single parses. The same statistic on both sides: a best-of would favour the
# side with the wider spread. The script writes the reply, in the shape json_bench makes when run alone.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
runs=${2:-10}
ours="$build/bench/json/json_bench"
require_tools "build $build with -DQUILT_BENCH=ON" "$ours" python3 awk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reply="$work/reply.json"
python3 - "$reply" <<'PY'
import json, sys
# The same shape json_bench makes: a photo list of about 5 MB.
photos, size, i = [], 0, 0
while size < 5_000_000:
    photo = {"id": str(9000000000 + i * 7919), "owner": "%d@N0%d" % (12345678 + i % 97, i % 9),
             "title": "Photo %d" % i + (" caf\u00e9 \"quoted\"" if i % 5 == 0 else " plain title"),
             "url": "https://photos.example.com/%d/%d_b.jpg" % (i % 1000, i),
             "width": 640 + i % 1400, "height": 480 + i % 900, "ratio": round(1.0 + (i % 100) / 97.0, 6),
             "ispublic": i % 3 != 0, "tags": ["sky", "tree", "n%d" % (i % 50)], "geo": None}
    text = json.dumps(photo, separators=(",", ":")).replace("/", "\\/")
    photos.append(text)
    size += len(text) + 1
    i += 1
open(sys.argv[1], "w").write('{"stat":"ok","photos":{"page":1,"photo":[' + ",".join(photos) + "]}}")
PY

ours_ms=$("$ours" --reply="$reply" --benchmark_filter='BM_ParseReply$' --benchmark_format=csv \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -F, '/^"BM_ParseReply_median"/ { print $3 }')
python_ms=$(python3 - "$reply" "$runs" <<'PY'
import json, statistics, sys, timeit
text = open(sys.argv[1], encoding="utf-8").read()
runs = int(sys.argv[2])
json.loads(text)  # warmed as Google Benchmark warms ours
print("%.3f" % (statistics.median(timeit.repeat(lambda: json.loads(text), number=1, repeat=runs)) * 1000))
PY
)
printf 'reply: %s bytes; Python %s (json module, C accelerator); medians of %d\n' "$(stat -c %s "$reply")" \
  "$(python3 -c 'import sys; print(sys.version.split()[0])')" "$runs"
printf '%-8s %-10s %-10s %-10s\n' parse ours-ms python-ms ours/python
awk -v a="$ours_ms" -v b="$python_ms" 'BEGIN { printf "%-8s %-10.3f %-10.3f %-10.2f\n", "reply", a, b, a / b }'
