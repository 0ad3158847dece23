#include "balayage_ligne.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OBITRANS_SSE2 1
#endif

#include "windows1252.h"

namespace obitrans {

namespace {

constexpr std::size_t kMots = kLongueurCourante / 64;

// One bit a byte of the line: bit k of word k / 64 for byte k.
struct Masques {
  std::array<std::uint64_t, kMots> guillemets{}, pointsVirgules{}, autres{};  // autres: CR and NUL
  bool hauts = false;                                                         // a byte from 0x80 up
};

// The masks of the first `taille` bytes (at most kLongueurCourante).
Masques Masque(const char* ligne, std::size_t taille) {
  Masques m;
#ifdef OBITRANS_SSE2
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128();
  int hauts = 0;
  for (std::size_t k = 0; k < taille; k += 16) {
    __m128i v;
    if (k + 16 <= taille) {
      v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ligne + k));
    } else {
      // The last bytes, padded with NULs: never a read past the line.
      alignas(16) char fin[16] = {};
      std::memcpy(fin, ligne + k, taille - k);
      v = _mm_load_si128(reinterpret_cast<const __m128i*>(fin));
    }
    const auto bits = [&](__m128i egaux) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(egaux))) << (k % 64);
    };
    m.guillemets[k / 64] |= bits(_mm_cmpeq_epi8(v, guillemet));
    m.pointsVirgules[k / 64] |= bits(_mm_cmpeq_epi8(v, pointVirgule));
    m.autres[k / 64] |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)));
    hauts |= _mm_movemask_epi8(v);
  }
  m.hauts = hauts != 0;
  // The padding's NULs are not the line's.
  for (std::size_t w = 0; w < kMots; ++w) {
    const std::size_t dans = taille > 64 * w ? taille - 64 * w : 0;
    if (dans < 64) m.autres[w] &= (std::uint64_t{1} << dans) - 1;
  }
#else
  for (std::size_t k = 0; k < taille; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << (k % 64);
    const char c = ligne[k];
    if (c == '"') m.guillemets[k / 64] |= bit;
    if (c == ';') m.pointsVirgules[k / 64] |= bit;
    if (c == '\r' || c == '\0') m.autres[k / 64] |= bit;
    m.hauts = m.hauts || static_cast<unsigned char>(c) >= 0x80;
  }
#endif
  return m;
}

// The common shape in bits: no CR or NUL, eight ";", and quotes exactly at
// the first and last bytes and on each side of every ";", eighteen distinct
// places, so that no field is empty of its quotes or holds one.
bool FormeCourante(const Masques& m, std::size_t fin) {
  int separateurs = 0, guillemets = 0;
  for (std::size_t w = 0; w < kMots; ++w) {
    if (m.autres[w] != 0) return false;
    separateurs += std::popcount(m.pointsVirgules[w]);
    guillemets += std::popcount(m.guillemets[w]);
  }
  if (separateurs != 8 || guillemets != 18) return false;
  for (std::size_t w = 0; w < kMots; ++w) {
    const std::array<std::uint64_t, kMots>& s = m.pointsVirgules;
    std::uint64_t attendus = (s[w] << 1) | (s[w] >> 1);
    if (w > 0) attendus |= s[w - 1] >> 63;
    if (w + 1 < kMots) attendus |= s[w + 1] << 63;
    if (w == 0) attendus |= 1;
    if (w == (fin - 1) / 64) attendus |= std::uint64_t{1} << ((fin - 1) % 64);
    if (m.guillemets[w] != attendus) return false;
  }
  return true;
}

}  // namespace

bool DecoupeCourante(char* ligne, std::size_t taille, ChampsActe& champs) {
  if (taille > kLongueurCourante) return false;
  const std::size_t fin = taille > 0 && ligne[taille - 1] == '\r' ? taille - 1 : taille;
  if (fin < 2) return false;
  const Masques m = Masque(ligne, fin);
  if (!FormeCourante(m, fin)) return false;

  std::size_t debut = 1, k = 0;
  for (std::size_t w = 0; w < kMots; ++w) {
    for (std::uint64_t s = m.pointsVirgules[w]; s != 0; s &= s - 1) {
      const std::size_t separateur = 64 * w + static_cast<std::size_t>(std::countr_zero(s));
      champs.champ[k++] = std::string_view(ligne + debut, separateur - 1 - debut);
      debut = separateur + 2;
    }
  }
  champs.champ[8] = std::string_view(ligne + debut, fin - 1 - debut);

  if (m.hauts && EstUtf8(std::string_view(ligne, fin))) {
    for (std::string_view& champ : champs.champ) {
      char* octets = ligne + (champ.data() - ligne);
      champ = std::string_view(octets, Utf8EnWindows1252SurPlace(octets, champ.size()));
    }
  }
  return true;
}

std::string_view LigneLue(char* brute, std::size_t taille) {
  std::size_t o = 0;
  for (std::size_t debut = 0; debut < taille;) {
    const void* cr = std::memchr(brute + debut, '\r', taille - debut);
    const std::size_t fin = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - brute) : taille;
    std::memmove(brute + o, brute + debut, fin - debut);
    o += fin - debut;
    debut = fin + 1;
  }
  if (EstUtf8(std::string_view(brute, o))) o = Utf8EnWindows1252SurPlace(brute, o);
  return std::string_view(brute, o);
}

}  // namespace obitrans
