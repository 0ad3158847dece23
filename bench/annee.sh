#!/usr/bin/env bash
# A year of deaths converted by obitrans-cli, timed against the I/O floor (cat
# of the input to /dev/null plus cat of the produced output to a new file),
# with the peak resident memory: half a year, a year, and the same year in the
# fixed-width form, side by side.
#
#   bench/annee.sh [DOSSIER]     data and outputs go to DOSSIER
#                                (default ${TMPDIR:-/tmp}/obitrans-annee)
#
# Targets: the year within 3 x the floor; peak memory under 64 MB and not
# growing with the number of records. Needs cmake, python3 and GNU time.
set -euo pipefail
export LC_ALL=C  # a dot for decimals, in bash's clock and in awk

racine=$(cd "$(dirname "$0")/.." && pwd)
travail=${1:-${TMPDIR:-/tmp}/obitrans-annee}
construction="$racine/build-mesures"
essais=3            # each time is the best of this many runs
actes_annee=650000
graine=1

echo "Building obitrans-cli (Release) in $construction" >&2
cmake -S "$racine" -B "$construction" -DCMAKE_BUILD_TYPE=Release \
  -DOBITRANS_FENETRE=OFF -DOBITRANS_TESTS=OFF >/dev/null
cmake --build "$construction" --target obitrans-cli >/dev/null
cli="$construction/cli/obitrans-cli"

ecart() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
minimum() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
taille_mo() { awk -v o="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", o / 1048576 }'; }

# Sets temps_cli, cpu_cli, temps_plancher (best of $essais, seconds), rss_mo
# and the file sizes for the deaths file $2 in folder $1.
mesure() {
  local dossier=$1 entree="$1/$2" sortie t0 t1
  temps_cli="" cpu_cli="" temps_plancher="" rss_ko=0
  for ((essai = 1; essai <= essais; essai++)); do
    rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_* "$dossier/copie"
    t0=$EPOCHREALTIME
    if ! /usr/bin/time -v -o "$dossier/time.txt" "$cli" "$entree" >"$dossier/erreurs.txt" 2>"$dossier/journal.txt"; then
      echo "obitrans-cli failed on $entree:" >&2
      cat "$dossier/journal.txt" >&2
      exit 1
    fi
    t1=$EPOCHREALTIME
    temps_cli=$(minimum "$temps_cli" "$(ecart "$t0" "$t1")")
    cpu_cli=$(minimum "$cpu_cli" "$(awk '/(User|System) time/ { s += $NF } END { print s }' "$dossier/time.txt")")
    rss_ko=$(awk -v m="$rss_ko" '/Maximum resident set size/ { print ($NF > m) ? $NF : m }' "$dossier/time.txt")

    sortie=$(ls "$dossier"/4-EXPORT_BASE1_PARTIE4_*)
    t0=$EPOCHREALTIME
    cat "$entree" >/dev/null
    cat "$sortie" >"$dossier/copie"
    t1=$EPOCHREALTIME
    temps_plancher=$(minimum "$temps_plancher" "$(ecart "$t0" "$t1")")
  done
  rm -f "$dossier/copie"
  rss_mo=$(awk -v k="$rss_ko" 'BEGIN { printf "%.1f", k / 1024 }')
  entree_mo=$(taille_mo "$entree")
  sortie_mo=$(taille_mo "$sortie")
  lignes_erreur=$(wc -l <"$dossier/erreurs.txt")
}

declare -A res
for cas in demi annee fixe; do
  actes=$actes_annee forme=points-virgules deces=deces-2019.csv
  [ "$cas" = demi ] && actes=$((actes_annee / 2))
  [ "$cas" = fixe ] && forme=largeur-fixe deces=deces-2019.txt
  echo "Generating $actes records ($forme) in $travail/$cas" >&2
  python3 "$racine/bench/genere_deces.py" --actes "$actes" --graine "$graine" --forme "$forme" "$travail/$cas"
  echo "Timing (best of $essais)" >&2
  mesure "$travail/$cas" "$deces"
  res[$cas,actes]=$actes res[$cas,entree]=$entree_mo res[$cas,sortie]=$sortie_mo
  res[$cas,erreurs]=$lignes_erreur res[$cas,cli]=$temps_cli res[$cas,cpu]=$cpu_cli res[$cas,plancher]=$temps_plancher
  res[$cas,rapport]=$(awk -v c="$temps_cli" -v p="$temps_plancher" 'BEGIN { printf "%.2f", c / p }')
  res[$cas,rss]=$rss_mo
done

ligne() { printf '%-28s %12s %12s %12s\n' "$1" "${res[demi,$2]}" "${res[annee,$2]}" "${res[fixe,$2]}"; }
echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (a busy machine slows the conversion more than the floor)"
printf '%-28s %12s %12s %12s\n' "" "half year" "year" "fixed width"
ligne "records" actes
ligne "deaths file (MB)" entree
ligne "output file (MB)" sortie
ligne "error lines" erreurs
ligne "obitrans-cli (s)" cli
ligne "obitrans-cli CPU (s)" cpu
ligne "I/O floor (s)" plancher
ligne "ratio (target <= 3)" rapport
ligne "peak RSS (MB, target < 64)" rss
echo
awk -v r="${res[annee,rapport]}" -v m="${res[annee,rss]}" -v d="${res[demi,rss]}" 'BEGIN {
  printf "year within 3 x the floor: %s\n", (r <= 3) ? "yes" : "NO"
  printf "peak RSS under 64 MB: %s; growth from half year to year: %+.1f MB\n", (m < 64) ? "yes" : "NO", m - d
}'
