#!/usr/bin/env bash
# The Wi-Fi export server beside nginx serving the same files on loopback, in one run:
#   - requests per second of 50 keep-alive clients (wrk) fetching the exported collage (a 1024 x 768 JPEG);
#   - the time one client takes to download a 10 MB file (one keep-alive client fetching it over and over
#     for the same time: the mean time of a download).
# The two take turns round by round; each round's ratio is ours / nginx (requests: at least 0.8 is the
# goal; download time: near 1, nginx sending from the file as fast as loopback goes). Prints every round
# and the median of the ratios with the middle half in brackets.
#
#   bench/compare_wifi.sh [build directory] [rounds] [seconds per request measurement]
#
# The build directory must hold a Release build with -DQUILT_BENCH=ON (default: build/bench); wrk and
# nginx come with scripts/setup --bench. Our server is started as the export panel starts it
# (wifi_export_serve: the panel's connection, settings and Documents folder, a free port); nginx with a
# generated configuration in the scratch folder (one worker process, as our server serves on one thread;
# sendfile and tcp_nopush on, as its package ships them; no access log), on another free port.
set -euo pipefail
source "$(dirname "$0")/timing.sh"

build=${1:-build/bench}
rounds=${2:-5}
seconds=${3:-5}
serve="$build/bench/wifi/wifi_export_serve"
require_tools "build $build with -DQUILT_BENCH=ON" "$serve"
require_tools "scripts/setup --bench" wrk nginx curl convert python3 awk

work=$(mktemp -d)
chmod 755 "$work"  # nginx's worker process reads the files as an unprivileged user
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# --- the files: the collage with its thumbnail, and a 10 MB file
mkdir -p "$work/files" "$work/nginx/root/dn"
convert -size 1024x768 plasma:fractal -blur 0x1 -quality 90 "$work/files/collage.jpg"
convert "$work/files/collage.jpg" -resize 240x180 "$work/files/thumbnail.jpg"
{
  printf '\xff\xd8\xff\xe0'
  head -c $((10 * 1024 * 1024 - 4)) /dev/urandom
} >"$work/files/large.jpg"
cp "$work/files/collage.jpg" "$work/files/large.jpg" "$work/nginx/root/dn/"
chmod -R a+rX "$work/files" "$work/nginx"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Starts our server for one collage in a data folder of its own; sets `port` and `path` once it listens.
start_ours() {
  local name=$1 data="$work/data-$1"
  mkdir -p "$data"
  XDG_DATA_HOME="$data" QUILT_BUNDLE_DIR="${QUILT_BUNDLE_DIR:-$build/bundle}" \
    "$serve" "$work/files/$name.jpg" "$work/files/thumbnail.jpg" 1024 768 >"$work/$name.out" 2>"$work/$name.log" &
  pids+=($!)
  echo "our server for $name.jpg" >"$work/pid-$!"
  for _ in $(seq 100); do
    if [[ -s "$work/$name.out" ]]; then
      read -r _ port path <"$work/$name.out"
      return
    fi
    sleep 0.1
  done
  echo "compare_wifi: our server did not start:" >&2
  cat "$work/$name.log" >&2
  exit 1
}
start_ours collage
ours_port=$port collage_path=$path
start_ours large
large_port=$port large_path=$path

nginx_port=$(free_port)
n="$work/nginx"
cat >"$n/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $n/nginx.pid;
error_log $n/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $n/body;
  proxy_temp_path $n/proxy;
  fastcgi_temp_path $n/fastcgi;
  uwsgi_temp_path $n/uwsgi;
  scgi_temp_path $n/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $n/root;
  }
}
CONF
nginx -c "$n/nginx.conf" -p "$n" -e "$n/error.log" &
pids+=($!)
echo nginx >"$work/pid-$!"
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/dn/collage.jpg" && break
  sleep 0.1
done

