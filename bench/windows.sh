#!/usr/bin/env bash
# The Windows programs under Wine against the Linux build, on the same
# generated year, side by side in one run: obitrans-cli.exe against the Linux
# obitrans-cli in both forms of the deaths file (semicolons, fixed width),
# with and without --mensuel, and with the error list sent to NUL
# (/dev/null); obitrans.exe from the click on Traite to its outcome box
# against obitrans-cli.exe on the same file; and Wine's own start-up
# (obitrans-cli.exe --version), which every run under Wine pays.
# Each time is the median of interleaved rounds (TOURS, 5 by default),
# outputs removed outside the timed region; every run must give the bytes
# the Linux build gives.
#
#   bench/windows.sh [DOSSIER]   data and outputs go to DOSSIER
#                                (default ${TMPDIR:-/tmp}/obitrans-windows)
#
# Targets: obitrans-cli.exe within 2 x the Linux build in every case;
# obitrans.exe within 1.3 x obitrans-cli.exe. Builds Release programs in
# build-mesures/ (Linux) and build-mesures-windows/ (MinGW-w64, with its own
# Wine prefix); needs Wine, Xvfb, xdotool and Xlib's headers (libx11-dev),
# all in scripts/dependances.sh.
set -euo pipefail
export LC_ALL=C  # a dot for decimals, in bash's clock and in awk

racine=$(cd "$(dirname "$0")/.." && pwd)
travail=${1:-${TMPDIR:-/tmp}/obitrans-windows}
tours=${TOURS:-5}
linux_construction="$racine/build-mesures"
windows_construction="$racine/build-mesures-windows"

echo "Building obitrans-cli (Release) in $linux_construction" >&2
cmake -S "$racine" -B "$linux_construction" -DCMAKE_BUILD_TYPE=Release \
  -DOBITRANS_FENETRE=OFF -DOBITRANS_TESTS=OFF >/dev/null
cmake --build "$linux_construction" --target obitrans-cli >/dev/null
echo "Building obitrans-cli.exe and obitrans.exe (Release) in $windows_construction" >&2
cmake -S "$racine" -B "$windows_construction" -DCMAKE_BUILD_TYPE=Release -DOBITRANS_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$windows_construction" --target obitrans-cli obitrans >/dev/null
cc -O2 -Wall -o "$windows_construction/attend_fenetre" "$racine/bench/windows/attend_fenetre.c" -lX11
linux="$linux_construction/cli/obitrans-cli"
cli_exe="$windows_construction/cli/obitrans-cli.exe"
fenetre_exe="$windows_construction/win32/obitrans.exe"

PATH=/usr/lib/wine:$PATH
wine=$(command -v wine64) wineserver=$(command -v wineserver)
export WINEPREFIX="$windows_construction/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX" >&2
  "$wine" wineboot --init >/dev/null 2>&1
  "$wineserver" -w
fi
# shellcheck source=../tests/windows/pilote_fenetre.sh
source "$racine/tests/windows/pilote_fenetre.sh"

ecart() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mediane() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rapport() { awk -v c="$1" -v p="$2" 'BEGIN { printf "%.2f", c / p }'; }

# sommes DOSSIER: one checksum of the output files and of the error list,
# whose lines a Windows program ends with CR LF when they go to a file.
sommes() { { cat "$1"/4-EXPORT_BASE1_PARTIE4_* 2>/dev/null || true; tr -d '\r' <"$1/erreurs.txt"; } | md5sum | cut -d' ' -f1; }

# chrono DOSSIER PROGRAM...: one timed run started straight from the shell,
# in DOSSIER, the deaths file's; sets temps (seconds) and somme. The error
# list goes to DOSSIER/erreurs.txt, or with vers_nul=1 to /dev/null (Windows'
# NUL, a device, where a program that writes it unbuffered pays for each piece).
chrono() {
  local dossier=$1 erreurs t0 t1
  shift
  erreurs="$dossier/erreurs.txt"
  if [ "${vers_nul:-0}" = 1 ]; then : >"$erreurs" && erreurs=/dev/null; fi
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  t0=$EPOCHREALTIME
  "$@" >"$erreurs" 2>"$dossier/journal.txt" || { echo "$* failed:" >&2; cat "$dossier/journal.txt" >&2; exit 1; }
  t1=$EPOCHREALTIME
  temps=$(ecart "$t0" "$t1")
  somme=$(sommes "$dossier")
}

