#!/usr/bin/env bash
# Configures and builds everything (web UI, embedded assets, back end, tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORPIN_WERROR=ON
cmake --build "$here/build" -j"$(nproc)"
