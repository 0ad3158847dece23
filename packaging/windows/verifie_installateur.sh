#!/usr/bin/env bash
# The Windows packages under Wine, made afresh, on a display of its own
# (Xvfb) where the installer's pages and the prompt are driven with xdotool:
#  - every program shipped imports only Windows' own DLLs; the tree holds the
#    guide and both demonstration folders; the zip unpacks to the tree, and
#    its obitrans-cli.exe runs;
#  - the installer, silent (/S), puts the tree into Program Files with the
#    uninstaller, the "Programs and Features" entry, and the shortcuts of the
#    Start menu and the desktop (their targets, and the Documents they start
#    in), and leaves the PATH alone; the installed obitrans-cli.exe gives its
#    version and converts a copy of the demonstration folder;
#  - "Obitrans en ligne de commande" opens a prompt under that title in the
#    Documents, where obitrans-cli, typed by its name, converts a copy of the
#    demonstration; the prompt stays open from then on;
#  - while obitrans.exe or obitrans-cli.exe runs, the silent installer and
#    uninstaller stop with status 2 and change nothing; through its pages,
#    the installer asks for Obitrans to be closed and goes on once it is (its
#    last page starts the window), and so does the uninstaller, which then
#    leaves nothing;
#  - installed with /PATH, bin at the end of the user's PATH, once, kept when
#    installed again over it without /PATH (the same files);
#  - the prompt gone into bin keeps that folder: the uninstaller removes the
#    rest, gives the PATH back as it was, and says a restart must finish
#    (status 3010); after Wine's restart, drive C: is as it was before,
#    temporary folders apart.
# With CAPTURES, a folder, the installer's pages and the prompt are saved
# there as pictures (captures.sh).
# Runs alone: it waits for the prefix's Wine server to stop, to start it on
# its display.
#   verifie_installateur.sh CONSTRUCTION VERSION PAQUETS ESSAI WINE64 WINESERVER OBJDUMP SOURCES [CAPTURES]
set -euo pipefail
construction=$1 version=$2 paquets=$3 essai=$4 wine=$5 wineserver=$6 objdump=$7 sources=$8 captures=${9:-}
: "${WINEPREFIX:?}"
cmake --build "$construction" --target paquet_windows >/dev/null
arbre="$paquets/Obitrans-$version"
installateur="$paquets/obitrans-$version-installation.exe"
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

