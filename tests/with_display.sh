#!/bin/sh
# Runs a command under a private X server (Xvfb, 1920x1080 unless --screen
# says otherwise, no TCP) that picks a free display number itself
# (-displayfd): suites started side by side never race for one, as they can
# when each looks for a free number before starting its server.
#   tests/with_display.sh [--screen WIDTHxHEIGHT] COMMAND [ARG...]
set -eu
screen="1920x1080"
if [ "${1:-}" = "--screen" ]; then
  screen="$2"
  shift 2
fi
dir="$(mktemp -d /tmp/vorpin-display.XXXXXX)"
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkfifo "$dir/number"
# -noreset: by default the server starts over whenever its last client
# leaves, and a client that connects meanwhile is refused (as a watcher
# started just before a short-lived xprop could be).
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$dir/number" 2>"$dir/server.log" &
xvfb=$!
# The server writes its display number once it accepts clients; it writes
# nothing when it fails to start.
number=""
read -r number <"$dir/number" || true
if [ -z "$number" ]; then
  echo "with_display: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
