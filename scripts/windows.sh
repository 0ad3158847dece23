#!/usr/bin/env bash
# The Windows build and its tests, without a display: cross-builds the core,
# obitrans-cli.exe and the core's tests with MinGW-w64 in build-windows/,
# then runs under Wine, in a fresh prefix inside that folder: the core
# suite, obitrans-cli.exe on a console and against the Linux build's
# obitrans-cli (build/, which scripts/teste.sh makes first; another one
# through OBITRANS_CLI_LINUX), and the installer and the zip.
set -euo pipefail
cd "$(dirname "$0")/.."
dossier=build-windows
linux=${OBITRANS_CLI_LINUX:-$PWD/build/cli/obitrans-cli}
[ -x "$linux" ] || { echo "No Linux obitrans-cli at $linux: build it first (scripts/teste.sh does)." >&2; exit 1; }

cmake -S . -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DOBITRANS_CLI_LINUX="$linux"
cmake --build "$dossier" --parallel 2
rm -rf "$dossier/wine"
ctest --test-dir "$dossier" --output-on-failure --parallel 2
