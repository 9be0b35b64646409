#!/usr/bin/env bash
# Prints one folder per line, each holding the libmariadb.so.3 of a libmariadb3 version that apt
# knows besides the installed one: Debian 12's main suite and its updates ship different client
# libraries, which hand stored rows back differently, and a user's machine may have either.
# Each is fetched and unpacked once into the cache folder (first argument, default
# build/mariadb-clients). Prints nothing when apt knows no other version or cannot fetch it.
set -euo pipefail
cache=${1:-build/mariadb-clients}
installed=$(dpkg-query -W -f='${Version}' libmariadb3 2>/dev/null || true)
[ -n "$installed" ] || exit 0
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
apt-cache madison libmariadb3 2>/dev/null | awk -F'|' '{gsub(/ /, "", $2); print $2}' | sort -u |
  while read -r version; do
    [ -n "$version" ] && [ "$version" != "$installed" ] || continue
    folder=$cache/${version//[^A-Za-z0-9.+-]/_}
    if [ ! -e "$folder/libmariadb.so.3" ]; then
      work=$(mktemp -d)
      if (cd "$work" && apt-get download -q "libmariadb3=$version") >/dev/null 2>&1 &&
        dpkg-deb -x "$work"/libmariadb3_*.deb "$work/x"; then
        mkdir -p "$folder"
        cp -a "$work"/x/usr/lib/*/libmariadb.so.3* "$folder"/
      else
        echo "mariadb-clients: libmariadb3 $version could not be fetched; its run is left out" >&2
      fi
      rm -rf "$work"
    fi
    if [ -e "$folder/libmariadb.so.3" ]; then echo "$folder"; fi
  done
