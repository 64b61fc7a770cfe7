#!/usr/bin/env bash
# Starts the private CUPS scheduler of the tests and writes its settings to
# ENV_FILE (KEY=VALUE lines). See README.md.
#
# usage: start.sh ENV_FILE
#
# Everything lives in a fresh /tmp/vorpin-cups.XXXXXX: the scheduler's own
# ServerRoot, spool, cache, state and logs, a Unix socket plus one loopback
# port, and the capture listener that stands in for the network printers.
# Nothing of the machine's own scheduler (/etc/cups, /var/spool/cups, port
# 631) is read or written. A scheduler that dies while it is set up is named
# with its log, and the whole start is made once more in a fresh folder.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scheduler.sh
. "$here/scheduler.sh"

# The exit status of one start whose scheduler died.
scheduler_died=3
if [ "${1:-}" != --once ]; then
  env_file="${1:?usage: start.sh ENV_FILE}"
  for attempt in 1 2; do
    status=0
    bash "${BASH_SOURCE[0]}" --once "$env_file" || status=$?
    [ "$status" -ne 0 ] || exit 0
    [ "$status" -eq "$scheduler_died" ] && [ "$attempt" -eq 1 ] || exit "$status"
    echo "cups harness: starting the scheduler once more" >&2
  done
fi
env_file="${2:?usage: start.sh ENV_FILE}"

# A harness left over from an interrupted run is stopped first.
if [ -f "$env_file" ]; then bash "$here/stop.sh" "$env_file" || true; fi

root="$(mktemp -d /tmp/vorpin-cups.XXXXXX)"
chmod 755 "$root"
mkdir -p "$root"/{conf/ppd,conf/ssl,spool/tmp,cache,state,log,run,capture,client}
# The scheduler drops to lp for filters and backends: they must reach the
# spool and the cache.
chown root:lp "$root/spool" "$root/cache" "$root/state"
chmod 0710 "$root/spool" "$root/state"
chmod 0770 "$root/cache"
chown root:lp "$root/spool/tmp" && chmod 1770 "$root/spool/tmp"
# Recorded at once, so that stop.sh can clean up after a failed start.
echo "VORPIN_CUPS_ROOT=$root" >"$env_file"

