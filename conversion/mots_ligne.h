// What the fast readings of both forms share: a line's bytes read 64 at a
// time into words of bits, one version for each width of vector, the bits
// taken out one by one, and the accented letters turned out of UTF-8 where
// they stand. Only balayage_ligne.cpp and balayage_largeur_fixe.cpp include
// it: each compiles its whole scan once for each width, these functions
// inlined, so that the words stay in registers.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "largeur_vecteurs.h"
#include "windows1252.h"

namespace obitrans::mots {

// One bit a byte of 64 bytes of a line: its quotes, its ";", its bytes from
// 0x80 up, its CR and NUL, its LFs; and for the fixed-width form (`Fixe`)
// its spaces and its bytes below 0x20, which the semicolon form does without.
struct Mot {
  std::uint64_t guillemets, pointsVirgules, hauts, interdits, lfs, espaces, controles;
};

// The bits of the 64 bytes at `octets`, one version for each width of
// vector, the same bits from each.
using LitMot = Mot (*)(const char* octets);

template <bool Fixe>
Mot MotOctets(const char* octets) {
  Mot mot{};
  for (std::size_t k = 0; k < 64; ++k) {
    const char c = octets[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '"') mot.guillemets |= bit;
    if (c == ';') mot.pointsVirgules |= bit;
    if (static_cast<unsigned char>(c) >= 0x80) mot.hauts |= bit;
    if (c == '\r' || c == '\0') mot.interdits |= bit;
    if (c == '\n') mot.lfs |= bit;
    if (Fixe && c == ' ') mot.espaces |= bit;
    if (Fixe && static_cast<unsigned char>(c) < 0x20) mot.controles |= bit;
  }
  return mot;
}

#ifdef OBITRANS_SSE2
inline std::uint64_t Bits16(__m128i egaux, int j) {
  return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(egaux))} << (16 * j);
}

template <bool Fixe>
Mot MotSse2(const char* octets) {
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128(), lf = _mm_set1_epi8('\n');
  Mot mot{};
  for (int j = 0; j < 4; ++j) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + 16 * j));
    mot.guillemets |= Bits16(_mm_cmpeq_epi8(v, guillemet), j);
    mot.pointsVirgules |= Bits16(_mm_cmpeq_epi8(v, pointVirgule), j);
    mot.hauts |= Bits16(v, j);
    mot.interdits |= Bits16(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)), j);
    mot.lfs |= Bits16(_mm_cmpeq_epi8(v, lf), j);
    if constexpr (Fixe) {
      mot.espaces |= Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), j);
      mot.controles |= Bits16(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v), j);
    }
  }
  return mot;
}
#endif

#ifdef OBITRANS_AVX
[[gnu::target("avx2")]] inline std::uint64_t Bits32(__m256i bas, __m256i haut) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(bas))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(haut))} << 32;
}

template <bool Fixe>
[[gnu::target("avx2")]] Mot MotAvx2(const char* octets) {
  const __m256i bas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets));
  const __m256i haut = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets + 32));
  const __m256i guillemet = _mm256_set1_epi8('"'), pointVirgule = _mm256_set1_epi8(';'),
                retour = _mm256_set1_epi8('\r'), nul = _mm256_setzero_si256(), lf = _mm256_set1_epi8('\n');
  Mot mot{Bits32(_mm256_cmpeq_epi8(bas, guillemet), _mm256_cmpeq_epi8(haut, guillemet)),
          Bits32(_mm256_cmpeq_epi8(bas, pointVirgule), _mm256_cmpeq_epi8(haut, pointVirgule)),
          Bits32(bas, haut),
          Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(bas, retour), _mm256_cmpeq_epi8(bas, nul)),
                 _mm256_or_si256(_mm256_cmpeq_epi8(haut, retour), _mm256_cmpeq_epi8(haut, nul))),
          Bits32(_mm256_cmpeq_epi8(bas, lf), _mm256_cmpeq_epi8(haut, lf)), 0, 0};
  if constexpr (Fixe) {
    const __m256i espace = _mm256_set1_epi8(' '), controle = _mm256_set1_epi8(0x1F);
    mot.espaces = Bits32(_mm256_cmpeq_epi8(bas, espace), _mm256_cmpeq_epi8(haut, espace));
    mot.controles = Bits32(_mm256_cmpeq_epi8(_mm256_min_epu8(bas, controle), bas),
                           _mm256_cmpeq_epi8(_mm256_min_epu8(haut, controle), haut));
  }
  return mot;
}

