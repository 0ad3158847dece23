#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a scratch root and
# checks what a user would get: computed Depends, the programs, their manual
# pages and documentation, the desktop files, the reference tables, and
# obitrans-cli starting from the unpacked tree and converting with those
# tables; then lintian on the package, which must find no error and no
# warning.
# Usage: verifie_paquet.sh BUILD_DIR SCRATCH_DIR VERSION WITH_WINDOW(0|1)
set -euo pipefail
build=$1 essai=$2 version=$3 fenetre=$4

echec() { echo "ÉCHEC : $*" >&2; exit 1; }

rm -rf "$essai"
mkdir -p "$essai"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$essai" >"$essai/cpack.log" 2>&1 ||
  { cat "$essai/cpack.log" >&2; echec "cpack"; }
paquets=("$essai"/*.deb)
[ ${#paquets[@]} -eq 1 ] && [ -f "${paquets[0]}" ] || echec "un seul paquet attendu dans $essai"
paquet=${paquets[0]}

depends=$(dpkg-deb -f "$paquet" Depends)
echo "Depends: $depends"
[[ $depends == *libc6* ]] || echec "Depends non calculées"
if [ "$fenetre" = 1 ]; then
  [[ $depends == *libqt6widgets6* ]] || echec "Depends sans Qt Widgets"
fi

racine="$essai/racine"
dpkg-deb -x "$paquet" "$racine"
attendus=(
  usr/bin/obitrans-cli
  usr/share/man/man1/obitrans-cli.1.gz
  usr/share/doc/obitrans/copyright
  usr/share/doc/obitrans/changelog.gz
  usr/share/doc/obitrans/README.md.gz
  usr/share/applications/obitrans.desktop
  usr/share/metainfo/fr.obitrans.obitrans.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/obitrans.png
  usr/share/icons/hicolor/256x256/apps/obitrans.png
  usr/share/obitrans/tables/dico_communes.csv
  usr/share/obitrans/tables/dico_corse.csv
  usr/share/obitrans/tables/dico_seine.csv
  usr/share/obitrans/tables/dico_yvelines.csv
  usr/share/obitrans/tables/README.md
)
[ "$fenetre" = 1 ] && attendus+=(usr/bin/obitrans usr/share/man/man1/obitrans.1.gz)
for f in "${attendus[@]}"; do
  [ -f "$racine/$f" ] || echec "$f absent du paquet"
done

# A new version needs its changelog entry.
entree=$(zcat "$racine/usr/share/doc/obitrans/changelog.gz" | head -n 1)
[[ $entree == "obitrans ($version) "* ]] || echec "changelog : « $entree », version attendue $version"

sortie=$("$racine/usr/bin/obitrans-cli" --version)
echo "$sortie"
[[ $sortie == *"$version"* ]] || echec "version attendue $version"

# A deaths file with no tables beside it: the packaged tables resolve it.
conversion="$essai/conversion"
mkdir -p "$conversion"
printf '%s\r\n' '"nomprenom";"sexe";"datenaiss";"lieunaiss";"commnaiss";"paysnaiss";"datedeces";"lieudeces";"actedeces"' \
  '"MARTIN*JEANNE/";"2";"19300101";"20004";"AJACCIO";"";"20190105";"75101";"1"' >"$conversion/deces.csv"
resume=$("$racine/usr/bin/obitrans-cli" "$conversion/deces.csv" 2>&1 >/dev/null) || echec "conversion : $resume"
echo "$resume"
[[ $resume == *"tables : $racine/usr/share/obitrans/tables/ (livrées avec le programme)"* ]] ||
  echec "tables du paquet non utilisées"
LC_ALL=C grep -q 'Paris 1er Arrondissement;75;Paris;.*;Ajaccio (2A);' "$conversion"/4-EXPORT* || echec "lieux non résolus"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$racine/usr/share/applications/obitrans.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$racine"
fi

# Debian's own checks. An override (packaging/lintian-overrides, installed
# with the package) says beside it why the tag is wrong here. As root, as in
# CI, lintian wants to be told it may run.
command -v lintian >/dev/null || echec "lintian absent (scripts/dependances.sh l'installe)"
lintian --allow-root --fail-on error,warning --display-info "$paquet" || echec "lintian"