# fenetre_traite DEATHS_FILE: obitrans.exe started, the file opened through
# its dialogs (no department, no monthly files), then the time from the
# click on Traite to the outcome box, as X saw it mapped; sets temps, somme.
fenetre_traite() {
  local entree=$1 dossier attente issue t0 t1
  dossier=$(dirname "$entree")
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  lance "$fenetre_exe"
  ouvre "$(chemin_windows "$entree")" "" non
  coproc attente { "$windows_construction/attend_fenetre" "Bravo !" "Erreurs !"; }
  read -r _ <&"${attente[0]}"
  t0=$EPOCHREALTIME
  clic 241 149
  read -r -t 120 t1 <&"${attente[0]}" || { echo "obitrans.exe showed no outcome" >&2; exit 1; }
  temps=$(ecart "$t0" "$t1")
  issue=$(fenetre "(Bravo !|Erreurs !)")
  touches "$issue" Return
  clic 403 149
  wait "$programme"
  : >"$dossier/erreurs.txt"  # the window shows its list: only the files are compared
  somme=$({ cat "$dossier"/4-EXPORT_BASE1_PARTIE4_*; } | md5sum | cut -d' ' -f1)
}

for forme in points-virgules largeur-fixe; do
  deces=deces-2019.csv
  [ "$forme" = largeur-fixe ] && deces=deces-2019.txt
  if [ ! -f "$travail/$forme/$deces" ]; then
    echo "Generating a year ($forme) in $travail/$forme" >&2
    python3 "$racine/bench/genere_deces.py" --graine 1 --forme "$forme" "$travail/$forme" >/dev/null
  fi
done
annee="$travail/points-virgules/deces-2019.csv"
fixe="$travail/largeur-fixe/deces-2019.txt"

mkdir -p "$travail/xvfb"
ecran_virtuel 1280x1024 "$travail/xvfb/journal"
# A server that stays: Wine stops its server and services a few seconds
# after the last program ends, and a program that starts then waits some
# 0.8 s for them to start again, a cost no Windows has. Wine's own start-up
# is measured apart (--version).
"$wineserver" -p
programme=""
# Each step of the way out may fail: none may stop the others.
fin() {
  if [ -n "$programme" ]; then kill "$programme" 2>/dev/null || true; fi
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap fin EXIT

declare -A t
cas=("annee" "annee --mensuel" "fixe" "fixe --mensuel" "annee >NUL")
fichier() { [ "${1%% *}" = annee ] && echo "$annee" || echo "$fixe"; }
options() { [ "$1" = "${1% *}" ] || [ "${1#* }" = ">NUL" ] || echo "${1#* }"; }
for ((tour = 1; tour <= tours; tour++)); do
  echo "Round $tour of $tours" >&2
  chrono "$travail/xvfb" "$wine" "$cli_exe" --version
  t[demarrage]+=" $temps"
  for c in "${cas[@]}"; do
    f=$(fichier "$c")
    vers_nul=0
    [ "${c#* }" = ">NUL" ] && vers_nul=1
    # shellcheck disable=SC2046
    chrono "$(dirname "$f")" "$linux" $(options "$c") "$f"
    t[$c,linux]+=" $temps"
    reference=$somme
    # shellcheck disable=SC2046
    chrono "$(dirname "$f")" "$wine" "$cli_exe" $(options "$c") "$f"
    t[$c,wine]+=" $temps"
    [ "$somme" = "$reference" ] || { echo "obitrans-cli.exe gives other bytes than Linux ($c)" >&2; exit 1; }
  done
  vers_nul=0
done
# The window's rounds after the command line's, so that no round of one
# waits on what the other leaves behind.
chrono "$(dirname "$annee")" "$linux" "$annee"
reference=$({ cat "$(dirname "$annee")"/4-EXPORT_BASE1_PARTIE4_*; } | md5sum | cut -d' ' -f1)
for ((tour = 1; tour <= tours; tour++)); do
  echo "Window round $tour of $tours" >&2
  fenetre_traite "$annee"
  t[fenetre]+=" $temps"
  [ "$somme" = "$reference" ] || { echo "obitrans.exe gives other bytes than obitrans-cli" >&2; exit 1; }
done

echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); medians of $tours rounds"
printf '%-30s %10s %10s %10s %14s\n' "" "Linux (s)" "Wine (s)" "ratio" "ratio - start"
demarrage=$(mediane "${t[demarrage]}")
for c in "${cas[@]}"; do
  l=$(mediane "${t[$c,linux]}") w=$(mediane "${t[$c,wine]}")
  printf '%-30s %10s %10s %10s %14s\n' "obitrans-cli, $c" "$l" "$w" "$(rapport "$w" "$l")" \
    "$(rapport "$(ecart "$demarrage" "$w")" "$l")"
done
printf '%-30s %10s %10s\n' "Wine start-up (--version)" "" "$demarrage"
f=$(mediane "${t[fenetre]}") w=$(mediane "${t[annee,wine]}")
printf '%-30s %10s %10s %10s %14s\n' "obitrans.exe, Traite->outcome" "" "$f" "$(rapport "$f" "$w")" \
  "$(rapport "$f" "$(ecart "$demarrage" "$w")")"
echo "(the window's ratio is to obitrans-cli.exe on the year; targets: cli <= 2 x Linux, window <= 1.3 x cli)"
