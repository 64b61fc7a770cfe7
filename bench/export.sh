#!/usr/bin/env bash
# Prints PNG and PDF export times and sizes for 50 x 30, 100 x 150 and
# 200 x 200 mm labels at 300 and 600 dpi, with the web process's peak memory,
# and the cost of handing bytes to the back end, on the built program and a
# private X server.
#   bench/export.sh [REPEATS] [PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
sh "$here/tests/with_display.sh" \
  python3 "$here/bench/export.py" "${2:-$here/build/vorpin}" "${1:-3}"
