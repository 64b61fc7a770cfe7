#!/usr/bin/env bash
# Installs every Debian and npm package the build and the tests need.
# Idempotent and non-interactive; run as root or with sudo available.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  # build
  build-essential cmake pkg-config git ca-certificates
  # back-end libraries
  libwebkit2gtk-4.1-dev libgtk-3-dev libcups2-dev libsqlite3-dev libpng-dev libbrotli-dev
  libssl-dev libicu-dev libfontconfig-dev libcairo2-dev libasio-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the shell's Xvfb and WebDriver tests and the start-up benchmark
  python3
  # run time and test harnesses
  cups cups-client cups-bsd cups-filters ghostscript python3 sqlite3 xvfb xauth x11-utils webkit2gtk-driver
  zbar-tools poppler-utils imagemagick fonts-dejavu-core fonts-liberation locales
  # the page's Chinese, Japanese and Korean, Thai and Hindi texts
  fonts-noto-cjk fonts-tlwg-loma fonts-lohit-deva
  # the desktop opener that open_website_url starts
  xdg-utils
  # drives the save dialog and the window move in the shell tests
  xdotool
)

# Node.js 20 or newer builds the page; Debian's own is older, so it is only a fallback.
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma: the label job tests check that no locale
# changes the numbers in a job.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi

# The page's packages, exactly as locked.
cd "$here/ui"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
