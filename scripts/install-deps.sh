#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark and run.
# Idempotent: apt-get skips what is already there. Must run as root (or with sudo).
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  ninja-build mold  # quicker builds: the build tool and the linker scripts/test.sh uses
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  nlohmann-json3-dev
  libboost-dev  # Boost.Math, header-only: Student's t of the site law's bound
  libfftw3-dev
  clang libclang-rt-14-dev
  libxlsxwriter-dev
  python3-openpyxl  # the browser tests read exported workbooks back
  fonts-liberation fonts-dejavu-core
  fonts-wine  # a free Tahoma with Tahoma's metrics, loaded by the windows (/usr/share/wine/fonts)
  xvfb xauth poppler-utils
  cups printer-driver-cups-pdf  # the print tests send a report through a real queue (a private cupsd, CUPS-PDF)
  libqt6svg6  # the window's SVG icon (Qt's SVG icon engine)
  imagemagick xdotool  # the Xvfb tour of the window (tests/app/xvfb_tour.sh): screenshots and clicks
  python3-numpy python3-scipy hyperfine time
)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
