#include "windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "translitteration.h"

namespace obitrans {
namespace {

// Code points of bytes 0x80-0x9F; the unassigned ones keep their own value.
constexpr std::array<char32_t, 32> kPlage80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t PointDeCode(unsigned char octet) {
  return (octet >= 0x80 && octet <= 0x9F) ? kPlage80[octet - 0x80] : char32_t(octet);
}

void AjouteUtf8(std::string& sortie, char32_t c) {
  if (c < 0x80) {
    sortie += char(c);
  } else if (c < 0x800) {
    sortie += char(0xC0 | (c >> 6));
    sortie += char(0x80 | (c & 0x3F));
  } else {
    sortie += char(0xE0 | (c >> 12));
    sortie += char(0x80 | ((c >> 6) & 0x3F));
    sortie += char(0x80 | (c & 0x3F));
  }
}

static_assert(std::ranges::is_sorted(kTranslitterations, {}, &Translitteration::point),
              "the generated table is searched by halves");

// The byte for a code point: its own, else that of its plain form (Ł: L),
// else '?'.
char OctetPour(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (std::size_t i = 0; i < kPlage80.size(); ++i)
    if (kPlage80[i] == c) return char(0x80 + i);
  const auto t = std::ranges::lower_bound(kTranslitterations, c, {}, &Translitteration::point);
  return t != kTranslitterations.end() && t->point == c ? t->octet : '?';
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when it is invalid.
std::size_t DecodeUtf8(std::string_view texte, std::size_t i, char32_t& c) {
  const auto o = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
  const unsigned char premier = o(i);
  std::size_t longueur;
  char32_t minimum;
  if (premier < 0x80) { c = premier; return 1; }
  if ((premier & 0xE0) == 0xC0) { longueur = 2; c = premier & 0x1F; minimum = 0x80; }
  else if ((premier & 0xF0) == 0xE0) { longueur = 3; c = premier & 0x0F; minimum = 0x800; }
  else if ((premier & 0xF8) == 0xF0) { longueur = 4; c = premier & 0x07; minimum = 0x10000; }
  else return 0;
  if (i + longueur > texte.size()) return 0;
  for (std::size_t k = 1; k < longueur; ++k) {
    if ((o(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (o(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return longueur;
}

// Position of the first byte from 0x80 up, or the size when there is none.
// Eight bytes at a time: most lines are pure ASCII and cost only this scan.
std::size_t PremierNonAscii(std::string_view texte) {
  std::size_t i = 0;
  for (std::uint64_t bloc; i + 8 <= texte.size(); i += 8) {
    std::memcpy(&bloc, texte.data() + i, 8);
    if (const std::uint64_t hauts = bloc & 0x8080808080808080u; hauts != 0) {
      if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(hauts) / 8;
      return i + std::countl_zero(hauts) / 8;
    }
  }
  while (i < texte.size() && static_cast<unsigned char>(texte[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::string Windows1252VersUtf8(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size() + octets.size() / 8);
  for (char octet : octets) AjouteUtf8(sortie, PointDeCode(static_cast<unsigned char>(octet)));
  return sortie;
}

std::string Utf8VersWindows1252(std::string_view utf8) {
  std::string sortie;
  sortie.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t longueur = DecodeUtf8(utf8, i, c);
    if (longueur == 0) {
      sortie += '?';
      ++i;
    } else {
      sortie += OctetPour(c);
      i += longueur;
    }
  }
  return sortie;
}

bool EstUtf8(std::string_view texte) {
  char32_t c = 0;
  for (std::size_t i = PremierNonAscii(texte); i < texte.size();) {
    const std::size_t longueur = DecodeUtf8(texte, i, c);
    if (longueur == 0) return false;
    i += longueur;
    i += PremierNonAscii(texte.substr(i));
  }
  return true;
}

bool Utf8EnWindows1252(std::string_view texte, char* sortie, std::size_t& longueur) {
  const auto* const debut = reinterpret_cast<const unsigned char*>(texte.data());
  const auto* const fin = debut + texte.size();
  char* o = sortie;
  for (const unsigned char* p = debut; p < fin;) {
    if (fin - p >= 8) {
      // Eight ASCII bytes at once: the letters between the accents.
      std::uint64_t huit;
      std::memcpy(&huit, p, 8);
      const std::uint64_t hauts = huit & 0x8080808080808080u;
      if (hauts == 0) {
        std::memcpy(o, &huit, 8);  // never past bytes still to read: o <= p
        o += 8;
        p += 8;
        continue;
      }
      // The ASCII bytes before the first high one.
      const int ascii = std::endian::native == std::endian::little ? std::countr_zero(hauts) / 8
                                                                    : std::countl_zero(hauts) / 8;
      for (int k = 0; k < ascii; ++k) *o++ = static_cast<char>(*p++);
    }
    const unsigned char premier = *p;
    if (premier < 0x80) {
      *o++ = static_cast<char>(premier);
      ++p;
    } else if (premier >= 0xC2 && premier <= 0xDF && fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
      // Two bytes, the form of every accented letter.
      *o++ = OctetPour(static_cast<char32_t>(((premier & 0x1Fu) << 6) | (p[1] & 0x3Fu)));
      p += 2;
    } else {
      const std::size_t n = CaractereUtf8(texte.substr(static_cast<std::size_t>(p - debut)), *o++);
      if (n == 0) return false;
      p += n;
    }
  }
  longueur = static_cast<std::size_t>(o - sortie);
  return true;
}

std::size_t CaractereUtf8(std::string_view texte, char& octet) {
  char32_t c = 0;
  const std::size_t longueur = DecodeUtf8(texte, 0, c);
  if (longueur != 0) octet = OctetPour(c);
  return longueur;
}

void LigneEnWindows1252(std::string& ligne) {
  if (PremierNonAscii(ligne) == ligne.size() || !EstUtf8(ligne)) return;  // nothing to change
  std::size_t longueur = ligne.size();
  Utf8EnWindows1252(ligne, ligne.data(), longueur);
  ligne.resize(longueur);
}

}  // namespace obitrans
