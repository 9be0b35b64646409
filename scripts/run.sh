#!/usr/bin/env bash
# Sets up this Debian 12 machine, builds everything and starts qvorna.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A release build of its own, without tests or bounds checks.
BUILD_DIR=build-release bash scripts/build.sh -DVORNA_BUILD_TESTS=OFF -DVORNA_BUILD_BENCH=OFF
if [ -x build-release/bin/qvorna ]; then
  exec build-release/bin/qvorna "$@"
fi
echo "qvorna: the program was not built (see the build output above)" >&2
exit 1
