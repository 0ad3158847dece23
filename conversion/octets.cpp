#include "octets.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

#include "largeur_vecteurs.h"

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

// The vector versions of the count below: each counts `c` from the start
// of `texte` in whole steps, up to the step that holds `arret` when
// `Arrete`, adds to `nombre` and returns where it stopped.
#ifdef OBITRANS_SSE2
template <bool Arrete>
std::size_t CompteSse2(std::string_view texte, char c, char arret, std::size_t& nombre) {
  // Sixteen byte counters, each bumped at most 255 times, then summed.
  const __m128i cherche = _mm_set1_epi8(c), arrete = _mm_set1_epi8(arret);
  std::size_t k = 0;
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
  return k;
}
#endif

#ifdef OBITRANS_AVX
template <bool Arrete>
[[gnu::target("avx2,popcnt")]] std::size_t CompteAvx2(std::string_view texte, char c, char arret,
                                                      std::size_t& nombre) {
  const __m256i cherche = _mm256_set1_epi8(c), arrete = _mm256_set1_epi8(arret);
  std::size_t k = 0;
  for (; k + 32 <= texte.size(); k += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texte.data() + k));
    if (Arrete && _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, arrete)) != 0) break;
    nombre += static_cast<std::size_t>(
        std::popcount(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cherche)))));
  }
  return k;
}

template <bool Arrete>
[[gnu::target("avx512bw,popcnt")]] std::size_t CompteAvx512(std::string_view texte, char c, char arret,
                                                            std::size_t& nombre) {
  const __m512i cherche = _mm512_set1_epi8(c), arrete = _mm512_set1_epi8(arret);
  std::size_t k = 0;
  for (; k + 64 <= texte.size(); k += 64) {
    const __m512i v = _mm512_loadu_si512(texte.data() + k);
    if (Arrete && _mm512_cmpeq_epi8_mask(v, arrete) != 0) break;
    nombre += static_cast<std::size_t>(std::popcount(_mm512_cmpeq_epi8_mask(v, cherche)));
  }
  return k;
}
#endif

// The count of `c` in `texte`, up to the first `arret` byte when `Arrete`:
// whole steps of the widest vectors, then byte by byte from the step that
// holds `arret`, or for the tail.
template <bool Arrete>
Comptage Compte(std::string_view texte, char c, char arret) {
  std::size_t nombre = 0, k = 0;
  switch (LargeurEnCours()) {
#ifdef OBITRANS_AVX
    case Largeur::Avx512:
      k = CompteAvx512<Arrete>(texte, c, arret, nombre);
      break;
    case Largeur::Avx2:
      k = CompteAvx2<Arrete>(texte, c, arret, nombre);
      break;
#endif
#ifdef OBITRANS_SSE2
    case Largeur::Sse2:
      k = CompteSse2<Arrete>(texte, c, arret, nombre);
      break;
#endif
    default:
      break;
  }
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