# Both must send the very same bytes before anything is timed.
for url in "$ours_port$collage_path:collage" "$large_port$large_path:large" "$nginx_port/dn/collage.jpg:collage" \
  "$nginx_port/dn/large.jpg:large"; do
  curl -sf "http://127.0.0.1:${url%:*}" | cmp -s - "$work/files/${url##*:}.jpg" ||
    { echo "compare_wifi: http://127.0.0.1:${url%:*} does not serve ${url##*:}.jpg" >&2; exit 1; }
done

# Stops the script, saying which server is no longer running, with the end of each log.
server_ended() {
  local pid
  for pid in "${pids[@]}"; do
    kill -0 "$pid" 2>/dev/null || echo "compare_wifi: $(cat "$work/pid-$pid") (process $pid) has ended" >&2
  done
  tail -n 5 "$work"/*.log >&2
  exit 1
}

# Requests per second of `clients` keep-alive clients (50 unless given); stops the script on errors or
# non-200 replies.
rate() {
  local out clients=${2:-50}
  out=$(wrk -t"$((clients < 4 ? clients : 4))" -c"$clients" -d"${seconds}s" "$1" 2>&1)
  if grep -qE "Non-2xx|Socket errors|unable to connect" <<<"$out" || ! grep -q "^Requests/sec:" <<<"$out"; then
    echo "compare_wifi: $1 answered with errors:" >&2
    echo "$out" >&2
    server_ended
  fi
  awk '/^Requests\/sec:/ { print $2 }' <<<"$out"
}
# Seconds one download takes.
download() { rate "$1" 1 | awk '{ printf "%.5f", 1 / $1 }'; }

ours_collage="http://127.0.0.1:$ours_port$collage_path"
nginx_collage="http://127.0.0.1:$nginx_port/dn/collage.jpg"
ours_large="http://127.0.0.1:$large_port$large_path"
nginx_large="http://127.0.0.1:$nginx_port/dn/large.jpg"

printf 'collage %s bytes, 50 keep-alive clients for %s s a measurement; download of %s bytes\n' \
  "$(stat -c %s "$work/files/collage.jpg")" "$seconds" "$(stat -c %s "$work/files/large.jpg")"
printf '%-6s %-12s %-12s %-8s %-10s %-10s %-8s\n' round ours-req/s nginx-req/s ratio ours-s nginx-s ratio
rate_ratios=() time_ratios=() ours_times=() nginx_times=()
for ((round = 1; round <= rounds; round++)); do
  # Turns alternate, so neither side always meets the machine in the same state.
  if ((round % 2)); then
    ours=$(rate "$ours_collage")
    theirs=$(rate "$nginx_collage")
    ours_s=$(download "$ours_large")
    theirs_s=$(download "$nginx_large")
  else
    theirs=$(rate "$nginx_collage")
    ours=$(rate "$ours_collage")
    theirs_s=$(download "$nginx_large")
    ours_s=$(download "$ours_large")
  fi
  rate_ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
  time_ratio=$(awk -v a="$ours_s" -v b="$theirs_s" 'BEGIN { printf "%.2f", a / b }')
  rate_ratios+=("$rate_ratio") time_ratios+=("$time_ratio") ours_times+=("$ours_s") nginx_times+=("$theirs_s")
  printf '%-6s %-12s %-12s %-8s %-10s %-10s %-8s\n' "$round" "$ours" "$theirs" "$rate_ratio" "$ours_s" \
    "$theirs_s" "$time_ratio"
done
echo "requests/s ours/nginx: $(printf '%s\n' "${rate_ratios[@]}" | median_spread) (goal at least 0.8)"
echo "10 MB download time ours/nginx: $(printf '%s\n' "${time_ratios[@]}" | median_spread)"
megabytes() { printf '%s\n' "$@" | awk '{ printf "%.0f\n", 10.48576 / $1 }' | median_spread; }
echo "10 MB download MB/s: ours $(megabytes "${ours_times[@]}"), nginx $(megabytes "${nginx_times[@]}")"