# A failed start; one whose scheduler died names how, with its log.
fail() {
  local status=1 pid
  echo "cups harness: $*" >&2
  pid="$(cat "$root/run/cupsd.pid" 2>/dev/null || true)"
  if [ -n "$pid" ] && ! scheduler_lives "$root"; then
    status="$scheduler_died"
    local ended=0
    if ! cupsd_runs "$pid"; then
      wait "$pid" 2>/dev/null || ended=$?
      echo "cups harness: cupsd (pid $pid) died at start, exit status $ended" >&2
    else
      echo "cups harness: cupsd (pid $pid) stopped answering at start" >&2
    fi
    scheduler_log "$root"
  else
    for f in "$root"/log/error_log "$root"/log/capture.log; do
      [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
  fi
  bash "$here/stop.sh" "$env_file" >/dev/null 2>&1 || true
  exit "$status"
}

# The capture listener: one port per printer queue.
python="$(command -v python3)"
setsid "$python" "$here/capture.py" "$root/capture" raw label \
  </dev/null >"$root/log/capture.log" 2>&1 &
# The listener records its own id in capture/capture.pid (the pyenv shim may
# stand between $! and the interpreter).
for name in raw label; do
  for _ in $(seq 100); do [ -f "$root/capture/$name.port" ] && break; sleep 0.05; done
  [ -f "$root/capture/$name.port" ] || fail "capture listener did not start"
done
raw_port="$(cat "$root/capture/raw.port")"
label_port="$(cat "$root/capture/label.port")"

# A free loopback port for the scheduler itself.
ipp_port="$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
socket_path="$root/run/cups.sock"

cat >"$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
CONF

cat >"$root/conf/cupsd.conf" <<CONF
LogLevel debug
MaxLogSize 0
Listen $socket_path
Listen 127.0.0.1:$ipp_port
ServerName localhost
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
# Keep each job's document for the tests to read (spool/dNNNNN-001).
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
JobRetryInterval 1
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
# The message bus of a DNS-SD run (dnssd_run.sh), for the backends.
if [ -n "${DBUS_SYSTEM_BUS_ADDRESS:-}" ]; then
  echo "SetEnv DBUS_SYSTEM_BUS_ADDRESS $DBUS_SYSTEM_BUS_ADDRESS" >>"$root/conf/cupsd.conf"
fi

cupsd -t -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" \
  >"$root/log/cupsd.out" 2>&1 || fail "cupsd refuses its configuration: $(cat "$root/log/cupsd.out")"
setsid cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" \
  </dev/null >>"$root/log/cupsd.out" 2>&1 &
echo $! >"$root/run/cupsd.pid"

# Client settings: this scheduler, and a client root of our own so that no
# command below reads or writes /etc/cups.
export CUPS_SERVER="$socket_path" CUPS_SERVERROOT="$root/client" HOME="$root/client"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.05
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd is not answering on $socket_path"
[ "$(cat "/proc/$(cat "$root/run/cupsd.pid")/comm" 2>/dev/null)" = cupsd ] || fail "cupsd pid not recorded"

# The queues. Raw: bytes go to the printer untouched. Label: the sample ZPL
# label driver, which reports 203/300/600 dpi and a custom size range.
# Rejecting: the same label driver on a queue that refuses new jobs.
lpadmin -p vorpin-raw -E -v "socket://127.0.0.1:$raw_port" -D "Vorpin raw test queue" \
  >/dev/null 2>&1 || fail "lpadmin vorpin-raw failed"
lpadmin -p vorpin-label -E -v "socket://127.0.0.1:$label_port" -m drv:///sample.drv/zebra.ppd \
  -D "Vorpin label driver test queue" >/dev/null 2>&1 || fail "lpadmin vorpin-label failed"
lpadmin -p vorpin-rejecting -E -v "socket://127.0.0.1:$label_port" -m drv:///sample.drv/zebra.ppd \
  -D "Vorpin queue refusing jobs" \
  >/dev/null 2>&1 || fail "lpadmin vorpin-rejecting failed"
cupsreject vorpin-rejecting || fail "cupsreject failed"
lpadmin -d vorpin-raw >/dev/null 2>&1 || fail "lpadmin -d failed"
# The queues of the real label printer drivers (driver_queues.sh).
driver_env="$(bash "$here/driver_queues.sh" "$root")" || fail "driver queues failed"

# The driverless label printers (an lprint server of the harness's own).
: >"$env_file.lprint"
bash "$here/lprint_start.sh" "$root" "$env_file.lprint" || fail "the driverless printers did not start"

cat >"$env_file.tmp" <<ENV
VORPIN_CUPS_ROOT=$root
CUPS_SERVER=$socket_path
VORPIN_CUPS_IPP_PORT=$ipp_port
VORPIN_CUPS_SPOOL=$root/spool
VORPIN_CUPS_CAPTURE=$root/capture
VORPIN_CUPS_RAW_QUEUE=vorpin-raw
VORPIN_CUPS_RAW_CAPTURE=$root/capture/raw
VORPIN_CUPS_LABEL_QUEUE=vorpin-label
VORPIN_CUPS_LABEL_CAPTURE=$root/capture/label
VORPIN_CUPS_REJECTING_QUEUE=vorpin-rejecting
$driver_env
ENV
cat "$env_file.lprint" >>"$env_file.tmp" && rm -f "$env_file.lprint"
# The scheduler lived through the making of its queues.
scheduler_lives "$root" || fail "cupsd died while its queues were made"
mv "$env_file.tmp" "$env_file"
echo "cups harness: scheduler at $socket_path (127.0.0.1:$ipp_port), settings in $env_file"
