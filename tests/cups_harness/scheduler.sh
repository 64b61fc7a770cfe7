# shellcheck shell=bash
# What the harness's scripts ask of the scheduler they started: whether it
# still lives, what it left in its log, and a driverless queue made once the
# scheduler has made its PPD. Sourced by start.sh, lprint_start.sh and
# dnssd_run.sh, with CUPS_SERVER and the client settings exported.

# Whether the process PID is a cupsd that has not ended (a child of the
# caller that died stays a zombie until it is waited for).
cupsd_runs() {
  local pid="$1"
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ] &&
    ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

# Whether the cupsd recorded under ROOT still runs and answers.
scheduler_lives() {
  local root="$1"
  cupsd_runs "$(cat "$root/run/cupsd.pid" 2>/dev/null)" && lpstat -r 2>/dev/null | grep -q "is running"
}

# The end of the scheduler's own words about its start, on standard error.
scheduler_log() {
  local root="$1" f
  for f in "$root"/log/cupsd.out "$root"/log/error_log; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
  done
  return 0
}

# Makes the driverless queue QUEUE on the printer at URI and waits until
# the scheduler has made its PPD from what the printer reports: lpadmin
# returns before that, and the queue is a raw one until then. Another queue
# made in that time has crashed cupsd 2.4, so the next waits for this one.
add_driverless_queue() {
  local queue="$1" uri="$2" description="$3" model=""
  lpadmin -p "$queue" -E -v "$uri" -m everywhere -D "$description" >/dev/null 2>&1 || {
    echo "lpadmin $queue failed" >&2
    return 1
  }
  # A bound for a loaded machine; the printers answer on the loopback.
  for _ in $(seq 600); do
    model="$(lpoptions -p "$queue" 2>/dev/null | grep -o "printer-make-and-model='[^']*'" || true)"
    case "$model" in
      "" | *"Local Raw Printer"*) sleep 0.1 ;;
      *) return 0 ;;
    esac
  done
  echo "the scheduler made no PPD for $queue in 60 s (${model:-no make and model})" >&2
  return 1
}
