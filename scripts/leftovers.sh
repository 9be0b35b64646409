#!/usr/bin/env bash
# The processes a test run left running. scripts/test.sh exports VORNA_TEST_RUN=<random> before
# the tests; every process they start inherits it, also one that detaches from its parent (a
# daemon such as Rserve or a database server), so whatever still runs with it afterwards is a
# leftover. Source it, then:
#   vorna_leftovers MARKER       prints "pid<TAB>test<TAB>command line" for each process
#                                running with VORNA_TEST_RUN=MARKER ("test": the test that
#                                started it, when a test program's main said so)
#   vorna_end_leftovers MARKER   waits a moment for them to end (a server told to stop takes a
#                                little while), names those still running on standard error,
#                                ends them (SIGTERM, then SIGKILL) and returns 1 when there were
#                                any, else 0.
# Run by itself ("bash scripts/leftovers.sh MARKER") it does the latter.
# Only builtins read the process table, so the check starts no process of its own that could
# carry the marker; call it with the marker no longer exported (export -n VORNA_TEST_RUN).

vorna_leftovers() {
  local marker="VORNA_TEST_RUN=$1" dir pid entry test state stat found command
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    if [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ]; then continue; fi
    found=0
    test='?'
    while IFS= read -r -d '' entry; do
      case $entry in
      "$marker") found=1 ;;
      VORNA_TEST_NAME=*) test=${entry#VORNA_TEST_NAME=} ;;
      esac
    done 2>/dev/null <"$dir/environ" || true
    [ "$found" = 1 ] || continue
    # A zombie has ended; it only waits for its parent.
    stat=""
    read -r stat 2>/dev/null <"$dir/stat" || true
    state=${stat##*") "}
    state=${state%% *}
    case $state in Z | X | "") continue ;; esac
    command=""
    while IFS= read -r -d '' entry; do
      command+="${command:+ }$entry"
    done 2>/dev/null <"$dir/cmdline" || true
    printf '%s\t%s\t%s\n' "$pid" "$test" "$command"
  done
}

vorna_end_leftovers() {
  local marker=$1 left="" pid test command
  for _ in $(seq 1 25); do
    left=$(vorna_leftovers "$marker")
    [ -n "$left" ] || return 0
    sleep 0.1
  done
  echo "test run: processes the tests started are still running:" >&2
  while IFS=$'\t' read -r pid test command; do
    echo "  process $pid (started by $test): $command" >&2
    kill -TERM "$pid" 2>/dev/null || true
  done <<<"$left"
  for _ in $(seq 1 30); do
    [ -n "$(vorna_leftovers "$marker")" ] || return 1
    sleep 0.1
  done
  while IFS=$'\t' read -r pid test command; do
    kill -KILL "$pid" 2>/dev/null || true
  done <<<"$(vorna_leftovers "$marker")"
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  vorna_end_leftovers "$1"
fi
