#!/usr/bin/env bash
# The Windows packages under Wine, made afresh:
#  - every program shipped imports only Windows' own DLLs;
#  - the zip unpacks to the install tree, and its obitrans-cli.exe runs;
#  - the installer, silent (/S), puts the tree into Program Files with the
#    uninstaller, the Start-menu shortcuts and the "Programs and Features"
#    entry; the installed obitrans-cli.exe gives its version and converts a
#    copy of the installed demonstration folder; installing again over it
#    leaves the same files;
#  - the uninstaller, silent, removes files, shortcuts and entry: drive C:
#    is then as it was before, temporary folders apart.
# Runs alone (wineserver -w waits for every Wine program of the prefix).
#   verifie_installateur.sh CONSTRUCTION VERSION PAQUETS ESSAI WINE64 WINESERVER OBJDUMP SOURCES
set -euo pipefail
construction=$1 version=$2 paquets=$3 essai=$4 wine=$5 wineserver=$6 objdump=$7 sources=$8
: "${WINEPREFIX:?}"
cmake --build "$construction" --target paquet_windows >/dev/null
arbre="$paquets/Obitrans-$version"
rm -rf "$essai"
mkdir -p "$essai"

echec=0
verifie() {
  local quoi=$1
  shift
  if "$@"; then echo "ok: $quoi"; else echo "FAILED: $quoi"; echec=1; fi
}
sans_cr() { tr -d '\r'; }
version_de() { [ "$("$wine" "$1" --version | sans_cr)" = "obitrans-cli $version" ]; }

verifie "the programs need no DLL beside them" bash "$sources/tests/windows/dll_systeme.sh" "$objdump" "$arbre"/bin/*.exe

unzip -q "$paquets/obitrans-$version-portable.zip" -d "$essai/zip"
verifie "the zip holds the install tree" diff -r "$arbre" "$essai/zip/Obitrans-$version"
verifie "the zip's obitrans-cli.exe runs" version_de "$essai/zip/Obitrans-$version/bin/obitrans-cli.exe"

c="$WINEPREFIX/drive_c"
dossier="$c/Program Files/Obitrans"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Obitrans"
cle='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Obitrans'
cli='C:\Program Files\Obitrans\bin\obitrans-cli.exe'
# Drive C: as a list of paths, Windows' own folder and temporary files apart.
etat() { (cd "$c" && find . -path ./windows -prune -o -path ./users/*/Temp -prune -o -print | LC_ALL=C sort); }
# The uninstall entry as reg lists it, empty when the key is missing. reg is
# asked again when it fails for another reason than a missing key, so that a
# Wine hiccup is not taken for a fault of the installer; a status of 1 when
# it never answers.
lis_entree() {
  local fois sortie
  for fois in 1 2 3; do
    if sortie=$("$wine" reg query "$cle" 2>&1); then sans_cr <<<"$sortie"; return 0; fi
    case $sortie in *"Unable to find"*) return 0 ;; esac
    echo "reg query failed (try $fois): $sortie" >&2
    sleep 1
  done
  return 1
}
sans_entree() { local lue; lue=$(lis_entree) && [ -z "$lue" ]; }
valeur() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entree_lue"; }
installe() {
  verifie "silent installation$1" "$wine" "$paquets/obitrans-$version-installation.exe" /S
  verifie "the tree and the uninstaller in Program Files" diff -r -x desinstalle.exe "$arbre" "$dossier"
  verifie "the uninstaller" test -f "$dossier/desinstalle.exe"
  verifie "the command-line shortcut" test -f "$menu/Obitrans en ligne de commande.lnk"
  if [ -f "$arbre/bin/obitrans.exe" ]; then verifie "the window's shortcut" test -f "$menu/Obitrans.lnk"; fi
  entree_lue=$(lis_entree) || entree_lue=""
  verifie "the Programs and Features entry" test "$(valeur DisplayName)/$(valeur DisplayVersion)" = "Obitrans/$version"
  verifie "its uninstall command" test "$(valeur UninstallString)" = '"C:\Program Files\Obitrans\desinstalle.exe"'
  [ "$echec" = 0 ] || printf 'the entry read:\n%s\n' "$entree_lue"
}

avant=$(etat)
installe ""
verifie "the installed obitrans-cli.exe runs" version_de "$cli"
cp -r "$dossier/share/obitrans/exemples" "$essai/demo"
statut=0
"$wine" "$cli" "Z:${essai//\//\\}\\demo\\deces-demo.csv" >"$essai/erreurs.txt" 2>"$essai/journal.txt" || statut=$?
verifie "the installed program converts the demonstration (status $statut)" test "$statut" = 0
verifie "one import line a record" test "$(cat "$essai"/demo/4-EXPORT_* | wc -l)" = 300
installe ", over the installed version"

verifie "silent uninstallation" "$wine" "$dossier/desinstalle.exe" /S
"$wineserver" -w  # the uninstaller works from a copy of itself that it starts
verifie "no installation folder left" test ! -e "$dossier"
verifie "no Start-menu folder left" test ! -e "$menu"
verifie "no Programs and Features entry left" sans_entree
verifie "drive C: as before" diff <(echo "$avant") <(etat)
exit "$echec"
