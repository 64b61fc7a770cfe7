#!/usr/bin/env bash
# Prints shell exports for talking to the private scheduler recorded in
# ENV_FILE, with a client folder of its own as HOME and CUPS_SERVERROOT (as
# root, lpoptions lives in CUPS_SERVERROOT, never in /etc/cups).
#
# usage: eval "$(tests/cups_harness/env.sh build/cups_harness.env)"
set -euo pipefail
env_file="${1:?usage: env.sh ENV_FILE}"
while IFS='=' read -r key value; do
  [ -n "$key" ] && printf 'export %s=%q\n' "$key" "$value"
done <"$env_file"
root="$(sed -n 's/^VORPIN_CUPS_ROOT=//p' "$env_file")"
printf 'export HOME=%q CUPS_SERVERROOT=%q\n' "$root/client" "$root/client"
