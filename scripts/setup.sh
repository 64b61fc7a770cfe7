#!/usr/bin/env bash
# Installs every Debian and npm package the build and the tests need.
# Idempotent and non-interactive; run as root or with sudo available. Each
# step is named before it starts.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
echo "==> Debian packages: checking those the build and the tests need, installing what is missing"

packages=(
  # build
  build-essential cmake pkg-config git ca-certificates
  # back-end libraries
  libwebkit2gtk-4.1-dev libgtk-3-dev libcups2-dev libsqlite3-dev libpng-dev libbrotli-dev
  libssl-dev libicu-dev libfontconfig-dev libcairo2-dev libasio-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libdeflate-dev
  # run time and test harnesses (Python runs the window tests, the CUPS
  # harness and the benchmarks' drivers; python3-gi and WebKit's typelib the
  # start-up benchmark's bare window of the page)
  python3-gi gir1.2-webkit2-4.1
  cups cups-client cups-bsd cups-filters ghostscript python3 sqlite3 xvfb xauth x11-utils webkit2gtk-driver
  zbar-tools python3-zxing-cpp zint poppler-utils imagemagick fonts-dejavu-core fonts-liberation locales
  # the page's Chinese, Japanese and Korean, Thai and Hindi texts
  fonts-noto-cjk fonts-tlwg-loma fonts-lohit-deva
  # label printer drivers and a label printer application for the printing tests
  printer-driver-dymo printer-driver-ptouch lprint
  # the desktop opener that open_website_url starts
  xdg-utils
  # drives the save dialog and the window move in the shell tests
  xdotool
)

# The DNS-SD test's responder and its message bus, which that test starts on
# its own in a network namespace of its own (iproute2 sets up its loopback).
# Installing them would start the machine's own system bus and an Avahi that
# answers on the machine's networks (where the harness's lprint would then
# announce its printers), so they are installed with service starts denied.
quiet_packages=(avahi-daemon avahi-utils dbus iproute2)

# The page's tools need Node.js 20.19 or newer (or 22.12 or newer). Debian 12's
# own Node is 18: without a new enough Node, Debian's nodejs and npm are
# installed only to fetch the Node binary package of the npm registry.
node_package_version=20.20.2
node_is_new_enough() {
  command -v node >/dev/null 2>&1 &&
    node -e 'const [major, minor] = process.versions.node.split(".").map(Number);
             process.exit((major === 20 && minor >= 19) || (major === 22 && minor >= 12) || major > 22 ? 0 : 1)'
}
node_is_new_enough || packages+=(nodejs npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# The named packages that are not installed yet, one a line.
not_installed() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t missing < <(not_installed "${packages[@]}")
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mapfile -t quiet_missing < <(not_installed "${quiet_packages[@]}")
if [ "${#quiet_missing[@]}" -gt 0 ]; then
  echo "setup: installing ${quiet_missing[*]} without starting their services"
  # invoke-rc.d and deb-systemd-invoke start no service while policy-rc.d
  # answers 101; a policy the machine already has is left as it is.
  policy=/usr/sbin/policy-rc.d
  own_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\n# vorpin setup: no service starts while packages are installed\nexit 101\n' |
      "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    own_policy=1
    trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${quiet_missing[@]}"
  if [ "$own_policy" = 1 ]; then "${sudo_cmd[@]}" rm -f "$policy"; trap - EXIT; fi
fi

# The Node binary package goes under /usr/local, which comes before /usr on
# the usual PATH; npm itself then runs on it too.
if ! node_is_new_enough; then
  case "$(uname -m)" in
    x86_64) node_arch=x64 ;;
    aarch64) node_arch=arm64 ;;
    *) echo "setup: no Node.js package for $(uname -m); install Node.js 20.19 or newer" >&2; exit 1 ;;
  esac
  echo "setup: installing Node.js $node_package_version from the npm registry into /usr/local"
  "${sudo_cmd[@]}" npm install --global --prefix /usr/local --no-audit --no-fund --no-update-notifier \
    "node-linux-$node_arch@$node_package_version"
  hash -r
  case ":$PATH:" in *:/usr/local/bin:*) ;; *) export PATH="/usr/local/bin:$PATH" ;; esac
  if ! node_is_new_enough; then
    echo "setup: $(command -v node) is Node.js $(node --version); the page needs 20.19 or newer first on PATH" >&2
    exit 1
  fi
fi

# A locale with a decimal comma: the label job tests check that no locale
# changes the numbers in a job.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "==> The de_DE.UTF-8 locale for the label job tests"
  "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi

# The page's packages, exactly as locked.
cd "$here/ui"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "==> The page's packages: npm ci in ui/, exactly as locked"
  npm ci --no-audit --no-fund
else
  echo "==> The page's packages: ui/node_modules is up to date"
fi
