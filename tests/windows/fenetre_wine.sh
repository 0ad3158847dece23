#!/usr/bin/env bash
# obitrans.exe under Wine on a display of its own (Xvfb), driven with
# xdotool as a user would: at 144 and 120 dpi, the caption, the client size
# scaled and the whole window on the screen; at 96 dpi, the caption and the
# client size; Ouvre, the file typed into the file dialog, the department,
# the monthly question, Traite; the output files must be the bytes the Linux
# obitrans-cli writes with the same answers, the outcome box the one the
# error count calls for, and the error box must hold the command line's
# error list, selected and copied with the keyboard. Then Quitte ends the
# program with status 0. Then Quitte clicked while a run fills the box with
# 100,000 error lines ends the program once the outcome is shown. Last, the
# session ends (fin_session.exe sends what logging off does): while the
# program waits, and in the middle of a run.
# Saves a picture of the window after the run as fenetre.png.
#   fenetre_wine.sh WINE64 WINESERVER OBITRANS.EXE OBITRANS-CLI SOURCES DOSSIER FIN_SESSION.EXE
set -euo pipefail
wine=$1 wineserver=$2 exe=$3 linux=$4 sources=$5 travail=$6 fin_session=$7
: "${WINEPREFIX:?}"
rm -rf "$travail"
mkdir -p "$travail"

echec=0
echoue() {
  echo "FAILED: $*"
  echec=1
}
ok() { echo "ok: $*"; }

# shellcheck source=pilote_fenetre.sh
source "$(dirname "$0")/pilote_fenetre.sh"
ecran_virtuel 1024x768 "$travail/xvfb.journal"
journal_programme="$travail/obitrans.journal"
programme=""
# Each step of the way out may fail: none may stop the others.
fin() {
  if [ -n "$programme" ]; then kill "$programme" 2>/dev/null || true; fi
  ppp 96 || true  # the prefix is shared with the other tests
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap fin EXIT

# quitte [DPI [WHAT]]: Quitte at that DPI (96), then the program must end with status 0.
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

# fin_programme STATUT WHAT: the program must end by itself with STATUT.
fin_programme() {
  local statut=0
  for _ in $(seq 100); do kill -0 "$programme" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$programme" 2>/dev/null; then
    echoue "$2: the program did not end"
    kill "$programme"
  else
    wait "$programme" || statut=$?
    [ "$statut" = "$1" ] && ok "$2: status $1" || echoue "$2: status $statut, not $1"
  fi
  programme=""
}

# The session ends while the program waits: it says yes and ends, as SIGTERM.
lance "$exe"
reponse=$("$wine" "$fin_session" 2>/dev/null | tr -d '\r') || true
[ "$reponse" = oui ] && ok "end of session while waiting: yes" || echoue "end of session while waiting: \"$reponse\""
fin_programme 143 "end of session while waiting"

# The session ends in the middle of a run of 600,000 records: the run stops
# before its next record, the program ends with 143 and names the file it
# left incomplete, which holds whole import lines only, fewer than the
# records. It was closed when WM_ENDSESSION returned, after which Windows may
# end the process at any moment: the program handles no message once it
# ends, so the end, though it waits behind the question, is handled once
# the run has stopped. The program is held still (SIGSTOP) from its first
# written bytes until the question waits in its queue: the run of 600,000
# records takes about a tenth of a second, less than fin_session.exe, itself
# a Wine program, takes to start.
mkdir -p "$travail/session"
cp "$sources"/exemples/dico_*.csv "$travail/session/"
awk 'NR == 1 { print } NR == 2 { for (n = 0; n < 600000; n++) print; exit }' "$sources/exemples/deces-demo.csv" \
  >"$travail/session/deces-session.csv"
lance "$exe"
ouvre "$(chemin_windows "$travail/session/deces-session.csv")" "" non
python3 "$(dirname "$0")/arrete_au_premier_ecrit.py" "$travail/session/4-EXPORT_*" "$programme" \
  >"$travail/gardien" &
gardien=$!
for _ in $(seq 100); do grep -q prêt "$travail/gardien" 2>/dev/null && break; sleep 0.05; done
clic 241 149
wait "$gardien" || echoue "end of session during a run: the run wrote nothing within a minute"
"$wine" "$fin_session" "$(chemin_windows "$travail/session")" >"$travail/reponse-session" \
  2>"$travail/question-session" &
session=$!
for _ in $(seq 600); do
  grep -q question "$travail/question-session" 2>/dev/null && break
  sleep 0.1
done
kill -CONT "$programme"
statut_session=0
wait "$session" || statut_session=$?
{ read -r reponse && read -r taille_fin; } < <(tr -d '\r' <"$travail/reponse-session") || true
[ "$statut_session" = 0 ] && [ "$reponse" = oui ] &&
  ok "end of session during a run: yes" ||
  echoue "end of session during a run: fin_session status $statut_session, answer \"$(cat "$travail/reponse-session")\""
fin_programme 143 "end of session during a run"
sortie_session=$(ls "$travail/session/"4-EXPORT_* 2>/dev/null | head -1)
lignes=$(wc -l <"$sortie_session")
coupees=$(LC_ALL=C grep -cav $'^NIMEGUEV3_BASE;.*\r$' "$sortie_session" || true)
if [ "$coupees" = 0 ] && [ -z "$(tail -c 1 "$sortie_session" | tr -d '\n')" ] &&
  [ "$lignes" -gt 0 ] && [ "$lignes" -lt 600000 ]; then
  ok "end of session during a run: $lignes whole lines of 600000"
else
  echoue "end of session during a run: $lignes lines, $coupees of them not whole"
fi
[ "${taille_fin:-}" = "$(stat -c %s "$sortie_session")" ] && ok "end of session: the output closed before WM_ENDSESSION" ||
  echoue "end of session: ${taille_fin:-no} bytes when WM_ENDSESSION returned, $(stat -c %s "$sortie_session") at the end"
grep -q "Conversion interrompue : le fichier « $(basename "$sortie_session") » est incomplet." "$journal_programme" &&
  ok "end of session: standard error names the incomplete file" ||
  echoue "end of session: standard error does not name the incomplete file: $(tail -c 300 "$journal_programme")"
exit "$echec"
