#!/usr/bin/env bash
# Sets up this Debian 12 machine, builds everything and runs the whole test suite.
#   --sanitize   build into build-sanitize with the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build_dir=build
cmake_args=(-DVORNA_CHECKED=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  cmake_args=(-DVORNA_CHECKED=ON -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF)
  export UBSAN_OPTIONS="print_stacktrace=1"
fi

# The number-text tests check that a decimal-comma locale changes nothing.
if [ "$(id -u)" -eq 0 ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi

BUILD_DIR=$build_dir bash scripts/build.sh "${cmake_args[@]}"
# Parallel test executables would oversubscribe the cores with threaded BLAS.
export OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-1}
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"
