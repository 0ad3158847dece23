#!/usr/bin/env bash
# Robustness checks, after the normal tests:
#  1. the whole test suite built and run under AddressSanitizer and
#     UndefinedBehaviorSanitizer (core, command line, window tests when Qt 6
#     is installed);
#  2. every libFuzzer target run for a bounded time from its seed corpus.
# Fails on any test failure, crash or sanitizer report. Build folders and the
# fuzzing time can be changed through DOSSIER_ASAN, DOSSIER_FUZZ, DUREE_FUZZ.
set -euo pipefail
cd "$(dirname "$0")/.."
asan=${DOSSIER_ASAN:-build-asan}
fuzz=${DOSSIER_FUZZ:-build-fuzz}
duree=${DUREE_FUZZ:-60}

qt6_installe() {
  local config
  for config in /usr/lib/cmake /usr/lib/*/cmake /usr/local/lib/cmake; do
    [ -f "$config/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return 0
  done
  return 1
}

# A sanitizer report must fail a test even where the program under test is
# expected to exit non-zero (the failure-path tests): its own status, 86,
# matches none of the program's. intercept_tls_get_addr=0: with Debian 12's
# glibc, the leak checker's tracer crashes on the thread-local storage of
# libraries loaded at run time (Qt's platform plugin) before it can report
# anything ("Tracer caught signal 11", a known sanitizer runtime bug); leaks
# are still checked, except in that storage.
export ASAN_OPTIONS=exitcode=86:detect_leaks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
fenetre=OFF
if qt6_installe; then fenetre=ON; else echo "Qt 6 not installed: window tests left out"; fi
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBITRANS_SANITISEURS=ON \
  -DOBITRANS_FENETRE="$fenetre" -DOBITRANS_TESTS=ON
cmake --build "$asan"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$asan" --output-on-failure --parallel 2

echo "== Fuzzing, ${duree} s per target"
CXX=${CXX_FUZZ:-clang++} cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBITRANS_FUZZ=ON \
  -DOBITRANS_TESTS=OFF -DOBITRANS_FENETRE=OFF
cmake --build "$fuzz" --target fuzz
mkdir -p "$fuzz/trouvailles"
echec=0
for cible in lecteur_texte utf8_windows1252 acte lignes_references traitement differentiel; do
  # New inputs go to the build folder; the committed seeds stay as they are.
  mkdir -p "$fuzz/corpus/$cible"
  journal="$fuzz/fuzz_$cible.log"
  if "$fuzz/fuzz/fuzz_$cible" -max_total_time="$duree" -print_final_stats=1 \
       -artifact_prefix="$fuzz/trouvailles/$cible-" "$fuzz/corpus/$cible" "fuzz/corpus/$cible" >"$journal" 2>&1 &&
     ! grep -q "SUMMARY: .*Sanitizer" "$journal"; then
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal")
    couverture=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$journal" | grep -oE "cov: [0-9]+ ft: [0-9]+ corp: [^ ]+" || true)
    echo "fuzz_$cible: $executions executions, $couverture"
  else
    echo "fuzz_$cible FAILED (input kept in $fuzz/trouvailles/):"
    tail -n 60 "$journal"
    echec=1
  fi
done
exit "$echec"
