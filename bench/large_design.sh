#!/usr/bin/env bash
# Prints the times of select all, arrow move, undo, drag, save and open on
# designs of 20, 2,000 and 10,000 shapes, with ratios to the 20-shape floor,
# on the built program under a private X server.
#   bench/large_design.sh [SIZES...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/large_design.py" "$here/build/vorpin" "$@"
