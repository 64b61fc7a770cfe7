#!/usr/bin/env bash
# Prints the time from the print dialog's Print click to the job's last byte
# at the capture listener, with its split, on the built program, a private
# X server and the tests' private CUPS scheduler.
#   bench/print_dialog.sh [REPEATS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
work="$(mktemp -d /tmp/vorpin-bench-print.XXXXXX)"
env_file="$work/cups.env"
trap 'bash "$here/tests/cups_harness/stop.sh" "$env_file" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
bash "$here/tests/cups_harness/start.sh" "$env_file" >/dev/null
sh "$here/tests/with_display.sh" \
  python3 "$here/bench/print_dialog.py" "$here/build/vorpin" "$env_file" "${1:-3}"
