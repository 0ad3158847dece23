#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program: the window on a
# desktop; without a display, the headless converter on a copy of the
# demonstration folder (the copy keeps exemples/ clean).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -x build/app/obitrans ]; then
    exec build/app/obitrans
  fi
  echo "Le programme à fenêtre n'a pas été construit : démonstration en ligne de commande."
else
  echo "Pas d'affichage (ni DISPLAY ni WAYLAND_DISPLAY) : démonstration en ligne de commande."
fi

demo=build/demonstration
rm -rf "$demo"
cp -r exemples "$demo"
echo "Conversion de $demo/deces-demo.csv par obitrans-cli ; les lignes d'erreur suivent."
statut=0
build/cli/obitrans-cli "$demo/deces-demo.csv" || statut=$?
echo "Fichiers produits dans $(pwd)/$demo :"
find "$demo" -maxdepth 1 -name '4-EXPORT*' -printf '  %f\n' | sort
exit "$statut"
