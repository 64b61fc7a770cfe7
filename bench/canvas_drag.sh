#!/usr/bin/env bash
# Prints the frame times of dragging on a label with 200 shapes, on the built
# program under a private X server.
#   bench/canvas_drag.sh [MOVES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/canvas_drag.py" "$here/build/vorpin" "${1:-150}"
