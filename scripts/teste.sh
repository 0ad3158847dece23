#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# suite, then the Windows build under Wine, then the same suite under
# sanitizers and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
bash scripts/windows.sh
bash scripts/robustesse.sh
