#!/usr/bin/env bash
# Creates (or brings up to date) the Wine prefix that WINEPREFIX names, and
# waits until Wine has finished writing it.
#   prefixe_wine.sh WINE64 WINESERVER
set -euo pipefail
wine=$1 wineserver=$2
: "${WINEPREFIX:?}"
"$wine" wineboot --init 2>&1 | grep -v -e "^wine: created the configuration" -e "syswow64" \
  -e "has been updated" || true
"$wineserver" -w
test -f "$WINEPREFIX/system.reg"