template <bool Fixe>
[[gnu::target("avx512bw")]] Mot MotAvx512(const char* octets) {
  const __m512i v = _mm512_loadu_si512(octets);
  Mot mot{_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"')), _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(';')),
          _mm512_movepi8_mask(v),
          _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512()),
          _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')), 0, 0};
  if constexpr (Fixe) {
    mot.espaces = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
    mot.controles = _mm512_cmplt_epu8_mask(v, _mm512_set1_epi8(0x20));
  }
  return mot;
}
#endif

// The bits of N words of a line, one for each of its first 64·N bytes.
template <std::size_t N>
using Bits = std::array<std::uint64_t, N>;

// In word `w` of a line, the bits of its places below `p`.
constexpr std::uint64_t SousPlace(std::size_t w, std::size_t p) {
  const std::size_t dedans = p - std::min(p, 64 * w);
  return dedans >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dedans) - 1;
}

// The bits of `bits` below place `p`, and from it on.
template <std::size_t N>
Bits<N> Avant(Bits<N> bits, std::size_t p) {
  for (std::size_t w = 0; w < N; ++w) bits[w] &= SousPlace(w, p);
  return bits;
}
template <std::size_t N>
Bits<N> Depuis(Bits<N> bits, std::size_t p) {
  for (std::size_t w = 0; w < N; ++w) bits[w] &= ~SousPlace(w, p);
  return bits;
}

// Whether no bit is set.
template <std::size_t N>
bool Aucun(const Bits<N>& bits) {
  std::uint64_t tous = 0;
  for (std::uint64_t b : bits) tous |= b;
  return tous == 0;
}

template <std::size_t N>
std::size_t Compte(const Bits<N>& bits) {
  std::size_t n = 0;
  for (std::uint64_t b : bits) n += static_cast<std::size_t>(std::popcount(b));
  return n;
}

// The lowest bit of `bits`, which has one, taken out: its place. Two words,
// the line of nearly every record, are read without a loop.
template <std::size_t N>
std::size_t RetireBas(Bits<N>& bits) {
  if constexpr (N == 1) {
    const auto place = static_cast<std::size_t>(std::countr_zero(bits[0]));
    bits[0] &= bits[0] - 1;
    return place;
  } else if constexpr (N == 2) {
    const bool bas = bits[0] != 0;
    const std::uint64_t mot = bas ? bits[0] : bits[1];
    const std::size_t place = (bas ? 0 : 64) + static_cast<std::size_t>(std::countr_zero(mot));
    bits[0] = bas ? bits[0] & (bits[0] - 1) : 0;
    bits[1] = bas ? bits[1] : bits[1] & (bits[1] - 1);
    return place;
  } else {
    std::size_t w = 0;
    while (bits[w] == 0) ++w;
    const std::size_t place = 64 * w + static_cast<std::size_t>(std::countr_zero(bits[w]));
    bits[w] &= bits[w] - 1;
    return place;
  }
}

// Moves the `n` bytes at `s` to `o`, and more: 64 bytes at a time, at least
// once, with no loop to guess the end of when they are fewer than 64·N.
// Both sides have the room, a line its margin past the LF and the
// conversion buffer its own.
template <std::size_t N>
void Copie64(char* o, const char* s, std::size_t n) {
  std::memcpy(o, s, 64);
  if constexpr (N > 1)
    for (std::size_t k = 64; k < n; k += 64) std::memcpy(o + k, s + k, 64);
}