# The display, and the driving of windows: fenetre, disparue, touches, lance
# and clic, shared with the window's test.
source "$sources/tests/windows/pilote_fenetre.sh"
lecteur=""
fin() {
  if [ -n "$lecteur" ]; then kill "$lecteur" 2>/dev/null || true; fi
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap fin EXIT
ecran_virtuel 1024x768 "$essai/xvfb.journal"

# boite TITRE PAGE: a message box captioned TITRE over window PAGE, whose
# caption TITRE may also match.
boite() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v -x "$2" | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# tape ID TEXTE: a line typed into window ID.
tape() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool type --delay 10 "$2"
  xdotool key Return
}
# suivant ID: the page's default button (Suivant, Installer, Désinstaller),
# and time for the next page to show.
suivant() {
  touches "$1" Return
  sleep 1.5
}
# bandeau ID: waits until the page shows the teal band of the first and last
# pages, that is until the work is done and the last page is up.
bandeau() {
  local couleur
  for _ in $(seq 120); do
    couleur=$(import -window "$1" -crop 1x1+20+150 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1) || true
    [ -n "$couleur" ] && [ $((16#${couleur:3:2})) -gt $((16#${couleur:1:2} + 40)) ] && return 0
    sleep 0.5
  done
  return 1
}
# capture NOM ID: with CAPTURES, a picture of what the screen shows within
# window ID (a message box over it included).
capture() {
  [ -n "$captures" ] || return 0
  local x y l h
  eval "$(xdotool getwindowgeometry --shell "$2" | sed -n 's/^X=/x=/p; s/^Y=/y=/p; s/^WIDTH=/l=/p; s/^HEIGHT=/h=/p')"
  xdotool mousemove 0 0
  sleep 0.3
  import -window root -crop "${l}x${h}+${x}+${y}" +repage "$captures/$1.png"
}

verifie "the programs need no DLL beside them" env LC_ALL=C.UTF-8 bash "$sources/tests/windows/dll_systeme.sh" "$objdump" "$arbre"/bin/*.exe
verifie "the tree holds the guide" grep -q "<title>Guide d'Obitrans</title>" "$arbre/share/obitrans/guide.html"
for exemples in exemples exemples-reels; do
  verifie "the tree holds $exemples" diff -r -x '4-EXPORT_*' "$sources/$exemples" "$arbre/share/obitrans/$exemples"
done

unzip -q "$paquets/obitrans-$version-portable.zip" -d "$essai/zip"
verifie "the zip holds the install tree" diff -r "$arbre" "$essai/zip/Obitrans-$version"
verifie "the zip's obitrans-cli.exe runs" version_de "$essai/zip/Obitrans-$version/bin/obitrans-cli.exe"

c="$WINEPREFIX/drive_c"
dossier="$c/Program Files/Obitrans"
dossier_windows='C:\Program Files\Obitrans'
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Obitrans"
bureau="$c/users/Public/Desktop/Obitrans.lnk"
cle='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Obitrans'
cli="$dossier_windows\\bin\\obitrans-cli.exe"
documents="$("$wine" winepath -u "$("$wine" cmd /c echo %USERPROFILE% | sans_cr)" | sans_cr)/Documents"
# Drive C: as a list of paths, Windows' own folder and temporary files apart.
etat() { (cd "$c" && find . -path ./windows -prune -o -path ./users/*/Temp -prune -o -print | LC_ALL=C sort); }
# A key or value as reg lists it, empty when missing. reg is asked again when
# it fails for another reason than a missing key, so that a Wine hiccup is not
# taken for a fault of the installer; a status of 1 when it never answers. Its
# messages are read in English, whatever Wine's language.
lis_registre() {
  local fois sortie
  for fois in 1 2 3; do
    if sortie=$(LC_ALL=C.UTF-8 "$wine" reg query "$@" 2>&1); then sans_cr <<<"$sortie"; return 0; fi
    case $sortie in *"Unable to find"*) return 0 ;; esac
    echo "reg query failed (try $fois): $sortie" >&2
    sleep 1
  done
  return 1
}
sans_entree() { local lue; lue=$(lis_registre "$cle") && [ -z "$lue" ]; }
valeur() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$2"; }
# The user's PATH as written in the registry, variables unexpanded.
chemin() { valeur Path "$(lis_registre 'HKCU\Environment' /v Path)"; }
# raccourci LNK: what the shortcut starts, as raccourci.py prints it.
raccourci() { python3 "$sources/packaging/windows/raccourci.py" "$1"; }
attendu() {
  printf 'cible: %s\ndossier: %%USERPROFILE%%\\Documents\narguments: %s\n' "$1" "${2:-}"
}

installe() {
  verifie "silent installation$1" "$wine" "$installateur" /S ${2:+"$2"}
  verifie "the tree and the uninstaller in Program Files" diff -r -x desinstalle.exe "$arbre" "$dossier"
  verifie "the uninstaller" test -f "$dossier/desinstalle.exe"
  if [ -f "$arbre/bin/obitrans.exe" ]; then
    verifie "the window's shortcut, started in the Documents" \
      test "$(raccourci "$menu/Obitrans.lnk")" = "$(attendu "$dossier_windows\\bin\\obitrans.exe")"
    verifie "the desktop's shortcut, the same" test "$(raccourci "$bureau")" = "$(raccourci "$menu/Obitrans.lnk")"
  fi
  verifie "the guide's shortcut" \
    test "$(raccourci "$menu/Guide d'Obitrans.lnk")" = "$(attendu "$dossier_windows\\share\\obitrans\\guide.html")"
  local lien
  lien=$(raccourci "$menu/Obitrans en ligne de commande.lnk")
  verifie "the prompt's shortcut" test "$(head -n 2 <<<"$lien")" = "$(attendu 'C:\windows\system32\cmd.exe' | head -n 2)"
  local entree
  entree=$(lis_registre "$cle") || entree=""
  verifie "the Programs and Features entry" test "$(valeur DisplayName "$entree")/$(valeur DisplayVersion "$entree")" = "Obitrans/$version"
  verifie "its uninstall command" test "$(valeur UninstallString "$entree")" = "\"$dossier_windows\\desinstalle.exe\""
  [ "$echec" = 0 ] || printf 'the entry read:\n%s\n' "$entree"
}
# The whole installation, files, shortcuts and entry, as a list to compare.
installation() { (find "$dossier" "$menu" "$bureau" -printf '%P %s\n' && lis_registre "$cle") 2>&1 | sort; }
# desinstalle_en_place [/S]: the uninstaller's status, run from a copy the
# way the installer runs it, so that the status is its own. Written to a file
# by the batch, as a program Wine starts meanwhile may keep a pipe open.
desinstalle_en_place() {
  local ici="$essai/desinstallation" ici_windows="Z:${essai//\//\\}\\desinstallation"
  rm -rf "$ici"
  mkdir -p "$ici"
  cp "$dossier/desinstalle.exe" "$ici/"
  printf '"%s" %s _?=%s\r\n@echo %%errorlevel%% >"%s"\r\n' "$ici_windows\\desinstalle.exe" "$*" \
    "$dossier_windows" "$ici_windows\\statut.txt" >"$ici/lance.bat"
  timeout 120 "$wine" cmd /c "$ici_windows\\lance.bat" >/dev/null 2>&1 || true
  sans_cr <"$ici/statut.txt" | tr -d ' '
}

