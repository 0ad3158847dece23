#include "octets.h"

#include <algorithm>
#include <charconv>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OBITRANS_SSE2 1
#endif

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

namespace {

// The count of `c` in `texte`, up to the first `arret` byte when `Arrete`.
template <bool Arrete>
Comptage Compte(std::string_view texte, char c, char arret) {
  std::size_t nombre = 0, k = 0;
#ifdef OBITRANS_SSE2
  // Sixteen byte counters, each bumped at most 255 times, then summed; a
  // stretch that holds `arret` is counted again byte by byte below.
  const __m128i cherche = _mm_set1_epi8(c), arrete = _mm_set1_epi8(arret);
  while (k + 16 <= texte.size()) {
    __m128i compteurs = _mm_setzero_si128(), vus = _mm_setzero_si128();
    std::size_t j = k;
    for (int tour = 0; tour < 255 && j + 16 <= texte.size(); ++tour, j += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texte.data() + j));
      compteurs = _mm_sub_epi8(compteurs, _mm_cmpeq_epi8(v, cherche));
      if constexpr (Arrete) vus = _mm_or_si128(vus, _mm_cmpeq_epi8(v, arrete));
    }
    if (Arrete && _mm_movemask_epi8(vus) != 0) break;
    const __m128i sommes = _mm_sad_epu8(compteurs, _mm_setzero_si128());
    nombre += static_cast<std::size_t>(_mm_cvtsi128_si32(sommes)) +
              static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sommes, 8)));
    k = j;
  }
#endif
  std::size_t fin = texte.size();
  if constexpr (Arrete) fin = std::min(fin, texte.find(arret, k));
  const auto debut = texte.begin() + static_cast<std::ptrdiff_t>(k);
  return {nombre + static_cast<std::size_t>(std::count(debut, texte.begin() + static_cast<std::ptrdiff_t>(fin), c)),
          fin};
}

}  // namespace

std::size_t CompteOctet(std::string_view texte, char c) { return Compte<false>(texte, c, c).nombre; }

Comptage CompteOctetAvant(std::string_view texte, char c, char arret) { return Compte<true>(texte, c, arret); }

void AjouteNombre(std::string& sortie, long long n) {
  char chiffres[24];
  auto [fin, erreur] = std::to_chars(chiffres, chiffres + sizeof chiffres, n);
  (void)erreur;  // 24 bytes always hold a long long
  sortie.append(chiffres, fin);
}

}  // namespace obitrans
