#!/usr/bin/env bash
# obitrans-cli.exe on a console: Wine makes one from a pseudo-terminal
# (`script`), whose code page is 437 as on a French Windows it is 850, and
# whose width is the terminal's. The summary must show its accents, the
# progress bar must be drawn and then leave no trace, the error lines must
# each have a line of their own when they share the console with the bar,
# the error list sent to a file meanwhile must stay UTF-8 bytes, and the
# help must be cut at word boundaries to the console's width. Last, Ctrl+C
# from the console in the middle of a run of 600,000 records stops the run
# with whole lines, status 130, and the message naming the incomplete file.
#   console_wine.sh WINE64 OBITRANS-CLI.EXE SOURCES DOSSIER EVENEMENT_CONSOLE.EXE
set -euo pipefail
wine=$1 exe=$2 sources=$3 travail=$4 evenement=$5
rm -rf "$travail"
mkdir -p "$travail"
cp -r "$sources/exemples" "$travail/demo"
cd "$travail/demo"

# Runs a command on a console of COLONNES columns; what it received goes to FICHIER.
console() {
  local colonnes=$1 fichier=$2 commande=$3
  script -qec "stty cols $colonnes; $commande" /dev/null >"$fichier"
}
console 80 "$travail/console.brut" "$(printf '%q %q deces-demo.csv >%q' "$wine" "$exe" "$travail/sortie.txt")"
console 80 "$travail/partagee.brut" "$(printf '%q %q deces-demo.csv' "$wine" "$exe")"
console 60 "$travail/aide.brut" "$(printf '%q %q --help' "$wine" "$exe")"
mkdir "$travail/interrompu"
cp "$sources"/exemples/dico_*.csv "$travail/interrompu/"
awk 'NR == 1 { print } NR == 2 { for (n = 0; n < 600000; n++) print; exit }' "$sources/exemples/deces-demo.csv" \
  >"$travail/interrompu/deces.csv"
chemin_windows() { printf 'Z:%s' "${1//\//\\}"; }
console 80 "$travail/interrompu.brut" "$(printf '%q %q %q %q %q >%q' "$wine" "$evenement" "$(chemin_windows "$exe")" \
  "$(chemin_windows "$travail/interrompu/deces.csv")" "$(chemin_windows "$travail/interrompu.journal")" \
  "$travail/interrompu.statut")"

# What the console showed, without the terminal's control sequences, spaces
# and line ends (Wine redraws only what changes, and wraps long lines).
sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$travail/console.brut" | tr -d ' \r\n' >"$travail/console.txt"
# The screen at the end, line by line, as a terminal shows it: the sequences
# Wine writes (cursor forward, erase to the end of the line) played, text
# written over replaced.
ecran() {
  python3 - "$1" <<'EOF'
import re, sys
lignes, ligne, colonne = [], [], 0
texte = open(sys.argv[1], encoding="utf-8", errors="replace", newline="").read()
for morceau in re.split(r"(\x1b\[[0-9;?]*[A-Za-z]|\r|\n)", texte):
    if morceau == "\r":
        colonne = 0
    elif morceau == "\n":
        lignes.append(ligne)
        ligne = []
    elif morceau.startswith("\x1b["):
        nombre = int(re.sub(r"\D", "", morceau[2:-1]) or 1)
        if morceau.endswith("C"):
            colonne += nombre
        elif morceau.endswith("K") and not morceau.startswith("\x1b[?"):
            del ligne[colonne:]
    else:
        for caractere in morceau:
            ligne.extend(" " * (colonne + 1 - len(ligne)))
            ligne[colonne] = caractere
            colonne += 1
for cellules in lignes + [ligne]:
    rendu = "".join(cellules).rstrip()
    if rendu:
        print(rendu)
EOF
}
ecran "$travail/console.brut" >"$travail/console.ecran"
ecran "$travail/partagee.brut" >"$travail/partagee.ecran"
ecran "$travail/aide.brut" >"$travail/aide.ecran"

echec=0
verifie() {
  if grep -qF -- "$2" "$3"; then echo "ok: $1"; else echo "FAILED: $1 (no \"$2\" in $3)"; echec=1; fi
}
absent() {
  if grep -qE -- "$2" "$3"; then echo "FAILED: $1 (\"$2\" in $3)"; echec=1; else echo "ok: $1"; fi
}
present() {
  if grep -qE -- "$2" "$3"; then echo "ok: $1"; else echo "FAILED: $1 (no \"$2\" in $3)"; echec=1; fi
}
verifie "the summary's accents on the console" "300lignesécrites" "$travail/console.txt"
verifie "the output name's accents on the console" "PARTIE4_décès-sépultures-" "$travail/console.txt"
# Not counted first, the file's records fill the bar by its bytes, a count beside it.
present "the progress bar drawn on the console" '\[#*\][0-9]+' "$travail/console.txt"
absent "the progress bar gone from the console at the end" '^\[[# ]*\]' "$travail/console.ecran"
verifie "the error list in a file as UTF-8" "Code commune de décès, ligne n° " "$travail/sortie.txt"
verifie "the error lines on the console beside the bar" "Code commune de décès, ligne n° 183 : " "$travail/partagee.ecran"
absent "every error line on a line of its own" '^\[[# ]*\]|.(Erreur date|Code commune)' "$travail/partagee.ecran"
verifie "the help's usage line on the console" "Utilisation$(printf '\u00a0'): obitrans-cli [OPTIONS] FICHIER..." \
  "$travail/aide.ecran"
verifie "the help's words whole on the console" "lignes d'import, sans fenêtre." "$travail/aide.ecran"
absent "the help within 60 columns" ".{60}" "$travail/aide.ecran"

sortie=$(ls "$travail/interrompu/"4-EXPORT_* | head -1)
lignes=$(wc -l <"$sortie")
coupees=$(LC_ALL=C grep -cav $'^NIMEGUEV3_BASE;.*\r$' "$sortie" || true)
statut=$(tr -d '\r' <"$travail/interrompu.statut")
if [ "$statut" = 130 ] && [ "$coupees" = 0 ] && [ -z "$(tail -c 1 "$sortie" | tr -d '\n')" ] && [ "$lignes" -lt 600000 ]; then
  echo "ok: Ctrl+C in a run: status 130, $lignes whole lines of 600000"
else
  echo "FAILED: Ctrl+C in a run: status \"$statut\", $lignes lines, $coupees of them not whole"
  echec=1
fi
verifie "Ctrl+C in a run: the message names the incomplete file" \
  "Conversion interrompue : le fichier « $(basename "$sortie") » est incomplet." "$travail/interrompu.journal"
exit "$echec"
