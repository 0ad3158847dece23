#include "octets.h"

#include <charconv>

namespace obitrans {

std::string_view AvantNul(std::string_view texte) {
  // find() and not memchr(): an empty view may have no data at all, and
  // memchr must never be given a null pointer, even for zero bytes.
  return texte.substr(0, texte.find('\0'));
}

std::size_t Position(std::string_view texte, char c) {
  std::size_t p = AvantNul(texte).find(c);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t Position(std::string_view texte, std::string_view motif) {
  std::size_t p = AvantNul(texte).find(motif);
  return p == std::string_view::npos ? 0 : p + 1;
}

void AjouteNombre(std::string& sortie, long long n) {
  char chiffres[24];
  auto [fin, erreur] = std::to_chars(chiffres, chiffres + sizeof chiffres, n);
  (void)erreur;  // 24 bytes always hold a long long
  sortie.append(chiffres, fin);
}

}  // namespace obitrans