# The user's PATH already holds entries of their own, which must stay as they are.
"$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Outils;%USERPROFILE%\bin' /f >/dev/null
chemin_avant=$(chemin)
avant=$(etat)
installe ""
verifie "the PATH left alone" test "$(chemin)" = "$chemin_avant"
verifie "the installed obitrans-cli.exe runs" version_de "$cli"
cp -r "$dossier/share/obitrans/exemples" "$essai/demo"
statut=0
"$wine" "$cli" "Z:${essai//\//\\}\\demo\\deces-demo.csv" >"$essai/erreurs.txt" 2>"$essai/journal.txt" || statut=$?
verifie "the installed program converts the demonstration (status $statut)" test "$statut" = 0
verifie "one import line a record" test "$(cat "$essai"/demo/4-EXPORT_* | wc -l)" = 300

# The prompt of the Start menu, open from now on until the restart.
"$wine" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Obitrans\\Obitrans en ligne de commande.lnk"
invite=$(fenetre "Obitrans en ligne de commande" 30) && ok_invite=1 || ok_invite=""
verifie "the prompt, under its title" test -n "$ok_invite"
if [ -n "$ok_invite" ]; then
  sleep 1
  capture invite "$invite"
  cp -r "$dossier/share/obitrans/exemples" "$documents/demo-invite"
  tape "$invite" 'cd demo-invite'
  tape "$invite" 'obitrans-cli deces-demo.csv > resultat.txt 2>&1'
  for _ in $(seq 300); do grep -q -- '->' "$documents/demo-invite/resultat.txt" 2>/dev/null && break; sleep 0.1; done
  verifie "in the Documents, obitrans-cli by its name converts the demonstration" \
    test "$(cat "$documents"/demo-invite/4-EXPORT_* 2>/dev/null | wc -l)" = 300
  tape "$invite" 'cd ..'
  sleep 0.5
  rm -r "$documents/demo-invite"
fi

# While a program runs, the silent installer and uninstaller change nothing.
avec_programme() {
  local installee
  installee=$(installation)
  statut=0
  "$wine" "$installateur" /S || statut=$?
  verifie "$1: the silent installer stops (status $statut)" test "$statut" = 2
  verifie "$1: the silent uninstaller stops" test "$(desinstalle_en_place /S)" = 2
  verifie "$1: the installation as it was" test "$(installation)" = "$installee"
}
lance "$dossier_windows\\bin\\obitrans.exe"
avec_programme "obitrans.exe open"
# Quitte, as a user would, the window brought to the front first.
quitte() {
  xdotool windowraise "$accueil"
  sleep 0.3
  clic 403 149
  disparue "$accueil"
}
verifie "Quitte closes the window" quitte
wait "$programme"

# obitrans-cli at work: its error list, longer than a pipe holds, waits to be
# read by a reader that never reads, until that reader goes.
mkdir -p "$essai/gros"
cp "$sources"/exemples/dico_*.csv "$essai/gros/"
{
  head -n 1 "$sources/exemples/deces-demo.csv"
  for _ in $(seq 200); do tail -n +2 "$sources/exemples/deces-demo.csv"; done
} >"$essai/gros/deces.csv"
mkfifo "$essai/tube"
sleep 600 <"$essai/tube" &
lecteur=$!
"$wine" "$cli" "Z:${essai//\//\\}\\gros\\deces.csv" >"$essai/tube" 2>/dev/null &
cli_au_travail=$!
for _ in $(seq 300); do compgen -G "$essai/gros/4-EXPORT_*" >/dev/null && break; sleep 0.1; done
avec_programme "obitrans-cli.exe at work"

