#!/usr/bin/env bash
# A year of deaths converted by obitrans-cli, timed against the I/O floor (cat
# of the input to /dev/null plus cat of the produced output to a new file),
# with all the processor's cores and with one thread (--fils 1), and the peak
# resident memory: half a year, a year, and the same year in the fixed-width
# form, side by side; then the window against obitrans-cli on the year. Each
# time is the median of paired rounds (in each round the floor and every
# program run once, one after the other, outputs removed outside the timed
# region, cache warm); the outputs of every run must be the same bytes. Each
# program's processor time (user and system) is the median over the same
# runs; the peak memory comes from untimed runs.
#
#   bench/annee.sh [DOSSIER]     data and outputs go to DOSSIER
#                                (default ${TMPDIR:-/tmp}/obitrans-annee)
#   OBITRANS_CLI_AVANT=path bench/annee.sh
#                                also times another obitrans-cli (an earlier
#                                build) in the same rounds, for a before/after
#   LIEN_STATIQUE=1 bench/annee.sh
#                                also builds obitrans-cli linked whole (-static,
#                                the C library too) in build-mesures-statique/
#                                and times it in the same rounds against the
#                                packaged, dynamically linked one
#
# Targets: the year within 1.8 x the floor in either form with every core,
# within 3 x with one thread; peak memory under 64 MB and not growing with the
# number of records; the window within 1.3 x obitrans-cli in processor time
# (bench/fenetre/). Needs cmake, python3 and GNU time, and for the window Qt 6
# Widgets and Google Benchmark.
set -euo pipefail
export LC_ALL=C  # a dot for decimals, in bash's clock and in awk

racine=$(cd "$(dirname "$0")/.." && pwd)
travail=${1:-${TMPDIR:-/tmp}/obitrans-annee}
construction="$racine/build-mesures"
tours=${TOURS:-5}
actes_annee=650000
graine=1
avant=${OBITRANS_CLI_AVANT:-} nom_avant="earlier build" difference_avant=""

# A Release obitrans-cli built in $1, with the CMake arguments that follow.
construit() {
  local dossier=$1
  shift
  echo "Building obitrans-cli (Release) in $dossier" >&2
  cmake -S "$racine" -B "$dossier" -DCMAKE_BUILD_TYPE=Release \
    -DOBITRANS_FENETRE=OFF -DOBITRANS_TESTS=OFF "$@" >/dev/null
  cmake --build "$dossier" --target obitrans-cli >/dev/null
}
construit "$construction"
cli="$construction/cli/obitrans-cli"
if [ -n "${LIEN_STATIQUE:-}" ]; then
  [ -z "$avant" ] || { echo "OBITRANS_CLI_AVANT and LIEN_STATIQUE: one at a time" >&2; exit 1; }
  construit "$racine/build-mesures-statique" -DCMAKE_EXE_LINKER_FLAGS=-static
  avant="$racine/build-mesures-statique/cli/obitrans-cli" nom_avant="linked whole"
fi

ecart() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mediane() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
taille_mo() { awk -v o="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", o / 1048576 }'; }
rapport() { awk -v c="$1" -v p="$2" 'BEGIN { printf "%.2f", c / p }'; }

