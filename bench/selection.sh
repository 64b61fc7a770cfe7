#!/usr/bin/env bash
# Prints what select all, clear selection and a press on a shape cost on
# designs of 2,000 and 10,000 shapes (handling, frame, first move, stall),
# on the built program under a private X server.
#   bench/selection.sh [SIZES...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/selection.py" "$here/build/vorpin" "$@"
