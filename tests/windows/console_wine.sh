#!/usr/bin/env bash
# obitrans-cli.exe on a console: Wine makes one from a pseudo-terminal
# (`script`), whose code page is 437 as on a French Windows it is 850. The
# summary must show its accents, the progress bar must be drawn, and the
# error list, sent to a file meanwhile, must stay UTF-8 bytes.
#   console_wine.sh WINE64 OBITRANS-CLI.EXE SOURCES DOSSIER
set -euo pipefail
wine=$1 exe=$2 sources=$3 travail=$4
rm -rf "$travail"
mkdir -p "$travail"
cp -r "$sources/exemples" "$travail/demo"
cd "$travail/demo"
commande=$(printf '%q %q deces-demo.csv >%q' "$wine" "$exe" "$travail/sortie.txt")
script -qec "$commande" /dev/null >"$travail/console.brut"
# What the console showed, without the terminal's control sequences, spaces
# and line ends (Wine redraws only what changes, and wraps at 80 columns).
sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$travail/console.brut" | tr -d ' \r\n' >"$travail/console.txt"

echec=0
verifie() {
  if grep -qF -- "$2" "$3"; then echo "ok: $1"; else echo "FAILED: $1 (no \"$2\" in $3)"; echec=1; fi
}
verifie "the summary's accents on the console" "300lignesécrites" "$travail/console.txt"
verifie "the output name's accents on the console" "PARTIE4_décès-sépultures-" "$travail/console.txt"
verifie "the progress bar on the console" "[#########################]300/300" "$travail/console.txt"
verifie "the error list in a file as UTF-8" "Code commune de décès, ligne n° " "$travail/sortie.txt"
exit "$echec"
