#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root, or through sudo).
set -euo pipefail
paquets=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-qpa-plugins libgl1-mesa-dev
  libgtest-dev libgmock-dev libcli11-dev libbenchmark-dev
  fonts-comic-neue qt6-translations-l10n
  dpkg-dev file desktop-file-utils appstream lintian
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix googletest wine wine64 nsis cmark-gfm zip unzip python3 unicode-data
  xvfb xdotool xclip x11-utils imagemagick libx11-dev
)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${manquants[@]}"
