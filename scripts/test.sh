#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (back end and page).
# The harnesses start their own private CUPS scheduler and X server. Each
# step is named before it starts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
echo "==> Tests: every test of build/ (ctest, $(nproc) at a time)"
cd "$here/build"
run_tests() { ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"; }
failed_log=Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
if run_tests; then exit 0; fi
[ -s "$failed_log" ] || exit 1
# A failing test gets one more try, as a safety net: a test that fails twice
# fails the run, and one that passes only on its second try is named at the
# end, since it hides a fault to be found.
first_failures="$(sed 's/^[0-9]*://' "$failed_log")"
status=0
echo "==> Tests: one more try of the tests that failed"
run_tests --rerun-failed || status=$?
still_failing=""
if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then still_failing="$(sed 's/^[0-9]*://' "$failed_log")"; fi
second_try="$(grep -vxF -f <(printf '%s\n' "$still_failing") <<<"$first_failures" || true)"
if [ -n "$second_try" ]; then
  echo "test.sh: passed only on their second try:"
  printf '  %s\n' $second_try
fi
exit "$status"
