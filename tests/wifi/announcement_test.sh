#!/usr/bin/env bash
# Usage: announcement_test.sh WIFI_TESTS
# Runs the announcement cases of the Wi-Fi tests (RealAnnouncement.*) against a real avahi-daemon of their
# own: a private network namespace with only loopback up, a private mount namespace whose /run is a fresh
# folder (so neither the machine's system bus nor its avahi-daemon can be reached), a private D-Bus system
# bus and an avahi-daemon on loopback. Every process started here ends with the script. Where such a
# namespace cannot be made (not root, tools missing), it says why and reports itself skipped (77).
set -uo pipefail
tests=$1
skip() {
  echo "announcement_test: skipped: $*"
  exit 77
}

if [[ -z "${QUILT_IN_PRIVATE_NAMESPACE:-}" ]]; then
  for tool in unshare ip dbus-daemon avahi-daemon avahi-browse; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool not found (scripts/setup installs it)"
  done
  [[ $(id -u) -eq 0 ]] || skip "a private network namespace needs root"
  unshare -n -m true 2>/dev/null || skip "no private network and mount namespace can be made here"
  QUILT_IN_PRIVATE_NAMESPACE=1 exec unshare -n -m "$0" "$@"
fi

fail() {
  echo "announcement_test: $*" >&2
  cat "$scratch"/*.log >&2
  exit 1
}
pids=()
scratch=$(mktemp -d)
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT

ip link set lo up && ip link set lo multicast on || fail "loopback could not be brought up"
mount -t tmpfs -o mode=755 quilt-run /run || fail "no private /run"
mkdir -p /run/avahi-daemon

cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$scratch/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="root"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
cat >"$scratch/avahi-daemon.conf" <<CONF
[server]
host-name=quilt-test
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF

dbus-daemon --config-file="$scratch/bus.conf" --nofork --nopidfile >"$scratch/dbus.log" 2>&1 &
pids+=($!)
for ((tenth = 0; tenth < 50; ++tenth)); do
  [[ -S "$scratch/system_bus_socket" ]] && break
  sleep 0.1
done
[[ -S "$scratch/system_bus_socket" ]] || fail "the private system bus did not start"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$scratch/system_bus_socket"

avahi-daemon -f "$scratch/avahi-daemon.conf" --no-chroot --no-drop-root --no-rlimits >"$scratch/avahi.log" 2>&1 &
pids+=($!)
for ((tenth = 0; tenth < 100; ++tenth)); do
  grep -q "Server startup complete" "$scratch/avahi.log" && break
  kill -0 "${pids[-1]}" 2>/dev/null || fail "avahi-daemon ended"
  sleep 0.1
done
grep -q "Server startup complete" "$scratch/avahi.log" || fail "avahi-daemon did not start within 10 s"

QUILT_PRIVATE_AVAHI=1 "$tests" --gtest_filter='RealAnnouncement.*' >"$scratch/tests.log" 2>&1
status=$?
cat "$scratch/tests.log"
((status == 0)) || fail "the announcement cases failed (status $status)"
grep -q "SKIPPED" "$scratch/tests.log" && fail "the announcement cases skipped themselves"
grep -q "PASSED.* 2 tests" "$scratch/tests.log" || fail "the announcement cases did not all run"
echo "announcement_test: passed"
