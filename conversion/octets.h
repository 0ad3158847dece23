// Byte-string helpers. Text is never decoded in the core: a string is a run of
// bytes, and the literals the program adds are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obitrans {

// Windows-1252 literals the program writes.
inline constexpr std::string_view kParagraphe = "\xA7";  // §
inline constexpr std::string_view kDegre = "\xB0";       // °
// "n° " as written in the act text and the error lines.
inline constexpr std::string_view kNumero = "n\xB0 ";
// "décès"
inline constexpr std::string_view kDeces = "d\xE9" "c\xE8s";

// The part of `texte` before its first NUL byte: searches never look further.
std::string_view AvantNul(std::string_view texte);

// Position, counted from 1, of the leftmost `c` (or `motif`) in `texte`;
// 0 when there is none. Only the bytes before the first NUL are searched.
std::size_t Position(std::string_view texte, char c);
std::size_t Position(std::string_view texte, std::string_view motif);

// True when `texte` begins with `debut`, byte for byte.
inline bool CommencePar(std::string_view texte, std::string_view debut) {
  return texte.substr(0, debut.size()) == debut;
}

// Case mapping touches the ASCII letters only: accented letters keep their case.
inline char MajusculeAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char MinusculeAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
void MinusculesAscii(std::string& texte);

// Byte-wise ordinal comparison, each byte an unsigned value 0..255 (a proper
// prefix sorts first). std::char_traits<char> already compares this way.
inline int CompareOctets(std::string_view a, std::string_view b) { return a.compare(b); }

// Decimal digits of `n` appended to `sortie`, without allocating.
void AjouteNombre(std::string& sortie, long long n);

}  // namespace obitrans
