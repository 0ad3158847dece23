// The helpers' look at a run in progress: the size of its output file.
#pragma once

#include <windows.h>

#include <string>

namespace obitrans::test {

// The size of the output file (4-EXPORT_…) in `dossier`, 0 while there is none.
inline ULONGLONG TailleSortie(const std::wstring& dossier) {
  WIN32_FIND_DATAW trouve;
  HANDLE recherche = FindFirstFileW((dossier + L"\\4-EXPORT_*").c_str(), &trouve);
  if (recherche == INVALID_HANDLE_VALUE) return 0;
  FindClose(recherche);
  return (static_cast<ULONGLONG>(trouve.nFileSizeHigh) << 32) | trouve.nFileSizeLow;
}

// Waits up to a minute for the run to write its first lines there.
inline bool AttendsLePremierEcrit(const std::wstring& dossier) {
  for (int essai = 0; essai < 60000; ++essai) {
    if (TailleSortie(dossier) > 0) return true;
    Sleep(1);
  }
  return false;
}

}  // namespace obitrans::test
