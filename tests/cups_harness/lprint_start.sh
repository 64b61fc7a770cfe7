#!/usr/bin/env bash
# The harness's driverless label printers: an lprint server of its own with
# two ZPL printers (4 inch, 203 and 300 dpi) whose devices are capture
# listeners, the private scheduler's driverless queues for them, and a raw
# queue on the 203 dpi printer's IPP service. Called by start.sh once the
# scheduler runs; appends its settings to ENV_FILE. See README.md.
#
# usage: lprint_start.sh ROOT ENV_FILE   (CUPS_SERVER etc. exported by start.sh)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scheduler.sh
. "$here/scheduler.sh"
root="${1:?usage: lprint_start.sh ROOT ENV_FILE}"
env_file="${2:?usage: lprint_start.sh ROOT ENV_FILE}"
python="$(command -v python3)"

fail() {
  echo "cups harness (lprint): $*" >&2
  for f in "$root"/lprint/log "$root"/lprint/capture.log; do
    [ -f "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}

# lprint runs as lp, so that its control socket lands in its own TMPDIR
# (as root it would take the machine-wide /run/lprint.sock); its state file
# lives in its own HOME.
lp_dir="$root/lprint"
mkdir -p "$lp_dir"/{home,tmp,spool} "$root/capture-lprint"
chown -R lp:lp "$lp_dir"
# The message bus of a DNS-SD run (dnssd_run.sh) reaches lprint, which then
# publishes its printers there.
lp_env=(PATH=/usr/bin:/bin HOME="$lp_dir/home" TMPDIR="$lp_dir/tmp")
if [ -n "${DBUS_SYSTEM_BUS_ADDRESS:-}" ]; then lp_env+=(DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"); fi
as_lp() {
  env -i "${lp_env[@]}" \
    setpriv --reuid=lp --regid=lp --init-groups "$@"
}

# Its devices: capture listeners that answer lprint's status query (~HQES)
# as a ready printer and keep only the jobs.
setsid "$python" "$here/capture.py" --zpl-status "$root/capture-lprint" zpl203 zpl300 \
  </dev/null >"$lp_dir/capture.log" 2>&1 &
for name in zpl203 zpl300; do
  for _ in $(seq 100); do [ -f "$root/capture-lprint/$name.port" ] && break; sleep 0.05; done
  [ -f "$root/capture-lprint/$name.port" ] || fail "capture listener did not start"
done

# lprint 1.1 listens on every address of its port; its web pages are off.
lprint_port="$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
socket="$lp_dir/tmp/lprint$(id -u lp).sock"
start_server() {
  setsid env -i "${lp_env[@]}" \
    setpriv --reuid=lp --regid=lp --init-groups \
    lprint server -o server-port="$lprint_port" -o listen-hostname=127.0.0.1 -o log-file="$lp_dir/log" \
    -o log-level=info -o spool-directory="$lp_dir/spool" -o server-options=no-web-interface,no-tls \
    </dev/null >>"$lp_dir/server.out" 2>&1 &
  echo $! >"$lp_dir/lprint.pid"
  for _ in $(seq 200); do [ -S "$socket" ] && break; sleep 0.05; done
  [ -S "$socket" ] || fail "lprint server did not start"
  [ "$(cat "/proc/$(cat "$lp_dir/lprint.pid")/comm" 2>/dev/null)" = lprint ] || fail "lprint pid not recorded"
}
start_server

as_lp lprint add -d zpl203 -m zpl_4inch-203dpi-dt -v "socket://127.0.0.1:$(cat "$root/capture-lprint/zpl203.port")" \
  >/dev/null || fail "lprint add zpl203 failed"
as_lp lprint add -d zpl300 -m zpl_4inch-300dpi-dt -v "socket://127.0.0.1:$(cat "$root/capture-lprint/zpl300.port")" \
  >/dev/null || fail "lprint add zpl300 failed"

# lprint publishes on DNS-SD the printers it has when it starts, not those
# added while it runs: with a message bus (dnssd_run.sh) it starts again.
if [ -n "${DBUS_SYSTEM_BUS_ADDRESS:-}" ]; then
  pid="$(cat "$lp_dir/lprint.pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true  # a child of this script
  rm -f "$socket"
  start_server
fi

# Driverless queues (the scheduler makes their PPDs from what the printers
# report), one at a time, and a queue without a driver on the same IPP
# printer.
lprint_uri="ipp://127.0.0.1:$lprint_port/ipp/print"
add_driverless_queue vorpin-zpl203 "$lprint_uri/zpl203" "Vorpin driverless ZPL 203 dpi" ||
  fail "the driverless queue vorpin-zpl203 was not made"
add_driverless_queue vorpin-zpl300 "$lprint_uri/zpl300" "Vorpin driverless ZPL 300 dpi" ||
  fail "the driverless queue vorpin-zpl300 was not made"
lpadmin -p vorpin-ipp-raw -E -v "$lprint_uri/zpl203" -D "Vorpin raw queue on an IPP label printer" \
  >/dev/null 2>&1 || fail "lpadmin vorpin-ipp-raw failed"

cat >>"$env_file" <<ENV
VORPIN_CUPS_LPRINT_URI=$lprint_uri
VORPIN_CUPS_ZPL203_QUEUE=vorpin-zpl203
VORPIN_CUPS_ZPL203_CAPTURE=$root/capture-lprint/zpl203
VORPIN_CUPS_ZPL300_QUEUE=vorpin-zpl300
VORPIN_CUPS_ZPL300_CAPTURE=$root/capture-lprint/zpl300
VORPIN_CUPS_IPP_RAW_QUEUE=vorpin-ipp-raw
ENV
