#!/bin/sh
# Compiler launcher: ccache for every compile but the precompiled headers. A cached header
# built in another clone names that clone's files, so "#pragma once" no longer recognises the
# headers it holds and every unit that includes one again fails with redefinitions.
#
# A header built here differs in its bytes from build to build (the compiler's own addresses
# are in it), and ccache would hash those bytes into every unit that uses it: no unit would
# ever come from the cache. So beside each header goes <header>.sum, a checksum of what it was
# made from (the command with the checkout's folder taken out, and every file it read), which
# ccache hashes instead (CCACHE_PCH_EXTSUM).
out=""
deps=""
pch=0
prev=""
for arg in "$@"; do
  case "$arg" in
    *.gch | *.pch) pch=1 ;;
  esac
  case "$prev" in
    -o) out=$arg ;;
    -MF) deps=$arg ;;
  esac
  prev=$arg
done
if [ $pch = 0 ]; then
  exec "$VORNA_CCACHE" "$@"
fi

rm -f "$out.sum"
"$@" || exit $?
if [ -z "$out" ] || [ -z "$deps" ] || [ ! -f "$deps" ] || [ -z "$CCACHE_BASEDIR" ]; then
  exit 0
fi
# The dependency file lists the header's inputs (the target first, then a colon). Should a
# checksum fail, none is left, and ccache hashes the header itself.
if {
  printf '%s\n' "$@" &&
    sed -e 's/\\$//' -e 's/^[^:]*://' "$deps" | tr ' ' '\n' | grep -v '^$' | xargs sha256sum
} >"$out.sum.tmp"; then
  sed "s|$CCACHE_BASEDIR|@|g" "$out.sum.tmp" >"$out.sum"
fi
rm -f "$out.sum.tmp"
exit 0
