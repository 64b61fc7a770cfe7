#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (back end and page).
# The harnesses start their own private CUPS scheduler and X server.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build"
# A failing test gets one more try (the ones that drive real windows under
# Xvfb can stall on a loaded machine); a test that fails twice fails the run.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
