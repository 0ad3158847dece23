#!/usr/bin/env bash
# Peak memory when every record makes an error line: 2,000,000 empty records
# (a header line with "nom", then empty lines), so 6,000,000 error lines.
# The command line prints them as they come; the window keeps at most
# 100,000. Targets: under 64 MB for obitrans-cli, under 256 MB for the window.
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

mkdir -p "$travail"
rm -f "$travail"/4-EXPORT_BASE1_PARTIE4_*
printf 'nom\n' >"$travail/deces-2019.csv"
head -c 2000000 /dev/zero | tr '\0' '\n' >>"$travail/deces-2019.csv"
for table in dico_communes dico_corse dico_seine dico_yvelines; do : >"$travail/$table.csv"; done

/usr/bin/time -v -o "$travail/time.txt" "$construction/cli/obitrans-cli" "$travail/deces-2019.csv" \
  >"$travail/erreurs.txt" 2>"$travail/journal.txt"
rss=$(awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$travail/time.txt")
echo "obitrans-cli: $(wc -l <"$travail/erreurs.txt") error lines, peak RSS $rss MB (target < 64)"

# The window, offscreen, on the same file (bench_fenetre runs it in its own
# process and obitrans-cli in a child: the peak is the window's).
rm -f "$travail"/4-EXPORT_BASE1_PARTIE4_*
QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$travail/time-fenetre.txt" \
  "$construction/bench/fenetre/bench_fenetre" "$travail" 1 >"$travail/fenetre.txt" 2>&1
rss=$(awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$travail/time-fenetre.txt")
echo "window: peak RSS $rss MB (target < 256)"
