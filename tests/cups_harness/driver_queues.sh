#!/usr/bin/env bash
# Adds the queues of Debian's label printer drivers to the private scheduler
# that start.sh is setting up, each sending to a capture listener of its own
# (capture-drivers/NAME/), and prints their settings as KEY=VALUE lines.
#
# usage: driver_queues.sh ROOT   (CUPS_SERVER etc. set by start.sh)
#
#   vorpin-lw450   DYMO LabelWriter 450 (printer-driver-dymo, raster2dymolw)
#   vorpin-lw4xl   DYMO LabelWriter 4XL (printer-driver-dymo)
#   vorpin-ql570   Brother QL-570 (printer-driver-ptouch: foomatic, Ghostscript, rastertoptch)
#   vorpin-ptp700  Brother PT-P700, a tape printer (printer-driver-ptouch)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:?usage: driver_queues.sh ROOT}"
capture="$root/capture-drivers"
mkdir -p "$capture"

names=(lw450 lw4xl ql570 ptp700)
setsid "$(command -v python3)" "$here/capture.py" "$capture" "${names[@]}" \
  </dev/null >"$root/log/capture-drivers.log" 2>&1 &
for name in "${names[@]}"; do
  for _ in $(seq 100); do [ -f "$capture/$name.port" ] && break; sleep 0.05; done
  [ -f "$capture/$name.port" ] || { echo "driver capture listener did not start" >&2; exit 1; }
done

# The drivers' PPDs as the scheduler lists them (lpinfo -m).
models="$(lpinfo -m 2>/dev/null)"
model_of() {
  local m
  m="$(printf '%s\n' "$models" | awk -v file="$1" '$1 ~ file { print $1; exit }')"
  [ -n "$m" ] || { echo "no driver $1 (printer-driver-dymo, printer-driver-ptouch installed?)" >&2; exit 1; }
  printf '%s' "$m"
}
add_queue() {
  local queue="$1" name="$2" model="$3" description="$4"
  lpadmin -p "$queue" -E -v "socket://127.0.0.1:$(cat "$capture/$name.port")" -m "$model" -D "$description" \
    >/dev/null 2>&1 || { echo "lpadmin $queue failed" >&2; exit 1; }
  printf 'VORPIN_CUPS_%s_QUEUE=%s\nVORPIN_CUPS_%s_CAPTURE=%s\n' "${name^^}" "$queue" "${name^^}" "$capture/$name"
}
add_queue vorpin-lw450 lw450 "$(model_of '/lw450\.ppd$')" "DYMO LabelWriter 450 test queue"
add_queue vorpin-lw4xl lw4xl "$(model_of '/lw4xl\.ppd$')" "DYMO LabelWriter 4XL test queue"
add_queue vorpin-ql570 ql570 "$(model_of '/Brother-QL-570-ptouch-ql\.ppd$')" "Brother QL-570 test queue"
add_queue vorpin-ptp700 ptp700 "$(model_of '/Brother-PT-P700-ptouch-pt\.ppd$')" "Brother PT-P700 test queue"
