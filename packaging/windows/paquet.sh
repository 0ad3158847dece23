#!/usr/bin/env bash
# Makes the Windows installer and the portable zip from the cross build's
# install tree: bin\ (obitrans-cli.exe, and obitrans.exe once it is built),
# share\obitrans\ (the reference tables where there are some, the user guide,
# the two demonstration folders). The installer's file lists are written from
# that tree, so that the uninstaller removes exactly what was installed.
#   paquet.sh CONSTRUCTION VERSION DOSSIER MAKENSIS
set -euo pipefail
construction=$1 version=$2 dossier=$3 makensis=$4
ici=$(cd "$(dirname "$0")" && pwd)
racine="$dossier/Obitrans-$version"
rm -rf "$dossier"
mkdir -p "$dossier"
cmake --install "$construction" --prefix "$racine" --strip >/dev/null

# NSIS lines from the tree: where each file goes, then what to remove, the
# deepest folders first; what another program holds open goes at the restart.
fichiers=$(cd "$racine" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
dossiers=$(cd "$racine" && find . -mindepth 1 -type d | sed 's#^\./##' | LC_ALL=C sort -r)
windows() { printf '%s' "${1//\//\\}"; }
precedent=""
while IFS= read -r fichier; do
  sous=$(dirname "$fichier")
  if [ "$sous" != "$precedent" ]; then
    if [ "$sous" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(windows "$sous")\""; fi
    precedent=$sous
  fi
  echo "File \"$racine/$fichier\""
done <<<"$fichiers" >"$dossier/installe.nsh"
{
  while IFS= read -r fichier; do echo "Delete /REBOOTOK \"\$INSTDIR\\$(windows "$fichier")\""; done <<<"$fichiers"
  while IFS= read -r sous; do echo "RMDir /REBOOTOK \"\$INSTDIR\\$(windows "$sous")\""; done <<<"$dossiers"
} >"$dossier/desinstalle.nsh"

# The licence page: what licence.txt says of the reference tables, then the
# texts of their two licences as the Debian package's copyright file holds
# them. NSIS reads the page as UTF-8 when it starts with the byte order mark.
texte_licence() {
  awk -v titre="License: $1" '
    $0 == titre { dedans = 1; next }
    dedans && !/^ / { exit }
    dedans { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$ici/../copyright"
}
{
  printf '\xef\xbb\xbf'
  cat "$ici/licence.txt"
  printf '\n\n'
  texte_licence Etalab-2.0
  printf '\n\nLICENCE MIT DU PAQUET @etalab/decoupage-administratif\n\nCopyright 2018-2019 Etalab\n\n'
  texte_licence Expat
} >"$dossier/licence.txt"
options=()
[ -f "$racine/bin/obitrans.exe" ] && options+=(-DAVEC_FENETRE)
"$makensis" -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DICONE="$ici/../icones/obitrans.ico" \
  -DBANDEAU="$ici/bandeau.bmp" -DENTETE="$ici/entete.bmp" -DLICENCE="$dossier/licence.txt" \
  -DINSTALLE="$dossier/installe.nsh" -DDESINSTALLE="$dossier/desinstalle.nsh" \
  -DSORTIE="$dossier/obitrans-$version-installation.exe" "${options[@]}" "$ici/obitrans.nsi"

# The same tree as a zip, to unpack anywhere and run from there.
(cd "$dossier" && zip -qrX "obitrans-$version-portable.zip" "Obitrans-$version")
echo "$dossier/obitrans-$version-installation.exe"
echo "$dossier/obitrans-$version-portable.zip"
