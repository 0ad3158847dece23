#!/usr/bin/env bash
# obitrans-cli.exe under Wine against the Linux build's obitrans-cli, on the
# same files: the demonstration folder as it is and by department and month,
# the same deaths file as "Généalogie/décès 2019.csv", and a generated year.
# The output files must be the same bytes under the same names, the error
# lists the same UTF-8 text (the Windows C runtime ends lines with CR LF), the
# statuses and summaries the same: no progress bar, as nothing is a console.
# Prints the year's times on both sides and their ratio.
#   identique_linux.sh WINE64 OBITRANS-CLI.EXE OBITRANS-CLI SOURCES DOSSIER
set -euo pipefail
wine=$1 exe=$2 linux=$3 sources=$4 travail=$5
rm -rf "$travail"
mkdir -p "$travail"

echec=0
echoue() {
  echo "FAILED: $*"
  echec=1
}

# The path as a Windows program sees it under Wine: the host's root is Z:.
chemin_windows() { printf 'Z:%s' "${1//\//\\}"; }

# A summary as both sides must write it: output paths reduced to file names,
# the tables' folder to where it was found.
resume() { tr -d '\r' <"$1" | sed -e 's#^  -> .*[/\\]#  -> #' -e 's#^  tables : .*[/\\] (#  tables : (#'; }

secondes() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# The shorter of two times.
minimum() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# compare NOM MODELE FICHIER [OPTION...]: each side converts FICHIER inside
# its own copy of the folder MODELE, $essais times; sets duree_linux and
# duree_wine to the best times.
essais=1
compare() {
  local nom=$1 modele=$2 fichier=$3 t0 t1 t2 statut_linux=0 statut_wine=0 essai
  shift 3
  local ici="$travail/$nom"
  mkdir -p "$ici"
  cp -r "$modele" "$ici/linux"
  cp -r "$modele" "$ici/windows"
  duree_linux="" duree_wine=""
  for ((essai = 1; essai <= essais; essai++)); do
    t0=$EPOCHREALTIME
    "$linux" "$@" "$ici/linux/$fichier" >"$ici/linux.sortie" 2>"$ici/linux.journal" || statut_linux=$?
    t1=$EPOCHREALTIME
    "$wine" "$exe" "$@" "$(chemin_windows "$ici/windows/$fichier")" \
      >"$ici/windows.sortie" 2>"$ici/windows.journal" || statut_wine=$?
    t2=$EPOCHREALTIME
    duree_linux=$(minimum "$duree_linux" "$(secondes "$t0" "$t1")")
    duree_wine=$(minimum "$duree_wine" "$(secondes "$t1" "$t2")")
  done

  [ "$statut_linux" = "$statut_wine" ] || echoue "$nom: status $statut_linux on Linux, $statut_wine under Wine"
  diff -r "$ici/linux" "$ici/windows" >"$ici/ecarts" || echoue "$nom: output files differ: $(head -c 600 "$ici/ecarts")"
  tr -d '\r' <"$ici/windows.sortie" | cmp -s - "$ici/linux.sortie" || echoue "$nom: error lists differ"
  # A Windows user's error list ends its lines with CR LF, as Notepad wants.
  [ "$(grep -c $'\r$' "$ici/windows.sortie")" = "$(wc -l <"$ici/windows.sortie")" ] ||
    echoue "$nom: error list lines not all ended with CR LF"
  cmp -s <(resume "$ici/windows.journal") <(resume "$ici/linux.journal") ||
    echoue "$nom: summaries differ: $(diff <(resume "$ici/linux.journal") <(resume "$ici/windows.journal") | head -c 600)"
  echo "$nom: $(find "$ici/windows" -name '4-EXPORT*' | wc -l) output file(s), status $statut_wine," \
    "$(wc -l <"$ici/linux.sortie") error line(s)"
}

demo="$sources/exemples"
compare demonstration "$demo" deces-demo.csv
compare departement-mois "$demo" deces-demo.csv --departement 25 --mensuel

# Accented names, for the folder and the file.
modele="$travail/modele-accents"
mkdir -p "$modele/Généalogie"
cp "$demo"/dico_*.csv "$modele/Généalogie/"
cp "$demo/deces-demo.csv" "$modele/Généalogie/décès 2019.csv"
compare accents "$modele" "Généalogie/décès 2019.csv"
sortie="$travail/accents/windows/Généalogie/4-EXPORT_BASE1_PARTIE4_décès-sépultures-décès 2019.csv"
[ -s "$sortie" ] || echoue "accents: no ${sortie##*/}"

# A generated year, timed (best of 3); Wine's own start-up cost apart.
annee="$travail/modele-annee"
python3 "$sources/bench/genere_deces.py" --graine 1 "$annee" >/dev/null
essais=3
compare annee "$annee" deces-2019.csv
demarrage=""
for essai in 1 2 3; do
  t0=$EPOCHREALTIME
  "$wine" "$exe" --version >/dev/null
  demarrage=$(minimum "$demarrage" "$(secondes "$t0" "$EPOCHREALTIME")")
done
echo "year: Linux ${duree_linux} s, Wine ${duree_wine} s (Wine's start-up alone: ${demarrage} s)," \
  "ratio $(awk -v w="$duree_wine" -v l="$duree_linux" 'BEGIN { printf "%.2f", w / l }')"
[ "$echec" = 0 ] && rm -rf "$annee" "$travail/annee"  # 400 MB
exit "$echec"
