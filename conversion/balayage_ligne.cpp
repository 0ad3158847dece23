#include "balayage_ligne.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "largeur_vecteurs.h"
#include "windows1252.h"

namespace obitrans {

namespace {

// One bit a byte of 64 bytes of a line: its quotes, its ";", its bytes
// from 0x80 up, its CR and NUL, and its LFs.
struct Mot {
  std::uint64_t guillemets, pointsVirgules, hauts, interdits, lfs;
};

// The bits of a line whose LF is within its first 64·N bytes, up to `fin`
// (its LF, or the CR before it, excluded): the words past it are empty.
// Lines of up to 127 bytes, nearly all of them, take N = 2, which the
// compiler keeps in registers; longer ones the words for kLongueurCourante.
template <std::size_t N>
struct Masques {
  using Bits = std::array<std::uint64_t, N>;
  Bits guillemets{}, pointsVirgules{}, hauts{}, interdits{};
  std::size_t taille = 0;  // up to the LF
  std::size_t fin = 0;
};
constexpr std::size_t kMotsCourts = 2;
constexpr std::size_t kMotsLongs = kLongueurCourante / 64 + 1;

// In word `w` of a line, the bits of its places below `p`.
constexpr std::uint64_t SousPlace(std::size_t w, std::size_t p) {
  const std::size_t dedans = p - std::min(p, 64 * w);
  return dedans >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dedans) - 1;
}

// The bits of `bits` below place `p`, and from it on.
template <std::size_t N>
std::array<std::uint64_t, N> Avant(std::array<std::uint64_t, N> bits, std::size_t p) {
  for (std::size_t w = 0; w < N; ++w) bits[w] &= SousPlace(w, p);
  return bits;
}
template <std::size_t N>
std::array<std::uint64_t, N> Depuis(std::array<std::uint64_t, N> bits, std::size_t p) {
  for (std::size_t w = 0; w < N; ++w) bits[w] &= ~SousPlace(w, p);
  return bits;
}

// The bits of the 64 bytes at `octets`, one version for each width of
// vector, the same bits from each.
using LitMot = Mot (*)(const char* octets);

Mot MotOctets(const char* octets) {
  Mot mot{0, 0, 0, 0, 0};
  for (std::size_t k = 0; k < 64; ++k) {
    const char c = octets[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '"') mot.guillemets |= bit;
    if (c == ';') mot.pointsVirgules |= bit;
    if (static_cast<unsigned char>(c) >= 0x80) mot.hauts |= bit;
    if (c == '\r' || c == '\0') mot.interdits |= bit;
    if (c == '\n') mot.lfs |= bit;
  }
  return mot;
}

#ifdef OBITRANS_SSE2
std::uint64_t Bits16(__m128i egaux, int j) {
  return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(egaux))} << (16 * j);
}

Mot MotSse2(const char* octets) {
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128(), lf = _mm_set1_epi8('\n');
  Mot mot{0, 0, 0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + 16 * j));
    mot.guillemets |= Bits16(_mm_cmpeq_epi8(v, guillemet), j);
    mot.pointsVirgules |= Bits16(_mm_cmpeq_epi8(v, pointVirgule), j);
    mot.hauts |= Bits16(v, j);
    mot.interdits |= Bits16(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)), j);
    mot.lfs |= Bits16(_mm_cmpeq_epi8(v, lf), j);
  }
  return mot;
}
#endif

#ifdef OBITRANS_AVX
[[gnu::target("avx2")]] std::uint64_t Bits32(__m256i bas, __m256i haut) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(bas))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(haut))} << 32;
}

