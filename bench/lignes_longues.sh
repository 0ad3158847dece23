#!/usr/bin/env bash
# Files whose lines never end, timed and weighed: no line longer than 1 MiB is
# ever held, reading is linear in the file's size, and a signal acts within
# 0.2 s during the longest reads. For each case obitrans-cli runs once under
# GNU time (status, wall-clock time, peak resident memory, what it says),
# then once more interrupted by SIGINT in the middle of the long read, which
# gives the time from the signal to the program's end.
#
#   bench/lignes_longues.sh [DOSSIER]   files go to DOSSIER
#                                       (default ${TMPDIR:-/tmp}/obitrans-lignes)
#   OBITRANS_CLI_AVANT=path bench/lignes_longues.sh
#                                       also runs an earlier obitrans-cli on
#                                       each case (slow: the table case took
#                                       97 s before lines were bounded)
#
# The cases: a 1 GB file without a line feed (not a deaths file: refused
# after its first MiB); a year whose communes table holds an 800 MB line
# (left out, one warning line); a year followed by 300 MB of NUL bytes, what
# a crash leaves (one record too long, one error line); and 40 records of
# nearly 1 MiB each, every one held and converted with three error lines of
# its size, the most memory a file can ask for. The NUL bytes are holes of
# sparse files: they take no disk. Targets: peak memory under 64 MB in every
# case, the signal acted on within 0.2 s. Needs cmake, python3 and GNU time.
set -euo pipefail
export LC_ALL=C

racine=$(cd "$(dirname "$0")/.." && pwd)
travail=${1:-${TMPDIR:-/tmp}/obitrans-lignes}
construction="$racine/build-mesures"
avant=${OBITRANS_CLI_AVANT:-}

echo "Building obitrans-cli (Release) in $construction" >&2
cmake -S "$racine" -B "$construction" -DCMAKE_BUILD_TYPE=Release \
  -DOBITRANS_FENETRE=OFF -DOBITRANS_TESTS=OFF >/dev/null
cmake --build "$construction" --target obitrans-cli >/dev/null
cli="$construction/cli/obitrans-cli"

# The year and its tables, made once and copied into each case's folder.
annee="$travail/annee"
if [ ! -f "$annee/deces-2019.csv" ]; then
  echo "Generating a year in $annee" >&2
  python3 "$racine/bench/genere_deces.py" --graine 1 "$annee" >/dev/null
fi
dossier_cas() {
  rm -rf "${travail:?}/$1"
  mkdir -p "$travail/$1"
  cp "$annee"/dico_*.csv "$travail/$1/"
  echo "$travail/$1"
}

echo "Making the cases in $travail" >&2
d=$(dossier_cas sans-fin-de-ligne)
truncate -s 1G "$d/deces.csv"

d=$(dossier_cas table-ligne-800mo)
cp "$annee/deces-2019.csv" "$d/"
truncate -s +800M "$d/dico_communes.csv"
printf '\n' >>"$d/dico_communes.csv"

d=$(dossier_cas annee-nul-300mo)
cp "$annee/deces-2019.csv" "$d/"
truncate -s +300M "$d/deces-2019.csv"

d=$(dossier_cas actes-de-1mio)
python3 - "$d/deces.csv" <<'EOF'
import sys
nom = "DUPONT*" + ("JEAN-PIERRE " * 90000)[:1048000] + "/"
with open(sys.argv[1], "w", newline="") as f:
    f.write('"nomprenom";"sexe";"datenaiss";"lieunaiss";"commnaiss";"paysnaiss";"datedeces";"lieudeces";"actedeces"\r\n')
    for n in range(1, 41):
        f.write(f'"{nom}";"1";"1";"25056";"BESANCON";"";"2";"99999";"{n}"\r\n')
EOF

# The deaths file of each case, and when to send the signal (seconds after
# the start): during the long read.
declare -A entree=([sans-fin-de-ligne]=deces.csv [table-ligne-800mo]=deces-2019.csv
  [annee-nul-300mo]=deces-2019.csv [actes-de-1mio]=deces.csv)
declare -A attente=([sans-fin-de-ligne]=0.002 [table-ligne-800mo]=0.05 [annee-nul-300mo]=0.12
  [actes-de-1mio]=0.1)

# One run under GNU time: status, seconds, peak MB, and the last line said.
mesure() {
  local programme=$1 cas=$2 dossier="$travail/$2" statut=0
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  /usr/bin/time -v -o "$dossier/time.txt" "$programme" "$dossier/${entree[$cas]}" \
    >"$dossier/erreurs.txt" 2>"$dossier/journal.txt" || statut=$?
  local secondes ko
  secondes=$(awk -F': ' '/Elapsed/ { n = split($2, t, ":"); print (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }' "$dossier/time.txt")
  ko=$(awk '/Maximum resident set size/ { print $NF }' "$dossier/time.txt")
  printf '%-20s %-8s status %3s  %7.2f s  %7.1f MB  %s\n' "$cas" "$3" "$statut" "$secondes" \
    "$(awk -v k="$ko" 'BEGIN { print k / 1024 }')" \
    "$( (head -c 300 "$dossier/erreurs.txt" | head -1; grep -v '^  ' "$dossier/journal.txt" | tail -1) | tr '\n' '|' | cut -c1-90)"
}

# One run interrupted: the time from SIGINT to the end, and the status.
interruption() {
  local cas=$1 dossier="$travail/$1" statut=0
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  "$cli" "$dossier/${entree[$cas]}" >/dev/null 2>&1 &
  local pid=$!
  sleep "${attente[$cas]}"
  local t0=$EPOCHREALTIME
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" || statut=$?
  local t1=$EPOCHREALTIME
  printf '%-20s SIGINT after %5s s: acted on in %.3f s, status %s\n' "$cas" "${attente[$cas]}" \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" "$statut"
}

echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for cas in sans-fin-de-ligne table-ligne-800mo annee-nul-300mo actes-de-1mio; do
  cat "$travail/$cas"/* >/dev/null  # in the page cache, as after a first run
  mesure "$cli" "$cas" now
  [ -n "$avant" ] && mesure "$avant" "$cas" before
done
echo
for cas in sans-fin-de-ligne table-ligne-800mo annee-nul-300mo actes-de-1mio; do
  interruption "$cas"
done
