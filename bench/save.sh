#!/usr/bin/env bash
# Prints the time from the Save click to the stored row for a design of 200
# shapes with its thumbnail, on the built program and a private X server.
#   bench/save.sh [REPEATS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
sh "$here/tests/with_display.sh" \
  python3 "$here/bench/save.py" "$here/build/vorpin" "${1:-5}"
