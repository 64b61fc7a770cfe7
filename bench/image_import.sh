#!/usr/bin/env bash
# Prints the image import's timings on a 4000 x 3000 photo at a 200 x 200 mm
# label, on the built program under a private X server.
#   bench/image_import.sh [KEY-PRESSES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/image_import.py" "$here/build/vorpin" "${1:-20}"
