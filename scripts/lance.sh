#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program: the window on a
# desktop; without a display, the headless converter on copies of the two
# demonstration folders (the copies keep them clean): exemples/, with its
# invented tables beside the deaths file, and exemples-reels/, real place
# codes and no tables, which the tables shipped with the program resolve.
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

# Copies folder $1 to $3, converts the deaths file $2 there and lists what it produced.
statut=0
demontre() {
  local source=$1 deces=$3/$2 demo=$3
  rm -rf "$demo"
  cp -r "$source" "$demo"
  echo "Conversion de $deces par obitrans-cli ; les lignes d'erreur suivent."
  build/cli/obitrans-cli "$deces" || statut=$?
  echo "Fichiers produits dans $(pwd)/$demo :"
  find "$demo" -maxdepth 1 -name '4-EXPORT*' -printf '  %f\n' | sort
}
demontre exemples deces-demo.csv build/demonstration
echo
demontre exemples-reels deces-2019-codes-reels.csv build/demonstration-reelle
exit "$statut"