[[gnu::target("avx2")]] Mot MotAvx2(const char* octets) {
  const __m256i bas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets));
  const __m256i haut = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets + 32));
  const __m256i guillemet = _mm256_set1_epi8('"'), pointVirgule = _mm256_set1_epi8(';'),
                retour = _mm256_set1_epi8('\r'), nul = _mm256_setzero_si256(), lf = _mm256_set1_epi8('\n');
  return Mot{Bits32(_mm256_cmpeq_epi8(bas, guillemet), _mm256_cmpeq_epi8(haut, guillemet)),
             Bits32(_mm256_cmpeq_epi8(bas, pointVirgule), _mm256_cmpeq_epi8(haut, pointVirgule)),
             Bits32(bas, haut),
             Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(bas, retour), _mm256_cmpeq_epi8(bas, nul)),
                    _mm256_or_si256(_mm256_cmpeq_epi8(haut, retour), _mm256_cmpeq_epi8(haut, nul))),
             Bits32(_mm256_cmpeq_epi8(bas, lf), _mm256_cmpeq_epi8(haut, lf))};
}

[[gnu::target("avx512bw")]] Mot MotAvx512(const char* octets) {
  const __m512i v = _mm512_loadu_si512(octets);
  return Mot{_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"')), _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(';')),
             _mm512_movepi8_mask(v),
             _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512()),
             _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'))};
}
#endif

// The bits of the line at `ligne`, read 64 bytes at a time up to the 64 that
// hold its LF, never further; false when its LF is not within N words.
template <LitMot lit, std::size_t N>
bool MasqueLigne(const char* ligne, Masques<N>& m) {
  for (std::size_t w = 0; w < N; ++w) {
    const Mot mot = lit(ligne + 64 * w);
    m.guillemets[w] = mot.guillemets;
    m.pointsVirgules[w] = mot.pointsVirgules;
    m.hauts[w] = mot.hauts;
    m.interdits[w] = mot.interdits;
    if (mot.lfs != 0) {
      m.taille = 64 * w + static_cast<std::size_t>(std::countr_zero(mot.lfs));
      m.fin = m.taille > 0 && ligne[m.taille - 1] == '\r' ? m.taille - 1 : m.taille;
      // Bits from `fin` on are not the line's.
      m.guillemets = Avant(m.guillemets, m.fin);
      m.pointsVirgules = Avant(m.pointsVirgules, m.fin);
      m.hauts = Avant(m.hauts, m.fin);
      m.interdits = Avant(m.interdits, m.fin);
      return true;
    }
  }
  return false;
}

// Whether no bit is set.
template <std::size_t N>
bool Aucun(const std::array<std::uint64_t, N>& bits) {
  std::uint64_t tous = 0;
  for (std::uint64_t b : bits) tous |= b;
  return tous == 0;
}

// The quotes of the common shape in bits: at the first and last bytes and on
// each side of every ";", eighteen distinct places, so that no field lacks
// its quotes or holds one. The count of ";" is the caller's.
template <std::size_t N>
bool FormeCourante(const Masques<N>& m) {
  const auto& pv = m.pointsVirgules;
  std::uint64_t ecarts = 0;
  for (std::size_t w = 0; w < N; ++w) {
    const std::uint64_t avant = (pv[w] >> 1) | (w + 1 < N ? pv[w + 1] << 63 : 0);
    const std::uint64_t apres = (pv[w] << 1) | (w > 0 ? pv[w - 1] >> 63 : 0);
    std::uint64_t bords = w == 0 ? 1 : 0;
    if (w == (m.fin - 1) / 64) bords |= std::uint64_t{1} << ((m.fin - 1) % 64);
    ecarts |= (avant & apres) | (avant & bords) | (apres & bords) | (m.guillemets[w] ^ (avant | apres | bords));
  }
  return ecarts == 0;
}

