#!/usr/bin/env bash
# obitrans.exe under Wine on a display of its own (Xvfb), driven with
# xdotool as a user would: at 144 and 120 dpi, the caption, the client size
# scaled and the whole window on the screen; at 96 dpi, the caption and the
# client size; Ouvre, the file typed into the file dialog, the department,
# the monthly question, Traite; the output files must be the bytes the Linux
# obitrans-cli writes with the same answers, the outcome box the one the
# error count calls for, and the error box must hold the command line's
# error list, selected and copied with the keyboard. Then Quitte ends the
# program with status 0. Last, Quitte clicked while a run fills the box with
# 100,000 error lines ends the program once the outcome is shown.
# Saves a picture of the window after the run as fenetre.png.
#   fenetre_wine.sh WINE64 WINESERVER OBITRANS.EXE OBITRANS-CLI SOURCES DOSSIER
set -euo pipefail
wine=$1 wineserver=$2 exe=$3 linux=$4 sources=$5 travail=$6
: "${WINEPREFIX:?}"
rm -rf "$travail"
mkdir -p "$travail"

echec=0
echoue() {
  echo "FAILED: $*"
  echec=1
}
ok() { echo "ok: $*"; }

# A display of our own, and nothing of the prefix left on another one.
for n in $(seq 90 139); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { ecran=$n; break; }
done
: "${ecran:?no free display number}"
Xvfb ":$ecran" -screen 0 1024x768x24 -nolisten tcp >"$travail/xvfb.journal" 2>&1 &
xvfb=$!
programme=""
fin() {
  [ -n "$programme" ] && kill "$programme" 2>/dev/null
  ppp 96 || true  # the prefix is shared with the other tests
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
}
trap fin EXIT
export DISPLAY=":$ecran"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$ecran" ] && break; sleep 0.1; done
"$wineserver" -w  # a server started by another test may know no display

# fenetre TITRE [SECONDES]: the id of the visible window captioned TITRE,
# once it shows; fails after SECONDES (20).
fenetre() {
  local titre=$1 limite=$((${2:-20} * 10)) id
  for ((i = 0; i < limite; i++)); do
    id=$(xdotool search --onlyvisible --name "^$titre\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window \"$titre\" after $((limite / 10)) s" >&2
  return 1
}
# disparue ID: waits until the window is gone or hidden.
disparue() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# touches ID KEY...: keys to window ID, once it has the keyboard focus.
touches() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  xdotool key --delay 50 "$@"
}
# clic X Y: a click at X Y in the main window's client area.
clic() { xdotool mousemove --window "$accueil" "$1" "$2" click 1; }
# ppp DPI: the text size Wine gives the next programs, in dots per inch.
ppp() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$wineserver" -w
}
# lance EXE: starts the window program and waits for its window (accueil).
lance() {
  "$wine" "$1" >>"$travail/obitrans.journal" 2>&1 &
  programme=$!
  accueil=$(fenetre "Obitrans V. 1.11 du 13/05/2020" 60)
}
# quitte: Quitte at DPI $1 (96 by default), then the program must end with status 0.
quitte() {
  local ppp=${1:-96} statut=0
  clic $((403 * ppp / 96)) $((149 * ppp / 96))
  for _ in $(seq 100); do kill -0 "$programme" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$programme" 2>/dev/null; then
    echoue "Quitte did not end the program${2:+ ($2)}"
    kill "$programme"
  else
    wait "$programme" || statut=$?
    [ "$statut" = 0 ] && ok "Quitte: status 0${2:+ ($2)}" || echoue "Quitte: status $statut${2:+ ($2)}"
  fi
  programme=""
}
chemin_windows() { printf 'Z:%s' "${1//\//\\}"; }

# ouvre NOM DEPARTEMENT MENSUEL(oui|non|-): the open step through its dialogs.
ouvre() {
  local choix="" saisie question
  # A click made while Wine still starts its desktop can be lost: again.
  for _ in 1 2 3; do
    clic 81 149
    choix=$(fenetre Open 8) && break
  done
  [ -n "$choix" ]
  xdotool windowfocus --sync "$choix" 2>/dev/null || true
  xdotool type --delay 10 "$1"
  touches "$choix" Return
  saisie=$(fenetre "CHOIX DU DÉPARTEMENT")
  if [ -n "$2" ]; then
    xdotool windowfocus --sync "$saisie" 2>/dev/null || true
    xdotool type --delay 10 "$2"
    touches "$saisie" Return
  else
    touches "$saisie" Escape
  fi
  if [ "$3" != - ]; then
    question=$(fenetre "Gros fichier !")
    touches "$question" "$([ "$3" = oui ] && echo y || echo n)"
  fi
  disparue "$saisie"
}

# traite TITRE: Traite, then the outcome box captioned TITRE, closed.
traite() {
  local issue
  clic 241 149
  issue=$(fenetre "$1" 120) || { echoue "no outcome box \"$1\""; return; }
  ok "outcome \"$1\""
  touches "$issue" Return
  disparue "$issue"
}

