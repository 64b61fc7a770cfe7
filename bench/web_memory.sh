#!/usr/bin/env bash
# Prints the web process's PSS growth on opening 2,000 shapes beside a plain
# Konva stage of the same nodes, and its memory over save and open cycles of a
# 300-shape design, on the built program under a private X server.
#   bench/web_memory.sh [CYCLES] [--shapes N]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/web_memory.py" "$here/build/vorpin" "$@"
