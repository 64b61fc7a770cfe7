#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (back end and page).
# The harnesses start their own private CUPS scheduler and X server.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
