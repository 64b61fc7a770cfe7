#!/usr/bin/env bash
# Stops the private CUPS scheduler that start.sh recorded in ENV_FILE and
# removes its folder (kept when VORPIN_CUPS_KEEP=1, for a look at the logs).
#
# usage: stop.sh ENV_FILE
set -uo pipefail

env_file="${1:?usage: stop.sh ENV_FILE}"
[ -f "$env_file" ] || exit 0
root="$(sed -n 's/^VORPIN_CUPS_ROOT=//p' "$env_file")"
case "$root" in
  /tmp/vorpin-cups.*) ;;
  *) echo "cups harness: $env_file names no harness folder" >&2; rm -f "$env_file"; exit 1 ;;
esac

# Ends one process we started, by its recorded id, and waits for it.
stop_pid() {
  local pid_file="$1" pid
  [ -f "$pid_file" ] || return 0
  pid="$(cat "$pid_file")"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
}

stop_pid "$root/lprint/lprint.pid"
stop_pid "$root/capture-lprint/capture.pid"
stop_pid "$root/run/cupsd.pid"
stop_pid "$root/capture/capture.pid"
stop_pid "$root/capture-drivers/capture.pid"
if [ "${VORPIN_CUPS_KEEP:-0}" != 1 ]; then rm -rf "$root"; fi
rm -f "$env_file"
