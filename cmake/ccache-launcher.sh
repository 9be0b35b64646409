#!/bin/sh
# Compiler launcher: ccache for every compile but the precompiled headers. A cached header
# built in another clone names that clone's files, so "#pragma once" no longer recognises the
# headers it holds and every unit that includes one again fails with redefinitions.
for arg in "$@"; do
  case "$arg" in
    *.gch | *.pch) exec "$@" ;;
  esac
done
exec "$VORNA_CCACHE" "$@"
