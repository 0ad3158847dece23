#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# suite, then the Windows build under Wine, then the same suite under
# sanitizers and a bounded fuzzing run. Each part says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

etape() {
  local debut=$SECONDS
  "$@"
  echo "== $* : $((SECONDS - debut)) s"
}

linux() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
}

etape bash scripts/dependances.sh
etape linux
etape bash scripts/windows.sh
etape bash scripts/robustesse.sh
