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
# The dependency file lists the header's inputs (the target first, then a colon). Files of the
# checkout are hashed with its folder taken out (CMake's generated header names it); should a
# checksum fail, none is left, and ccache hashes the header itself.
base=$CCACHE_BASEDIR
list=$out.sum.inputs
sed -e 's/\\$//' -e 's/^[^:]*://' "$deps" | tr ' ' '\n' | grep -v '^$' >"$list"
if {
  printf '%s\n' "$@" | sed "s|$base|@|g" &&
    { grep -v -e "^$base/" -e '^[^/]' "$list" || true; } | xargs -r sha256sum &&
    { grep -e "^$base/" -e '^[^/]' "$list" || true; } | while read -r f; do
      [ -r "$f" ] && printf '%s ' "$f" | sed "s|$base|@|g" &&
        sed "s|$base|@|g" "$f" | sha256sum || exit 1
    done
} >"$out.sum.new"; then
  mv "$out.sum.new" "$out.sum"
fi
rm -f "$list" "$out.sum.new"
exit 0
