/*
 * Converts text between UTF-8 and UTF-16, and prepares line ends for multi-line controls. Each
 * conversion calls the system twice: once to measure, once to fill a string of that size.
 */
#include "texte_win32.h"

#include <windows.h>

namespace obitrans {

std::wstring EnUtf16(std::string_view utf8) {
  // The system call treats a length of 0 as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int taille = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring texte(static_cast<std::size_t>(taille), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), texte.data(), taille);
  return texte;
}

std::string EnUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int taille = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string texte(static_cast<std::size_t>(taille), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), texte.data(), taille, nullptr,
                      nullptr);
  return texte;
}

std::wstring LignesWindows(std::string_view utf8) {
  const std::wstring texte = EnUtf16(utf8);
  std::wstring lignes;
  lignes.reserve(texte.size() + texte.size() / 32);
  for (const wchar_t c : texte) {
    // Expects lines ending in a bare LF: a CR already there is kept, and CR LF would become CR CR
    // LF.
    if (c == L'\n') lignes += L'\r';
    lignes += c;
  }
  return lignes;
}

}  // namespace obitrans