# Through the pages, over the installation, obitrans-cli still at work.
"$wine" "$installateur" &
installation_en_cours=$!
page=$(fenetre "Installation d'Obitrans ?" 30)
for nom in bienvenue licence options dossier; do
  capture "installation-$nom" "$page"
  suivant "$page"
done
boite=$(boite "Installation d'Obitrans" "$page") && ok_boite=1 || ok_boite=""
verifie "the installer asks for Obitrans to be closed" test -n "$ok_boite"
[ -n "$ok_boite" ] && capture installation-obitrans-ouvert "$page"
kill "$lecteur"
wait "$cli_au_travail" || true
[ -n "$ok_boite" ] && touches "$boite" Return  # Réessayer
verifie "the installation goes on to its last page" bandeau "$page"
capture installation-fin "$page"
touches "$page" Return
wait "$installation_en_cours"
verifie "installed through the pages" diff -r -x desinstalle.exe "$arbre" "$dossier"
accueil=$(fenetre "Obitrans V. 1.11 du 13/05/2020" 60) && ok_fenetre=1 || ok_fenetre=""
verifie "the last page starts the window" test -n "$ok_fenetre"

# Through the pages, the window open.
"$wine" "$dossier_windows\\desinstalle.exe"
page=$(fenetre "Désinstallation d'Obitrans ?" 30)
capture desinstallation "$page"
suivant "$page"
boite=$(boite "Désinstallation d'Obitrans" "$page") && ok_boite=1 || ok_boite=""
verifie "the uninstaller asks for Obitrans to be closed" test -n "$ok_boite"
[ -n "$ok_fenetre" ] && verifie "Quitte closes the window" quitte
[ -n "$ok_boite" ] && touches "$boite" Return
verifie "the uninstallation goes on to its last page" bandeau "$page"
capture desinstallation-fin "$page"
touches "$page" Return
disparue "$page"
verifie "no installation folder left" test ! -e "$dossier"
verifie "no Start-menu folder left" test ! -e "$menu"
verifie "no desktop shortcut left" test ! -e "$bureau"
verifie "no Programs and Features entry left" sans_entree
verifie "the PATH as it was" test "$(chemin)" = "$chemin_avant"

# The PATH option; installed again over it, the same files.
installe ", with /PATH" /PATH
verifie "bin at the end of the PATH" test "$(chemin)" = "$chemin_avant;$dossier_windows\\bin"
installe ", over the installed version, without /PATH"
verifie "bin kept in the PATH, once" test "$(chemin)" = "$chemin_avant;$dossier_windows\\bin"

# The prompt in bin: the rest goes, bin at the restart.
if [ -n "$ok_invite" ]; then
  tape "$invite" "cd /d \"$dossier_windows\\bin\""
  sleep 0.5
  desinstalle_en_place >"$essai/statut" &
  desinstallation=$!
  page=$(fenetre "Désinstallation d'Obitrans ?" 30)
  suivant "$page"
  verifie "the uninstallation goes on to its last page" bandeau "$page"
  capture desinstallation-redemarrage "$page"
  touches "$page" Return  # "Je souhaite redémarrer moi-même plus tard"
  wait "$desinstallation"
  verifie "a restart must finish the uninstallation (status $(cat "$essai/statut"))" test "$(cat "$essai/statut")" = 3010
  verifie "only bin and its parent left" diff <(echo "$avant") <(etat | grep -v -x -e './Program Files/Obitrans' -e './Program Files/Obitrans/bin')
  verifie "no Programs and Features entry left" sans_entree
  verifie "the PATH as it was" test "$(chemin)" = "$chemin_avant"
  tape "$invite" exit
  disparue "$invite"
  "$wine" wineboot -r
fi
"$wineserver" -w
verifie "drive C: as before" diff <(echo "$avant") <(etat)
"$wine" reg delete 'HKCU\Environment' /v Path /f >/dev/null
exit "$echec"
