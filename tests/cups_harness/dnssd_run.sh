#!/usr/bin/env bash
# Runs a test program beside a harness of its own whose driverless printers
# are found by DNS-SD, as CUPS finds printers on a network. See README.md.
#
# usage: dnssd_run.sh PROGRAM [ARGS...]   (as root)
#
# Everything runs in namespaces of the test's own: a network namespace whose
# loopback carries multicast (the only interface Avahi answers on), a mount
# namespace with a /run of its own (Avahi's pid file and socket), and a pid
# namespace, so that every process started here ends when the run ends,
# however it ends. In it: a system message bus on a private socket
# (DBUS_SYSTEM_BUS_ADDRESS, for every process), avahi-daemon, and the
# harness of start.sh, whose lprint publishes its printers; then the queues
# whose devices are dnssd:// addresses, and PROGRAM with
# VORPIN_CUPS_ENV_FILE naming the harness's settings.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scheduler.sh
. "$here/scheduler.sh"

if [ "${1:-}" != --inside ]; then
  [ "$#" -ge 1 ] || { echo "usage: dnssd_run.sh PROGRAM [ARGS...]" >&2; exit 2; }
  [ "$(id -u)" -eq 0 ] || { echo "dnssd_run.sh: needs root (namespaces, cupsd as root)" >&2; exit 1; }
  dir="$(mktemp -d /tmp/vorpin-dnssd.XXXXXX)"
  chmod 755 "$dir"
  trap '[ "${VORPIN_CUPS_KEEP:-0}" = 1 ] || rm -rf "$dir"' EXIT
  # --kill-child: the namespace's processes die with this run.
  status=0
  unshare --net --mount --propagation private --pid --fork --kill-child --mount-proc \
    bash "$here/dnssd_run.sh" --inside "$dir" "$@" || status=$?
  # The harness folder of start.sh, left when the run was cut short.
  root="$(sed -n 's/^VORPIN_CUPS_ROOT=//p' "$dir/harness.env" 2>/dev/null || true)"
  case "$root" in /tmp/vorpin-cups.*) [ "${VORPIN_CUPS_KEEP:-0}" = 1 ] || rm -rf "$root" ;; esac
  exit "$status"
fi

shift
dir="$1"
shift

fail() {
  echo "dnssd harness: $*" >&2
  root="$(sed -n 's/^VORPIN_CUPS_ROOT=//p' "$dir/harness.env" 2>/dev/null || true)"
  for f in "$dir"/avahi.log "$dir"/dbus.log ${root:+"$root"/lprint/log}; do
    [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}

# Stops the harness first, while the bus it talks to still runs.
cleanup() {
  bash "$here/stop.sh" "$dir/harness.env" >/dev/null 2>&1 || true
  for pid_file in "$dir/avahi.pid" "$dir/dbus.pid"; do
    [ -s "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null || true
  done
}
trap cleanup EXIT

ip link set lo up
ip link set lo multicast on
ip route add 224.0.0.0/4 dev lo
mount -t tmpfs -o mode=755 tmpfs /run

cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$dir/bus.conf" --fork --print-pid=3 3>"$dir/dbus.pid" \
  </dev/null >"$dir/dbus.log" 2>&1 || fail "dbus-daemon did not start"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/bus.sock"

cat >"$dir/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
CONF
avahi-daemon -f "$dir/avahi.conf" --no-drop-root --no-chroot --no-rlimits \
  </dev/null >"$dir/avahi.log" 2>&1 &
echo $! >"$dir/avahi.pid"
for _ in $(seq 200); do avahi-daemon --check 2>/dev/null && break; sleep 0.05; done
avahi-daemon --check 2>/dev/null || fail "avahi-daemon did not start"

# The harness, whose lprint publishes zpl203 and zpl300 on the loopback.
bash "$here/start.sh" "$dir/harness.env" || fail "the harness did not start"
eval "$(bash "$here/env.sh" "$dir/harness.env")"

found=""
for _ in $(seq 100); do
  found="$(avahi-browse -rtp _ipp._tcp 2>/dev/null | grep '^=;lo;IPv4;zpl203;' || true)"
  [ -n "$found" ] && break
  sleep 0.1
done
[ -n "$found" ] || fail "lprint's zpl203 is not published: $(avahi-browse -rtp _ipp._tcp 2>&1)"

# As CUPS lists a driverless printer it found, and one whose service is gone.
add_driverless_queue vorpin-dnssd "dnssd://zpl203._ipp._tcp.local/" "Vorpin driverless ZPL found by DNS-SD" \
  2>"$dir/lpadmin.log" || fail "the driverless queue vorpin-dnssd was not made: $(cat "$dir/lpadmin.log")"
lpadmin -p vorpin-dnssd-gone -E -v "dnssd://gone._ipp._tcp.local/" -m drv:///sample.drv/zebra.ppd \
  -D "Vorpin printer whose DNS-SD service is gone" >"$dir/lpadmin.log" 2>&1 ||
  fail "lpadmin vorpin-dnssd-gone failed: $(cat "$dir/lpadmin.log")"
# The scheduler lived through the making of its queues.
harness_root="$(sed -n 's/^VORPIN_CUPS_ROOT=//p' "$dir/harness.env")"
scheduler_lives "$harness_root" || { scheduler_log "$harness_root"; fail "cupsd died while its queues were made"; }
cat >>"$dir/harness.env" <<ENV
VORPIN_CUPS_DNSSD_QUEUE=vorpin-dnssd
VORPIN_CUPS_DNSSD_GONE_QUEUE=vorpin-dnssd-gone
DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS
ENV

VORPIN_CUPS_ENV_FILE="$dir/harness.env" "$@"
