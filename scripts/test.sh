#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (back end and page).
# The harnesses start their own private CUPS scheduler and X server.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build"
# Tests that drive real windows under Xvfb are given a second try, so a
# stall of the X server on a loaded machine does not fail the run.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
