// Byte-string helpers. Text in the core is Windows-1252 bytes: input lines are
// converted as they are read (LecteurTexte), and the literals the program
// adds are Windows-1252 too.
#pragma once

#include <array>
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

// How many bytes of `texte` are `c`: the line count of a whole file.
std::size_t CompteOctet(std::string_view texte, char c);
// How many bytes of `texte` are `c` before its first `arret`, and where that
// one is (the size when there is none): one pass for both.
struct Comptage {
  std::size_t nombre, fin;
};
Comptage CompteOctetAvant(std::string_view texte, char c, char arret);

// True when `texte` begins with `debut`, byte for byte. A loop rather than a
// compare: with a literal `debut` it becomes a few byte tests, not a call.
inline bool CommencePar(std::string_view texte, std::string_view debut) {
  if (texte.size() < debut.size()) return false;
  for (std::size_t k = 0; k < debut.size(); ++k)
    if (texte[k] != debut[k]) return false;
  return true;
}

// Case mapping over the Windows-1252 letters: A-Z, À-Ö, Ø-Þ and Š, Œ, Ž, Ÿ
// against their lower-case twins; ß, × and ÷ and every other byte never change.
namespace detail {
struct TablesCasse {
  std::array<char, 256> majuscule{}, minuscule{};
};
constexpr TablesCasse FaitTablesCasse() {
  TablesCasse tables;
  for (int octet = 0; octet < 256; ++octet) tables.majuscule[octet] = tables.minuscule[octet] = char(octet);
  const auto paire = [&tables](int majuscule, int minuscule) {
    tables.minuscule[majuscule] = char(minuscule);
    tables.majuscule[minuscule] = char(majuscule);
  };
  for (int octet = 'A'; octet <= 'Z'; ++octet) paire(octet, octet + 0x20);
  for (int octet = 0xC0; octet <= 0xDE; ++octet)
    if (octet != 0xD7) paire(octet, octet + 0x20);
  paire(0x8A, 0x9A);  // Š š
  paire(0x8C, 0x9C);  // Œ œ
  paire(0x8E, 0x9E);  // Ž ž
  paire(0x9F, 0xFF);  // Ÿ ÿ
  return tables;
}
inline constexpr TablesCasse kCasse = FaitTablesCasse();
}  // namespace detail

inline char Majuscule(char c) { return detail::kCasse.majuscule[static_cast<unsigned char>(c)]; }
inline char Minuscule(char c) { return detail::kCasse.minuscule[static_cast<unsigned char>(c)]; }

// Byte-wise ordinal comparison, each byte an unsigned value 0..255 (a proper
// prefix sorts first). std::char_traits<char> already compares this way.
inline int CompareOctets(std::string_view a, std::string_view b) { return a.compare(b); }

// Decimal digits of `n` appended to `sortie`, without allocating.
void AjouteNombre(std::string& sortie, long long n);

}  // namespace obitrans
