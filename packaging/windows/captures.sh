#!/usr/bin/env bash
# Pictures of the installer's pages, its message box, the uninstaller's pages
# and the prompt, for docs/: the installer's test run in a Wine prefix of its
# own, in French, saving them as it goes. Wine in French needs the French
# locale, made here for Wine alone from the sources of Debian's locales package.
# Wine's message boxes then say "Répéter" where Windows says "Réessayer".
#   captures.sh CONSTRUCTION-WINDOWS DOSSIER      e.g. captures.sh build-windows docs
set -euo pipefail
construction=$(realpath "$1")
images=$(realpath "$2")
sources=$(cd "$(dirname "$0")/../.." && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$construction/CMakeCache.txt"; }
wine=$(cache OBITRANS_WINE64) wineserver=$(cache OBITRANS_WINESERVER)
travail="$construction/captures"
rm -rf "$travail"
mkdir -p "$travail/locales"
localedef -i fr_FR -f UTF-8 "$travail/locales/fr_FR.UTF-8"
export LOCPATH="$travail/locales" WINEPREFIX="$travail/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
LC_ALL=fr_FR.UTF-8 bash "$sources/tests/windows/prefixe_wine.sh" "$wine" "$wineserver"
LC_ALL=fr_FR.UTF-8 bash "$sources/packaging/windows/verifie_installateur.sh" "$construction" "$(cache CMAKE_PROJECT_VERSION)" \
  "$construction/paquet-windows" "$travail/essai" "$wine" "$wineserver" "$(cache CMAKE_OBJDUMP)" "$sources" "$images"