# One timed run of a program ($2...) on the deaths file $1, started
# straight from the shell as the floor's cat are: sets temps (seconds) and
# processeur (the program's user and system time, in seconds, from the
# shell's `times` before and after, which must run in this shell, not in a
# subshell), keeps the output's checksum in somme.
lance() {
  local entree=$1 dossier
  shift
  dossier=$(dirname "$entree")
  rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
  times >"$dossier/processeur-avant.txt"
  local t0=$EPOCHREALTIME
  if ! "$@" "$entree" >"$dossier/erreurs.txt" 2>"$dossier/journal.txt"; then
    echo "$* failed on $entree:" >&2
    cat "$dossier/journal.txt" >&2
    exit 1
  fi
  local t1=$EPOCHREALTIME
  times >"$dossier/processeur-apres.txt"
  temps=$(ecart "$t0" "$t1")
  processeur=$(awk 'FNR == 2 { gsub(/[ms]/, " "); s = $1 * 60 + $2 + $3 * 60 + $4; if (NR == FNR) a = s; else b = s }
    END { printf "%.3f", b - a }' "$dossier/processeur-avant.txt" "$dossier/processeur-apres.txt")
  somme=$(cat "$dossier"/4-EXPORT_BASE1_PARTIE4_* "$dossier/erreurs.txt" | md5sum | cut -d' ' -f1)
}

# Peak resident memory (MB) of a program ($2...) on the deaths file $1: the
# most of three more runs under GNU time, outside the timed rounds, since
# time's own start-up (about 5 ms here, a tenth of the floor) is no part of
# the conversion.
memoire() {
  local entree=$1 dossier pic=0 ko
  shift
  dossier=$(dirname "$entree")
  for _ in 1 2 3; do
    rm -f "$dossier"/4-EXPORT_BASE1_PARTIE4_*
    /usr/bin/time -v -o "$dossier/time.txt" "$@" "$entree" >/dev/null 2>&1 ||
      { echo "$* failed on $entree" >&2; exit 1; }
    ko=$(awk '/Maximum resident set size/ { print $NF }' "$dossier/time.txt")
    pic=$((ko > pic ? ko : pic))
  done
  awk -v k="$pic" 'BEGIN { printf "%.1f", k / 1024 }'
}

# Rounds over the deaths file $1: each round times the floor, obitrans-cli
# with every core, with one thread, and the earlier build when given.
declare -A res
mesure() {
  local cas=$1 entree=$2 dossier sortie t0 t1 reference=""
  dossier=$(dirname "$entree")
  local plancher="" deux="" un="" anc="" p_deux="" p_un="" p_anc=""
  for ((tour = 1; tour <= tours; tour++)); do
    lance "$entree" "$cli"
    deux+=" $temps" p_deux+=" $processeur" reference=${reference:-$somme}
    [ "$somme" = "$reference" ] || { echo "outputs differ between runs on $entree" >&2; exit 1; }
    sortie=$(ls "$dossier"/4-EXPORT_BASE1_PARTIE4_*)
    rm -f "$dossier/copie"
    t0=$EPOCHREALTIME
    cat "$entree" >/dev/null
    cat "$sortie" >"$dossier/copie"
    t1=$EPOCHREALTIME
    plancher+=" $(ecart "$t0" "$t1")"
    rm -f "$dossier/copie"
    lance "$entree" "$cli" --fils 1
    un+=" $temps" p_un+=" $processeur"
    [ "$somme" = "$reference" ] || { echo "one thread gives other bytes on $entree" >&2; exit 1; }
    if [ -n "$avant" ]; then
      lance "$entree" "$avant"
      anc+=" $temps" p_anc+=" $processeur"
      # An earlier build may write other bytes where the program was mended
      # since (births overseas, letters beyond Windows-1252): said, not fatal.
      [ "$somme" = "$reference" ] || difference_avant+=" $cas"
    fi
  done
  res[$cas,entree]=$(taille_mo "$entree") res[$cas,sortie]=$(taille_mo "$sortie")
  res[$cas,erreurs]=$(wc -l <"$dossier/erreurs.txt")
  res[$cas,plancher]=$(mediane "$plancher")
  res[$cas,deux]=$(mediane "$deux") res[$cas,un]=$(mediane "$un")
  res[$cas,p_deux]=$(mediane "$p_deux") res[$cas,p_un]=$(mediane "$p_un")
  res[$cas,r_deux]=$(rapport "${res[$cas,deux]}" "${res[$cas,plancher]}")
  res[$cas,r_un]=$(rapport "${res[$cas,un]}" "${res[$cas,plancher]}")
  res[$cas,rss_deux]=$(memoire "$entree" "$cli")
  res[$cas,rss_un]=$(memoire "$entree" "$cli" --fils 1)
  if [ -n "$avant" ]; then
    res[$cas,avant]=$(mediane "$anc") res[$cas,p_avant]=$(mediane "$p_anc")
    res[$cas,r_avant]=$(rapport "${res[$cas,avant]}" "${res[$cas,plancher]}")
    res[$cas,rss_avant]=$(memoire "$entree" "$avant")
  fi
}

for cas in demi annee fixe; do
  actes=$actes_annee forme=points-virgules deces=deces-2019.csv
  [ "$cas" = demi ] && actes=$((actes_annee / 2))
  [ "$cas" = fixe ] && forme=largeur-fixe deces=deces-2019.txt
  res[$cas,actes]=$actes
  if [ ! -f "$travail/$cas/$deces" ] || [ "$(cat "$travail/$cas/graine" 2>/dev/null)" != "$actes $graine" ]; then
    echo "Generating $actes records ($forme) in $travail/$cas" >&2
    python3 "$racine/bench/genere_deces.py" --actes "$actes" --graine "$graine" --forme "$forme" "$travail/$cas"
    echo "$actes $graine" >"$travail/$cas/graine"
  fi
  echo "Timing $cas ($tours paired rounds)" >&2
  mesure "$cas" "$travail/$cas/$deces"
done

# The window against the command line on the year: both convert it in turn
# (the window offscreen, through Ouvre and Traite), best processor time of
# as many runs as rounds. Needs the window's build (Qt 6 Widgets) and Google
# Benchmark; without them, the line says so.
echo "Timing the window against obitrans-cli on the year (best of $tours)" >&2
construction_fenetre="$racine/build-mesures-fenetre"
res[fenetre]="not measured: the window's benchmark does not build here (Qt 6 Widgets, Google Benchmark)"
if cmake -S "$racine" -B "$construction_fenetre" -DCMAKE_BUILD_TYPE=Release -DOBITRANS_BENCH=ON \
  -DOBITRANS_TESTS=OFF >/dev/null 2>&1 &&
  cmake --build "$construction_fenetre" --target bench_fenetre >/dev/null 2>&1; then
  # bench_fenetre ends with status 1 above the target: the ratio is still read.
  mesure_fenetre=$(QT_QPA_PLATFORM=offscreen "$construction_fenetre/bench/fenetre/bench_fenetre" "$travail/annee" \
    "$tours" 2>&1) || true
  res[fenetre]=$(awk '/^processor ratio/ { printf "%.2f", $NF == "ok" ? $(NF - 1) : $(NF - 2) }' <<<"$mesure_fenetre")
  [ -n "${res[fenetre]}" ] || { echo "the window's benchmark failed:" >&2; echo "$mesure_fenetre" >&2; exit 1; }
fi

ligne() { printf '%-34s %12s %12s %12s\n' "$1" "${res[demi,$2]}" "${res[annee,$2]}" "${res[fixe,$2]}"; }
echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (a busy machine slows the conversion more than the floor)"
printf '%-34s %12s %12s %12s\n' "" "half year" "year" "fixed width"
ligne "records" actes
ligne "deaths file (MB)" entree
ligne "output file (MB)" sortie
ligne "error lines" erreurs
ligne "I/O floor (s)" plancher
ligne "obitrans-cli, every core (s)" deux
ligne "obitrans-cli, one thread (s)" un
ligne "ratio, every core (target <= 1.8)" r_deux
ligne "ratio, one thread (target <= 3)" r_un
ligne "processor, every core (s)" p_deux
ligne "processor, one thread (s)" p_un
ligne "peak RSS, every core (MB)" rss_deux
ligne "peak RSS, one thread (MB)" rss_un
if [ -n "$avant" ]; then
  [ -z "$difference_avant" ] || echo "($nom_avant: other bytes on:$(tr ' ' '\n' <<<"$difference_avant" | sort -u | tr '\n' ' '))"
  ligne "$nom_avant (s)" avant
  ligne "ratio, $nom_avant" r_avant
  ligne "processor, $nom_avant (s)" p_avant
  ligne "peak RSS, $nom_avant (MB)" rss_avant
fi
case "${res[fenetre]}" in
  not*) echo "window: ${res[fenetre]}" ;;
  *) printf '%-34s %12s %12s\n' "window / cli, processor (<= 1.3)" "" "${res[fenetre]}" ;;
esac
echo
for cas in annee fixe; do
  forme=semicolons
  [ "$cas" = fixe ] && forme="fixed width"
  awk -v f="$forme" -v r="${res[$cas,r_deux]}" -v u="${res[$cas,r_un]}" 'BEGIN {
    printf "year, %s: within 1.8 x the floor: %s; within 3 x with one thread: %s\n", f, (r <= 1.8) ? "yes" : "NO",
      (u <= 3) ? "yes" : "NO"
  }'
done
awk -v m="${res[annee,rss_deux]}" -v f="${res[fixe,rss_deux]}" -v d="${res[demi,rss_deux]}" 'BEGIN {
  printf "peak RSS under 64 MB: %s; growth from half year to year: %+.1f MB\n", (m < 64 && f < 64) ? "yes" : "NO", m - d
}'
case "${res[fenetre]}" in
  not*) ;;
  *) awk -v f="${res[fenetre]}" 'BEGIN { printf "the window within 1.3 x obitrans-cli: %s\n", (f <= 1.3) ? "yes" : "NO" }' ;;
esac
