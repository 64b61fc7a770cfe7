#!/usr/bin/env bash
# Configures and builds: with no arguments everything (web UI, embedded
# assets, back end, tests, benchmarks); with target names only those and
# what they need, e.g. `scripts/build.sh vorpin` for the program alone.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORPIN_WERROR=ON
if [ "$#" -gt 0 ]; then
  cmake --build "$here/build" -j"$(nproc)" --target "$@"
else
  cmake --build "$here/build" -j"$(nproc)"
fi
