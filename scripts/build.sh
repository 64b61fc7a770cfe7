#!/usr/bin/env bash
# Configures and builds: with no arguments everything (web UI, embedded
# assets, back end, tests, benchmarks); with target names only those and
# what they need, e.g. `scripts/build.sh vorpin` for the program alone.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores="$(nproc)"

# The processor time of a first build from a fresh clone, in core-seconds
# (user and system time, RelWithDebInfo, no compiler cache; measured on 8
# cores): the program with its pages, and everything. Shared out over the
# cores it gives the word of how long a first build takes here.
first_build_core_seconds_program=700
first_build_core_seconds_all=1760
first_build_words() {
  local minutes=$(( ($1 / cores + 59) / 60 ))
  echo "a first build takes about $minutes min on this machine's $cores cores when they are free; later builds only redo what changed"
}
if [ "$#" -eq 0 ]; then
  echo "==> Build: everything (the program, its pages, the tests, the benchmarks) into build/;" \
    "$(first_build_words "$first_build_core_seconds_all")"
elif [ "$*" = vorpin ]; then
  echo "==> Build: the program with its pages into build/;" \
    "$(first_build_words "$first_build_core_seconds_program")"
else
  echo "==> Build: $* into build/"
fi

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORPIN_WERROR=ON
if [ "$#" -gt 0 ]; then
  cmake --build "$here/build" -j"$cores" --target "$@"
else
  cmake --build "$here/build" -j"$cores"
fi
