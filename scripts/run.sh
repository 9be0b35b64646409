#!/usr/bin/env bash
# Sets up this Debian 12 machine, builds everything and starts qvorna.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/bin/qvorna ]; then
  exec build/bin/qvorna "$@"
fi
echo "qvorna: libvorna and its tests are built (build/lib, build/bin); the GUI program is not built yet."
