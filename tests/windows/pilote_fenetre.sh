# Drives obitrans.exe under Wine on a display of its own, as a user would,
# with xdotool: sourced by the window's test and by the Windows benchmark.
# Needs $wine and $wineserver; WINEPREFIX set.

# ecran_virtuel LxH JOURNAL: an Xvfb display of our own, in DISPLAY (its
# process in xvfb), once the prefix's Wine server has stopped.
ecran_virtuel() {
  local n
  for n in $(seq 90 139); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { ecran=$n; break; }
  done
  : "${ecran:?no free display number}"
  Xvfb ":$ecran" -screen 0 "${1}x24" -nolisten tcp >"$2" 2>&1 &
  xvfb=$!
  export DISPLAY=":$ecran"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$ecran" ] && break; sleep 0.1; done
  "$wineserver" -w  # a server started by another test may know no display
}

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
  "$wine" "$1" >>"${journal_programme:-/dev/null}" 2>&1 &
  programme=$!
  accueil=$(fenetre "Obitrans V. 1.11 du 13/05/2020" 60)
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
  disparue "$saisie"
  if [ "$3" != - ]; then
    question=$(fenetre "Gros fichier !")
    touches "$question" "$([ "$3" = oui ] && echo y || echo n)"
    # A click on the window while the question still shows would be lost.
    disparue "$question"
  fi
}