# The demonstration folder twice; a small file (no monthly question) in an
# accented folder, where a copy of the program lies: the file dialog first
# opens there, and takes the name alone (xdotool cannot type accents to Wine).
cp -r "$sources/exemples" "$travail/linux"
cp -r "$sources/exemples" "$travail/windows"
for cote in linux-petit windows-petit; do
  mkdir -p "$travail/$cote/Généalogie"
  cp "$sources"/exemples/dico_*.csv "$travail/$cote/Généalogie/"
  head -n 41 "$sources/exemples/deces-demo.csv" >"$travail/$cote/Généalogie/deces-2019.csv"
done
"$linux" --departement 25 --mensuel "$travail/linux/deces-demo.csv" >"$travail/erreurs-linux.txt" 2>/dev/null || true
"$linux" "$travail/linux-petit/Généalogie/deces-2019.csv" >"$travail/erreurs-petit.txt" 2>/dev/null || true
cp "$exe" "$travail/windows-petit/Généalogie/obitrans.exe"

# Larger text sizes: the window scaled with them, and wholly on the screen
# although its designed place, scaled, would put it partly off.
ecran_l=$(xwininfo -root | awk '/Width:/ { print $2 }')
ecran_h=$(xwininfo -root | awk '/Height:/ { print $2 }')
for p in 144 120; do
  ppp "$p"
  lance "$exe"
  ok "caption at $p dpi"
  read -r x y l h < <(xwininfo -id "$accueil" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /Width:/ { l = $2 } /Height:/ { h = $2 } END { print x, y, l, h }')
  attendue="$((484 * p / 96))x$((196 * p / 96))"
  [ "${l}x$h" = "$attendue" ] && ok "client size $attendue at $p dpi" ||
    echoue "client size ${l}x$h at $p dpi, not $attendue"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + l)) -le "$ecran_l" ] && [ $((y + h)) -le "$ecran_h" ] &&
    ok "on the ${ecran_l}x$ecran_h screen at $p dpi" ||
    echoue "at $p dpi the window (${l}x$h at $x,$y) goes off the ${ecran_l}x$ecran_h screen"
  quitte "$p" "$p dpi"
done
ppp 96

lance "$travail/windows-petit/Généalogie/obitrans.exe"
ok "caption"
taille=$(xwininfo -id "$accueil" | awk '/Width:/ { l = $2 } /Height:/ { h = $2 } END { print l "x" h }')
[ "$taille" = 484x196 ] && ok "client size 484x196" || echoue "client size $taille, not 484x196"

petit=$([ -s "$travail/erreurs-petit.txt" ] && echo "Erreurs !" || echo "Bravo !")
ouvre deces-2019.csv "" -
traite "$petit"
rm "$travail/windows-petit/Généalogie/obitrans.exe"
diff -r "$travail/linux-petit" "$travail/windows-petit" >"$travail/ecarts-petit" &&
  ok "accented folder: the same output files" ||
  echoue "accented folder: output files differ: $(head -c 600 "$travail/ecarts-petit")"

# The demonstration by department 25 and by month: 300 records, errors.
ouvre "$(chemin_windows "$travail/windows/deces-demo.csv")" 25 oui
traite "Erreurs !"
diff -r "$travail/linux" "$travail/windows" >"$travail/ecarts" && ok "demonstration: the same output files" ||
  echoue "demonstration: output files differ: $(head -c 600 "$travail/ecarts")"

# The picture, as a user sees the window after that run.
xdotool mousemove 0 0
sleep 0.5
import -window "$accueil" "$travail/fenetre.png"

# The error box: selected and copied with the keyboard, read from X's clipboard.
clic 20 6
touches "$accueil" ctrl+a ctrl+c
sleep 0.5
xclip -o -selection clipboard 2>/dev/null | tr -d '\r' >"$travail/erreurs-fenetre.txt" || true
printf '\n' >>"$travail/erreurs-fenetre.txt"
if cmp -s "$travail/erreurs-fenetre.txt" "$travail/erreurs-linux.txt"; then
  ok "error box: the command line's $(wc -l <"$travail/erreurs-linux.txt") error lines"
else
  echoue "error box differs from the command line's list: $(diff "$travail/erreurs-linux.txt" \
    "$travail/erreurs-fenetre.txt" | head -c 600)"
fi

quitte

# Quitte late in a long run, while 100,000 error lines fill the box (40,000
# empty records, three lines each): the outcome comes, then the program ends.
mkdir -p "$travail/vides"
cp "$sources"/exemples/dico_*.csv "$travail/vides/"
{ head -n 1 "$sources/exemples/deces-demo.csv"; head -c 40000 /dev/zero | tr '\0' '\n'; } >"$travail/vides/deces-vides.csv"
lance "$exe"
ouvre "$(chemin_windows "$travail/vides/deces-vides.csv")" "" non
clic 241 149
sleep 1
xdotool search --onlyvisible --name "^Erreurs !\$" >/dev/null 2>&1 &&
  echoue "the outcome came within a second: Quitte was not clicked during the run"
clic 403 149
issue=$(fenetre "Erreurs !" 120) && touches "$issue" Return
statut=0
for _ in $(seq 100); do kill -0 "$programme" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$programme" 2>/dev/null; then
  echoue "Quitte clicked during the run did not end the program after its outcome"
else
  wait "$programme" || statut=$?
  [ "$statut" = 0 ] && ok "Quitte during a run: the outcome, then status 0" ||
    echoue "Quitte during a run: status $statut"
fi
programme=""
exit "$echec"
