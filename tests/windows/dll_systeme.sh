#!/usr/bin/env bash
# Every .exe given imports only DLLs that every Windows has: nothing from
# MinGW-w64 (libstdc++, libgcc, libwinpthread) needs to lie beside it.
#   dll_systeme.sh OBJDUMP PROGRAMME.exe...
set -euo pipefail
objdump=$1
shift
declare -A systeme
for d in kernel32 msvcrt shell32 user32 gdi32 comctl32 comdlg32 advapi32 ole32 oleaut32 shlwapi uxtheme \
         dwmapi imm32 version gdiplus; do
  systeme[$d.dll]=1
done
echec=0
for programme in "$@"; do
  dll=$("$objdump" -p "$programme" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  echo "$(basename "$programme"):" $dll
  [ -n "$dll" ] || { echo "  no import table found"; echec=1; }
  for d in $dll; do
    [ -n "${systeme[$d]:-}" ] || { echo "  needs $d, which Windows does not have"; echec=1; }
  done
done
exit "$echec"