// The lowest bit of `bits`, which has one, taken out: its place. Two words,
// the line of nearly every record, are read without a loop.
template <std::size_t N>
std::size_t RetireBas(std::array<std::uint64_t, N>& bits) {
  if constexpr (N == 2) {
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

template <std::size_t N>
std::size_t Compte(const std::array<std::uint64_t, N>& bits) {
  std::size_t n = 0;
  for (std::uint64_t b : bits) n += static_cast<std::size_t>(std::popcount(b));
  return n;
}

// The nine fields between the quotes; the caller has counted eight ";".
template <std::size_t N>
void Decoupe(const Masques<N>& m, const char* ligne, ChampsActe& champs) {
  auto separateurs = m.pointsVirgules;
  std::size_t debut = 1;
  for (std::size_t k = 0; k < 8; ++k) {
    const std::size_t separateur = RetireBas(separateurs);
    champs.champ[k] = std::string_view(ligne + debut, separateur - 1 - debut);
    debut = separateur + 2;
  }
  champs.champ[8] = std::string_view(ligne + debut, m.fin - 1 - debut);
}

// The high bytes of the `taille` bytes (at most 64) at `debut`, one bit each.
template <std::size_t N>
std::uint64_t HautsEntre(const Masques<N>& m, std::size_t debut, std::size_t taille) {
  const std::size_t w = debut / 64, decalage = debut % 64;
  std::uint64_t bits = m.hauts[w] >> decalage;
  if (decalage != 0 && w + 1 < N) bits |= m.hauts[w + 1] << (64 - decalage);
  return taille < 64 ? bits & ((std::uint64_t{1} << taille) - 1) : bits;
}

// Moves the at most 64 bytes from `s` up to a field's end, and more: 64
// bytes in one piece, with no loop to guess the end of. Both sides have the
// room, the line its margin past the LF and `converti` its own.
void Copie64(char* o, const char* s) { std::memcpy(o, s, 64); }

// A field of at most 64 bytes out of UTF-8 into `sortie`, `hauts` giving
// where its high bytes are: the ASCII runs between them are moved whole and
// the accented letters (two bytes, C3 or C2 then one) decoded on the spot.
// False at a sequence that is not valid UTF-8. The byte after a field is a
// quote, never taken for the second byte of a letter.
bool ConvertitChamp(std::string_view champ, std::uint64_t hauts, char* sortie, std::size_t& longueur) {
  const char* const s = champ.data();
  char* o = sortie;
  std::size_t p = 0;
  while (hauts != 0) {
    const auto h = static_cast<std::size_t>(std::countr_zero(hauts));
    Copie64(o, s + p);
    o += h - p;
    const auto premier = static_cast<unsigned char>(s[h]), second = static_cast<unsigned char>(s[h + 1]);
    std::size_t n = 2;
    if (premier == 0xC3 && (second & 0xC0) == 0x80) {
      *o++ = static_cast<char>(second + 0x40);
    } else if (premier == 0xC2 && second >= 0xA0 && second <= 0xBF) {
      *o++ = static_cast<char>(second);
    } else {
      n = CaractereUtf8(champ.substr(h), *o++);
      if (n == 0) return false;
    }
    p = h + n;
    hauts = p < 64 ? hauts & (~std::uint64_t{0} << p) : 0;
  }
  Copie64(o, s + p);
  longueur = static_cast<std::size_t>(o - sortie) + champ.size() - p;
  return true;
}

// A converter of a whole short line out of UTF-8, for the widths that have
// one: false, and nothing given, for a line it does not take.
using ConvertitLigne = bool (*)(const Masques<kMotsCourts>& m, const char* ligne, char* converti, ChampsActe& champs);

template <ConvertitLigne convertit, std::size_t N>
std::size_t DecoupeMasques(const Masques<N>& m, const char* ligne, char* converti, ChampsActe& champs) {
  if (m.fin < 2 || !Aucun(m.interdits) || !FormeCourante(m) || Compte(m.pointsVirgules) != 8) return kPasCourante;
  if constexpr (convertit != nullptr && N == kMotsCourts) {
    if (!Aucun(m.hauts) && convertit(m, ligne, converti, champs)) return m.taille;
  }
  Decoupe(m, ligne, champs);
  if (Aucun(m.hauts)) return m.taille;

  // A line that is valid UTF-8 is so field by field: the quotes and ";"
  // between them are ASCII. Each field with a high byte, found from the
  // count of ";" before that byte, is converted at its own place in
  // `converti`; one invalid sequence keeps every byte as read.
  auto hauts = m.hauts;
  while (!Aucun(hauts)) {
    const std::size_t h = RetireBas(hauts);
    std::string_view& champ = champs.champ[Compte(Avant(m.pointsVirgules, h))];
    const auto position = static_cast<std::size_t>(champ.data() - ligne);
    std::size_t longueur = 0;
    const bool valide = champ.size() <= 64
                            ? ConvertitChamp(champ, HautsEntre(m, position, champ.size()), converti + position, longueur)
                            : Utf8EnWindows1252(champ, converti + position, longueur);
    if (!valide) {
      Decoupe(m, ligne, champs);
      return m.taille;
    }
    hauts = Depuis(hauts, position + champ.size());
    champ = std::string_view(converti + position, longueur);
  }
  return m.taille;
}

template <LitMot lit, ConvertitLigne convertit = nullptr>
std::size_t DecoupeAvec(const char* ligne, char* converti, ChampsActe& champs) {
  Masques<kMotsCourts> courte;
  if (MasqueLigne<lit>(ligne, courte)) return DecoupeMasques<convertit>(courte, ligne, converti, champs);
  Masques<kMotsLongs> longue;
  if (!MasqueLigne<lit>(ligne, longue) || longue.taille > kLongueurCourante) return kPasCourante;
  return DecoupeMasques<convertit>(longue, ligne, converti, champs);
}

#ifdef OBITRANS_AVX
// The bits of two words moved up one place, the top of the first into the second.
constexpr std::array<std::uint64_t, 2> Suivants(const std::array<std::uint64_t, 2>& bits) {
  return {bits[0] << 1, bits[1] << 1 | bits[0] >> 63};
}

// A short line whose high bytes are all letters of Windows-1252's upper
// half in two bytes (C2 A0-BF, C3 80-BF), nearly every accented line: the
// second byte of each letter corrected and the first dropped, the whole
// line at once into `converti`, and its fields split there. Any other high
// byte is left to the field by field conversion.
[[gnu::target("avx512bw,avx512vbmi2,bmi2")]] bool ConvertitAvx512(const Masques<kMotsCourts>& m, const char* ligne,
                                                                   char* converti, ChampsActe& champs) {
  // The second word only when the line reaches it: past its LF only the
  // margin may be read.
  const __m512i mots[2] = {_mm512_loadu_si512(ligne),
                           m.taille >= 64 ? _mm512_loadu_si512(ligne + 64) : _mm512_setzero_si512()};
  std::array<std::uint64_t, 2> c2, c3, suites, suitesA0;
  for (std::size_t w = 0; w < 2; ++w) {
    c2[w] = _mm512_cmpeq_epi8_mask(mots[w], _mm512_set1_epi8(static_cast<char>(0xC2))) & m.hauts[w];
    c3[w] = _mm512_cmpeq_epi8_mask(mots[w], _mm512_set1_epi8(static_cast<char>(0xC3))) & m.hauts[w];
    suites[w] = _mm512_cmpeq_epi8_mask(_mm512_and_si512(mots[w], _mm512_set1_epi8(static_cast<char>(0xC0))),
                                       _mm512_set1_epi8(static_cast<char>(0x80))) & m.hauts[w];
    suitesA0[w] = _mm512_cmpeq_epi8_mask(_mm512_and_si512(mots[w], _mm512_set1_epi8(static_cast<char>(0xE0))),
                                         _mm512_set1_epi8(static_cast<char>(0xA0))) & m.hauts[w];
  }
  const std::array<std::uint64_t, 2> premiers = {c2[0] | c3[0], c2[1] | c3[1]};
  const auto apresPremiers = Suivants(premiers), apresC2 = Suivants(c2), apresC3 = Suivants(c3);
  for (std::size_t w = 0; w < 2; ++w)
    if ((premiers[w] | suites[w]) != m.hauts[w] || suites[w] != apresPremiers[w] || (apresC2[w] & ~suitesA0[w]) != 0)
      return false;

  // Each word compressed on its own, the second after what is left of the first.
  const std::array<std::uint64_t, 2> gardes = {~premiers[0], ~premiers[1]};
  const auto gardes0 = static_cast<std::size_t>(std::popcount(gardes[0]));
  for (std::size_t w = 0; w < 2; ++w) {
    const __m512i corriges = _mm512_mask_add_epi8(mots[w], apresC3[w], mots[w], _mm512_set1_epi8(0x40));
    _mm512_storeu_si512(converti + gardes0 * w, _mm512_maskz_compress_epi8(gardes[w], corriges));
  }
  // The ";" of the converted line: those of each word, without the dropped places.
  Masques<kMotsCourts> c;
  const std::uint64_t pv0 = _pext_u64(m.pointsVirgules[0], gardes[0]), pv1 = _pext_u64(m.pointsVirgules[1], gardes[1]);
  c.pointsVirgules = gardes0 == 64 ? std::array<std::uint64_t, 2>{pv0, pv1}
                                   : std::array<std::uint64_t, 2>{pv0 | pv1 << gardes0, pv1 >> (64 - gardes0)};
  c.fin = m.fin - static_cast<std::size_t>(std::popcount(premiers[0]) + std::popcount(premiers[1]));
  Decoupe(c, converti, champs);
  return true;
}
#endif

// The whole scan compiled once for each width, its reads of 64 bytes
// inlined, so that the masks stay in registers rather than go through
// memory at each call.
[[gnu::flatten]] std::size_t DecoupeOctets(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotOctets>(ligne, converti, champs);
}
#ifdef OBITRANS_SSE2
[[gnu::flatten]] std::size_t DecoupeSse2(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotSse2>(ligne, converti, champs);
}
#endif
#ifdef OBITRANS_AVX
[[gnu::target("avx2"), gnu::flatten]] std::size_t DecoupeAvx2(const char* ligne, char* converti,
                                                              ChampsActe& champs) {
  return DecoupeAvec<MotAvx2>(ligne, converti, champs);
}
[[gnu::target("avx512bw,avx512vbmi2,bmi2"), gnu::flatten]] std::size_t DecoupeAvx512(const char* ligne,
                                                                                   char* converti,
                                                                                   ChampsActe& champs) {
  return DecoupeAvec<MotAvx512, ConvertitAvx512>(ligne, converti, champs);
}
#endif

}  // namespace

std::size_t DecoupeCourante(const char* ligne, char* converti, ChampsActe& champs) {
  switch (LargeurEnCours()) {
#ifdef OBITRANS_AVX
    case Largeur::Avx512:
      return DecoupeAvx512(ligne, converti, champs);
    case Largeur::Avx2:
      return DecoupeAvx2(ligne, converti, champs);
#endif
#ifdef OBITRANS_SSE2
    case Largeur::Sse2:
      return DecoupeSse2(ligne, converti, champs);
#endif
    default:
      return DecoupeOctets(ligne, converti, champs);
  }
}

std::string_view LigneLue(char* brute, std::size_t taille) {
  std::size_t o = 0;
  for (std::size_t debut = 0; debut < taille;) {
    const void* cr = std::memchr(brute + debut, '\r', taille - debut);
    const std::size_t fin = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - brute) : taille;
    if (o != debut) std::memmove(brute + o, brute + debut, fin - debut);
    o += fin - debut;
    debut = fin + 1;
  }
  if (EstUtf8(std::string_view(brute, o))) Utf8EnWindows1252(std::string_view(brute, o), brute, o);
  return std::string_view(brute, o);
}

}  // namespace obitrans