// The `taille` bytes at `s` out of UTF-8 into `sortie`, `hauts` giving where
// their high bytes are: the ASCII runs between them are moved whole and the
// accented letters (two bytes, C3 or C2 then one) decoded on the spot. False
// at a sequence that is not valid UTF-8. The byte after the text is a quote,
// a CR or an LF, never taken for the second byte of a letter.
template <std::size_t N>
bool ConvertitTexte(const char* s, std::size_t taille, Bits<N> hauts, char* sortie, std::size_t& longueur) {
  char* o = sortie;
  std::size_t p = 0;
  while (!Aucun(hauts)) {
    const std::size_t h = RetireBas(hauts);
    Copie64<N>(o, s + p, h - p);
    o += h - p;
    const auto premier = static_cast<unsigned char>(s[h]), second = static_cast<unsigned char>(s[h + 1]);
    std::size_t n = 2;
    if (premier == 0xC3 && (second & 0xC0) == 0x80) {
      *o++ = static_cast<char>(second + 0x40);
    } else if (premier == 0xC2 && second >= 0xA0 && second <= 0xBF) {
      *o++ = static_cast<char>(second);
    } else {
      n = CaractereUtf8(std::string_view(s + h, taille - h), *o++);
      if (n == 0) return false;
    }
    p = h + n;
    hauts = Depuis(hauts, p);
  }
  Copie64<N>(o, s + p, taille - p);
  longueur = static_cast<std::size_t>(o - sortie) + taille - p;
  return true;
}

#ifdef OBITRANS_AVX
// The bits of N words moved up one place, the top of each into the next.
template <std::size_t N>
constexpr Bits<N> Suivants(const Bits<N>& bits) {
  Bits<N> suivants;
  for (std::size_t w = 0; w < N; ++w) suivants[w] = bits[w] << 1 | (w > 0 ? bits[w - 1] >> 63 : 0);
  return suivants;
}

// A line whose high bytes (`hauts`, none from its end on) are all letters
// of Windows-1252's upper half in two bytes (C2 A0-BF, C3 80-BF), nearly
// every accented line, out of UTF-8 at once into `converti`: the second
// byte of each letter corrected and the first dropped, each word compressed
// after what is left of the one before. `gardes` tells which bytes of each
// word are kept. False, and nothing given, for a line with any other high
// byte. Words past the one that holds the LF at `lf` are not read: past it
// only the margin may be.
template <std::size_t N>
[[gnu::target("avx512bw,avx512vbmi2")]] bool CompresseUtf8(const char* ligne, std::size_t lf, const Bits<N>& hauts,
                                                            char* converti, Bits<N>& gardes) {
  __m512i mots[N];
  Bits<N> c2, c3, suites, suitesA0, premiers;
  for (std::size_t w = 0; w < N; ++w) {
    mots[w] = 64 * w <= lf ? _mm512_loadu_si512(ligne + 64 * w) : _mm512_setzero_si512();
    c2[w] = _mm512_cmpeq_epi8_mask(mots[w], _mm512_set1_epi8(static_cast<char>(0xC2))) & hauts[w];
    c3[w] = _mm512_cmpeq_epi8_mask(mots[w], _mm512_set1_epi8(static_cast<char>(0xC3))) & hauts[w];
    suites[w] = _mm512_cmpeq_epi8_mask(_mm512_and_si512(mots[w], _mm512_set1_epi8(static_cast<char>(0xC0))),
                                       _mm512_set1_epi8(static_cast<char>(0x80))) & hauts[w];
    suitesA0[w] = _mm512_cmpeq_epi8_mask(_mm512_and_si512(mots[w], _mm512_set1_epi8(static_cast<char>(0xE0))),
                                         _mm512_set1_epi8(static_cast<char>(0xA0))) & hauts[w];
    premiers[w] = c2[w] | c3[w];
  }
  const Bits<N> apresPremiers = Suivants(premiers), apresC2 = Suivants(c2), apresC3 = Suivants(c3);
  for (std::size_t w = 0; w < N; ++w)
    if ((premiers[w] | suites[w]) != hauts[w] || suites[w] != apresPremiers[w] || (apresC2[w] & ~suitesA0[w]) != 0)
      return false;
  std::size_t o = 0;
  for (std::size_t w = 0; w < N; ++w) {
    gardes[w] = ~premiers[w];
    const __m512i corriges = _mm512_mask_add_epi8(mots[w], apresC3[w], mots[w], _mm512_set1_epi8(0x40));
    _mm512_storeu_si512(converti + o, _mm512_maskz_compress_epi8(gardes[w], corriges));
    o += static_cast<std::size_t>(std::popcount(gardes[w]));
  }
  return true;
}
#endif

}  // namespace obitrans::mots
