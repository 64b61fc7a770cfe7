#!/usr/bin/env bash
# Installs what is missing, builds the program with its pages (not the tests
# or benchmarks), and starts the application. Each step is named before it
# starts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" vorpin
echo "==> Start: build/vorpin"
exec "$here/build/vorpin" "$@"
