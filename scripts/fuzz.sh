#!/usr/bin/env bash
# Builds the readers' libFuzzer harnesses into build-fuzz/ (clang-14, address and
# undefined-behaviour checks) and fuzzes each reader for a while, starting from its committed
# seed corpus (tests/fuzz/corpus/<reader>/) and its dictionary (tests/fuzz/dict/<reader>.dict).
#   scripts/fuzz.sh [reader[,reader...]|all] [seconds]
#     reader    a harness (fuzz_<reader>.cpp), several separated by commas, or all (default)
#     seconds   run time of each harness (default 60)
#   VORNA_FUZZ_RUNS      stop a harness after this many inputs, if before its time is up
#   VORNA_FUZZ_PARALLEL  harnesses run at once (default 4), each under nice -n 10
#   VORNA_FUZZ_FORK      worker processes of each harness (default 1): a slow reader reaches
#                        its count sooner on several cores; its executions are the workers' sum
#   VORNA_FUZZ_JOBS      build jobs (default 2)
# New inputs collect in build-fuzz/corpus/<reader>/, findings in build-fuzz/findings/<reader>/
# (crash-*, timeout-*, oom-*, leak-*), the output of each run in build-fuzz/logs/<reader>.log.
# The closing table gives per reader the executions, crashes, hangs and out-of-memory reports;
# the exit status is 1 when any run found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
reader=${1:-all}
seconds=${2:-60}
parallel=${VORNA_FUZZ_PARALLEL:-4}
runs=${VORNA_FUZZ_RUNS:-}
fork=${VORNA_FUZZ_FORK:-1}
jobs=${VORNA_FUZZ_JOBS:-2}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]] || ! [[ $parallel =~ ^[1-9][0-9]*$ ]] ||
  ! [[ $runs =~ ^([1-9][0-9]*)?$ ]] || ! [[ $fork =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: seconds, VORNA_FUZZ_PARALLEL, VORNA_FUZZ_RUNS and VORNA_FUZZ_FORK must be positive" \
    "whole numbers" >&2
  exit 2
fi

readers=()
for f in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$f" .cpp)
  readers+=("${name#fuzz_}")
done
if [ "$reader" != all ]; then
  IFS=, read -r -a asked <<<"$reader"
  for r in "${asked[@]}"; do
    if [ ! -f "tests/fuzz/fuzz_$r.cpp" ]; then
      echo "fuzz: no harness for '$r'; there are: ${readers[*]}" >&2
      exit 2
    fi
  done
  readers=("${asked[@]}")
fi

out=build-fuzz
# -O1 as libFuzzer advises: the sanitized -O3 build of the filter kernels takes minutes per file.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DVORNA_FUZZ=ON -DVORNA_BUILD_TESTS=OFF -DVORNA_BUILD_BENCH=OFF >/dev/null
targets=()
for r in "${readers[@]}"; do targets+=("fuzz_$r"); done
cmake --build "$out" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-"allocator_may_return_null=0:detect_leaks=1"}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"print_stacktrace=1:halt_on_error=1"}
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# The readers of raw files must not be slowed by threaded BLAS.
export OPENBLAS_NUM_THREADS=1

run_one() {
  local r=$1
  local corpus=$out/corpus/$r findings=$out/findings/$r log=$out/logs/$r.log
  mkdir -p "$corpus" "$findings" "$out/logs"
  local extra=()
  if [ -f "tests/fuzz/dict/$r.dict" ]; then extra+=(-dict="tests/fuzz/dict/$r.dict"); fi
  if [ -n "$runs" ]; then extra+=(-runs="$runs"); fi
  if [ "$fork" -gt 1 ]; then extra+=(-fork="$fork"); fi
  # New inputs go to the first folder only: the committed seeds stay as they are.
  nice -n 10 "$out/bin/fuzz_$r" -rss_limit_mb=2048 -timeout=10 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" \
    "$corpus" "tests/fuzz/corpus/$r" >"$log" 2>&1 || true
}

running=0
for r in "${readers[@]}"; do
  echo "fuzz: $r for ${seconds}s${runs:+ or $runs inputs}"
  run_one "$r" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-20s %12s %8s %6s %5s %5s\n' reader executions crashes hangs ooms leaks
for r in "${readers[@]}"; do
  log=$out/logs/$r.log
  findings=$out/findings/$r
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # Workers: their sum, from the closing line, else the last progress line of a run that ran out
  # of time.
  if [ "$fork" -gt 1 ]; then
    execs=$(sed -n 's/^INFO: fuzzed for \([0-9]*\) iterations.*/\1/p' "$log" | tail -1)
    if [ -z "$execs" ] && grep -q '^INFO: exiting: 0' "$log"; then
      execs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
    fi
  fi
  crashes=$(find "$findings" -name 'crash-*' | wc -l)
  hangs=$(find "$findings" -name 'timeout-*' | wc -l)
  ooms=$(find "$findings" -name 'oom-*' | wc -l)
  leaks=$(find "$findings" -name 'leak-*' | wc -l)
  # A run that stopped without a final count (a finding, or the harness did not start).
  if [ -z "$execs" ]; then execs="stopped"; fi
  printf '%-20s %12s %8s %6s %5s %5s\n' "$r" "$execs" "$crashes" "$hangs" "$ooms" "$leaks"
  if [ $((crashes + hangs + ooms + leaks)) -gt 0 ] || [ "$execs" = stopped ]; then found=1; fi
done
exit $found
