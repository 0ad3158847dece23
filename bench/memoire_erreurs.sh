#!/usr/bin/env bash
# Peak memory when every record makes error lines:
#  - vides: 2,000,000 empty records (a header line with "nom", then empty
#    lines), so 6,000,000 error lines;
#  - noms500, noms1500: 34,000 records whose surname and given names are 500
#    (1,500) bytes each and whose dates are empty: three lines of over 1,000
#    (3,000) bytes each.
# The command line prints the lines as they come; the window's box keeps at
# most 100,000 lines and 16 MB, each line cut to 1,000 bytes. Targets: under
# 64 MB for obitrans-cli, under 256 MB for the window.
#
#   bench/memoire_erreurs.sh [DOSSIER]   (default ${TMPDIR:-/tmp}/obitrans-erreurs)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
travail=${1:-${TMPDIR:-/tmp}/obitrans-erreurs}
construction="$racine/build-mesures"

echo "Building obitrans-cli (Release) in $construction" >&2
cmake -S "$racine" -B "$construction" -DCMAKE_BUILD_TYPE=Release -DOBITRANS_FENETRE=ON -DOBITRANS_TESTS=OFF \
  -DOBITRANS_BENCH=ON >/dev/null
cmake --build "$construction" --target obitrans-cli bench_fenetre >/dev/null

# prepare CAS: the folder of one case, its deaths file and empty tables.
prepare() {
  local dossier="$travail/$1" longueur
  mkdir -p "$dossier"
  for table in dico_communes dico_corse dico_seine dico_yvelines; do : >"$dossier/$table.csv"; done
  printf 'nom\n' >"$dossier/deces-2019.csv"
  case $1 in
    vides) head -c 2000000 /dev/zero | tr '\0' '\n' >>"$dossier/deces-2019.csv" ;;
    noms*)
      longueur=${1#noms}
      awk -v n="$longueur" 'BEGIN {
        nom = sprintf("%*s", n, ""); gsub(/ /, "N", nom); prenoms = nom; gsub(/N/, "P", prenoms)
        for (i = 1; i <= 34000; i++) printf "\"%s*%s/\";\"1\";\"\";\"\";\"\";\"\";\"\";\"\";\"%d\"\n", nom, prenoms, i
      }' >>"$dossier/deces-2019.csv"
      ;;
  esac
}

# pic FICHIER: the peak resident memory GNU time noted, in MB.
pic() { awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$1"; }

for cas in vides noms500 noms1500; do
  dossier="$travail/$cas"
  [ -f "$dossier/deces-2019.csv" ] || prepare "$cas"
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  /usr/bin/time -v -o "$dossier/time.txt" "$construction/cli/obitrans-cli" "$dossier/deces-2019.csv" \
    >"$dossier/erreurs.txt" 2>"$dossier/journal.txt"
  echo "$cas, obitrans-cli: $(wc -l <"$dossier/erreurs.txt") error lines, peak RSS $(pic "$dossier/time.txt") MB (target < 64)"
  # The window, offscreen, on the same file (bench_fenetre runs it in its own
  # process and obitrans-cli in a child: the peak is the window's).
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$dossier/time-fenetre.txt" \
    "$construction/bench/fenetre/bench_fenetre" "$dossier" 1 >"$dossier/fenetre.txt" 2>&1
  echo "$cas, window: peak RSS $(pic "$dossier/time-fenetre.txt") MB (target < 256)"
done
