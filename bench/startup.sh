#!/usr/bin/env bash
# Prints the start-up figures of the built program under a private X server.
#   bench/startup.sh [RUNS] [--dark] [--busy N] [--shots DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers, the package tests/window.
export PYTHONPATH="$here/tests${PYTHONPATH:+:$PYTHONPATH}"
exec sh "$here/tests/with_display.sh" \
  python3 "$here/bench/startup.py" "$here/build/vorpin" "$@"
