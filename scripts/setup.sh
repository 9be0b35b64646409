#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing qvorna needs.
# Idempotent: packages already installed are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build ccache mold pkg-config git file locales clang-format
  # Qt 6 (libqt6svg6 also brings the SVG image and icon-engine plugins the program's pictures need)
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev qt6-5compat-dev libqt6opengl6-dev libqt6svg6
  # the help viewer and its collection generator, and the desktop link opener
  assistant-qt6 xdg-utils
  # the family that stands in for the forms' fonts, and the only fonts the tests render with
  # (tests/support/main.cpp pins them, whatever other fonts are installed)
  fonts-dejavu-core
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql
  # numerics and file formats
  libarmadillo-dev libopenblas-dev liblapack-dev libfftw3-dev
  libhdf5-dev libmatio-dev libboost-dev libboost-date-time-dev
  # OpenGL
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  # credential store: QtKeychain, and a Secret Service for its test (a private bus and keyring)
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring libsecret-tools dbus
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # the ERP/ERF road test generates its recording with numpy; the EDA fit reference is made with
  # scipy.optimize
  python3-numpy python3-scipy
  # the statistics dialog opens R sessions in a terminal
  xterm
  # xwininfo: a start-up test lists the windows a real X server shows
  x11-utils
  # xdotool: the exit road test types into the built program's windows on a real X server
  xdotool
  # servers the database and statistics tests talk to on 127.0.0.1
  postgresql mariadb-server r-base-core r-cran-rserve
  # the R packages the ANOVA script loads
  r-cran-reshape2
  # the readers' fuzzing harnesses (libFuzzer with the address and undefined-behaviour checks)
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# Servers must not start on install (no init system in containers, and tests start their own).
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
