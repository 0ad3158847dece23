#include "reference_utf8.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "translitteration.h"
#include "windows1252.h"

namespace obitrans::fuzz {

namespace {

struct Plage {
  unsigned char bas, haut;
};

// Unicode's well-formed UTF-8 byte sequences: the lead byte's range, then the
// range each following byte must lie in.
struct Forme {
  Plage tete;
  std::vector<Plage> suite;
};

const std::vector<Forme>& Formes() {
  static const std::vector<Forme> formes = {
      {{0x00, 0x7F}, {}},
      {{0xC2, 0xDF}, {{0x80, 0xBF}}},
      {{0xE0, 0xE0}, {{0xA0, 0xBF}, {0x80, 0xBF}}},
      {{0xE1, 0xEC}, {{0x80, 0xBF}, {0x80, 0xBF}}},
      {{0xED, 0xED}, {{0x80, 0x9F}, {0x80, 0xBF}}},
      {{0xEE, 0xEF}, {{0x80, 0xBF}, {0x80, 0xBF}}},
      {{0xF0, 0xF0}, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
      {{0xF1, 0xF3}, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
      {{0xF4, 0xF4}, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
  };
  return formes;
}

bool Dans(unsigned char octet, Plage plage) { return octet >= plage.bas && octet <= plage.haut; }

// The code point of the sequence at `i`, moving `i` past it; none when the
// bytes there are not well-formed.
std::optional<char32_t> PointSuivant(std::string_view texte, std::size_t& i) {
  const auto tete = static_cast<unsigned char>(texte[i]);
  const auto forme = std::ranges::find_if(Formes(), [tete](const Forme& f) { return Dans(tete, f.tete); });
  if (forme == Formes().end() || i + 1 + forme->suite.size() > texte.size()) return std::nullopt;
  const int bitsTete[] = {7, 5, 4, 3};
  char32_t point = tete & ((1u << bitsTete[forme->suite.size()]) - 1);
  for (std::size_t k = 0; k < forme->suite.size(); ++k) {
    const auto octet = static_cast<unsigned char>(texte[i + 1 + k]);
    if (!Dans(octet, forme->suite[k])) return std::nullopt;
    point = (point << 6) | (octet & 0x3F);
  }
  i += 1 + forme->suite.size();
  return point;
}

// The byte Windows1252VersUtf8 turns into each character it can give; then,
// for the characters it cannot give, the byte of their plain form from the
// generated table, read whole rather than searched.
const std::map<char32_t, char>& OctetsParPoint() {
  static const std::map<char32_t, char> octets = [] {
    std::map<char32_t, char> table;
    for (int octet = 0; octet < 256; ++octet) {
      const char c = static_cast<char>(octet);
      const std::string utf8 = Windows1252VersUtf8(std::string_view(&c, 1));
      std::size_t i = 0;
      const std::optional<char32_t> point = PointSuivant(utf8, i);
      if (point && i == utf8.size()) table.emplace(*point, c);
    }
    for (const Translitteration& t : kTranslitterations) table.emplace(t.point, t.octet);  // never over a byte's own
    return table;
  }();
  return octets;
}

}  // namespace

std::string LigneAttendueEnWindows1252(std::string_view ligne) {
  if (std::ranges::all_of(ligne, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(ligne);
  std::string sortie;
  for (std::size_t i = 0; i < ligne.size();) {
    if (static_cast<unsigned char>(ligne[i]) < 0x80) {  // the common byte, kept cheap for long lines
      sortie += ligne[i++];
      continue;
    }
    const std::optional<char32_t> point = PointSuivant(ligne, i);
    if (!point) return std::string(ligne);
    const auto trouve = OctetsParPoint().find(*point);
    sortie += trouve == OctetsParPoint().end() ? '?' : trouve->second;
  }
  return sortie;
}

}  // namespace obitrans::fuzz
