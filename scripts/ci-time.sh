#!/usr/bin/env bash
# Times the CI command as a clean machine would run it: clones a branch of this repository into a
# temporary folder and runs .ci/run there pinned to N cores, then prints the wall time of set-up,
# build and tests apart.
#   scripts/ci-time.sh [--cores N] [--first K] [--warm] [--ref BRANCH] [--keep]
#     --cores N   cores to pin the run to (default 2)
#     --first K   the first of those cores (default 0)
#     --warm      leave ccache on (default: off, a cold build)
#     --ref REF   what to clone (default main)
#     --keep      keep the clone and its log (default: removed; the log is kept on failure)
set -euo pipefail
cd "$(dirname "$0")/.."
cores=2
first=0
warm=0
ref=main
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --warm) warm=1; shift ;;
    --ref) ref=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "ci-time: unknown option $1" >&2; exit 2 ;;
  esac
done
if ! [[ $cores =~ ^[1-9][0-9]*$ ]] || ! [[ $first =~ ^[0-9]+$ ]] ||
  [ $((first + cores)) -gt "$(nproc --all)" ]; then
  echo "ci-time: --first and --cores must name cores from 0 to $(($(nproc --all) - 1))" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorna-ci-time.XXXXXX")
log=$work/ci.log
git clone -q --branch "$ref" . "$work/src"
echo "ci-time: $(git -C "$work/src" log -1 --format='%h %s' | cut -c1-80)"
echo "ci-time: $cores cores from core $first, ccache $([ $warm = 1 ] && echo on || echo off), log $log"

env_args=(CI=true)
if [ $warm = 0 ]; then env_args+=(CCACHE_DISABLE=1); fi

# Each output line is stamped with the seconds since the start; the phases are told apart by the
# first line of the CMake configure step and by ctest's first line.
usec() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }
start=$(usec)
set +e
(cd "$work/src" && env "${env_args[@]}" taskset -c "$first-$((first + cores - 1))" bash .ci/run 2>&1) |
  while IFS= read -r line; do
    t=$(($(usec) - start))
    printf '%d.%d %s\n' $((t / 1000000)) $((t % 1000000 / 100000)) "$line"
  done >"$log"
status=${PIPESTATUS[0]}
set -e
t=$(($(usec) - start))

stamp() { awk -v pat="$1" '$0 ~ pat { print $1; exit }' "$log"; }
total=$((t / 1000000)).$((t % 1000000 / 100000))
configure=$(stamp '^[0-9.]+ -- The (C|CXX) compiler identification')
tests=$(stamp '^[0-9.]+ Test project ')
: "${configure:=$total}" "${tests:=$total}"
fmt() { awk -v s="$1" 'BEGIN { printf "%d min %04.1f s", s / 60, s - 60 * int(s / 60) }'; }
echo "ci-time: set-up $(fmt "$configure")"
echo "ci-time: build  $(fmt "$(awk -v a="$configure" -v b="$tests" 'BEGIN { print b - a }')")"
echo "ci-time: tests  $(fmt "$(awk -v a="$tests" -v b="$total" 'BEGIN { print b - a }')")"
echo "ci-time: total  $(fmt "$total"), exit $status"
if [ "$status" -ne 0 ]; then
  echo "ci-time: .ci/run failed; the log stays at $log" >&2
  exit "$status"
fi
if [ $keep = 0 ]; then rm -rf "$work"; fi
