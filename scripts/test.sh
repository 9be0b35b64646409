#!/usr/bin/env bash
# Sets up this Debian 12 machine, builds everything and runs the whole test suite.
#   --sanitize   build into build-sanitize with the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh

build_dir=build
cmake_args=(-DVORNA_CHECKED=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  cmake_args=(-DVORNA_CHECKED=ON -DVORNA_SANITIZE=ON -DVORNA_BUILD_BENCH=OFF)
  export UBSAN_OPTIONS="print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi

# The number-text tests check that a decimal-comma locale changes nothing.
if [ "$(id -u)" -eq 0 ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi

BUILD_DIR=$build_dir bash scripts/build.sh "${cmake_args[@]}"

# Throwaway PostgreSQL and MariaDB servers for the results-database tests, stopped on every way
# out of this script (failures included).
# shellcheck source=scripts/db-servers.sh
source scripts/db-servers.sh
# shellcheck source=scripts/leftovers.sh
source scripts/leftovers.sh
keyring_home=""
test_run=""
cleanup() {
  local rc=$?
  export -n VORNA_TEST_RUN
  vorna_db_stop
  if [ -n "$keyring_home" ]; then rm -rf "$keyring_home"; fi
  # No process the tests started may outlive them: those still running are named and ended,
  # and the run fails. The database servers above are this script's, and stopped by now.
  if [ -n "$test_run" ]; then vorna_end_leftovers "$test_run" || rc=1; fi
  exit "$rc"
}
trap cleanup EXIT
vorna_db_start
# Every process the tests start carries it, also one that detaches from its parent (a daemon):
# what still runs with it at the end is a leftover. Exported after the database servers start.
test_run="$$-$(date +%s%N)-$RANDOM"
export VORNA_TEST_RUN=$test_run
# Parallel test executables would oversubscribe the cores with threaded BLAS.
export OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-1}
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"

# The MariaDB cases once more with each other client library apt knows (Debian 12's main suite
# and its updates ship different ones, and a user's machine may have either): stored rows must
# read alike with every one. The test programs run one at a time, as a program's cases do.
for client in $(bash scripts/mariadb-clients.sh "$build_dir/mariadb-clients"); do
  echo "test: the MariaDB cases with the client library in $client"
  for program in "$build_dir"/bin/test_*; do
    rc=0
    output=$build_dir/mariadb-clients/$(basename "$program").log
    LD_LIBRARY_PATH=$client QT_QPA_PLATFORM=offscreen VORNA_TEST_ALL_SKIPPED_EXIT=77 \
      "$program" --gtest_filter='*MariaDB*' --gtest_brief=1 >"$output" 2>&1 || rc=$?
    if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ]; then
      grep -v '^vorna: ' "$output" | tail -200 >&2
      echo "test: $(basename "$program") fails with the client library in $client" >&2
      exit 1
    fi
    grep -h '^\[==========\] .* ran\.' "$output" | sed "s|^|$(basename "$program"): |"
  done
done

# The credential-store suite against a real Secret Service, on a private session bus with an
# unlocked throwaway keyring in a temporary HOME: no user's keyring is ever touched. The suite
# starts once the unlocked daemon owns the service name: a request before that would have the
# bus start a second daemon that reads the keyring file while the first one still writes it.
keyring_home=$(mktemp -d)
HOME=$keyring_home VORNA_TEST_SECRET_SERVICE=1 dbus-run-session -- sh -c \
  'printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null &&
   for _ in $(seq 1 100); do
     dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
       grep -q "boolean true" && break
     sleep 0.1
   done &&
   exec ctest --test-dir "$1" --output-on-failure --no-tests=error -R KeychainCredentialStore' \
  sh "$build_dir"
