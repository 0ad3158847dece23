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

// Words of 64 bits for a line of kLongueurCourante bytes, one more for its
// LF, and one more still, empty, so that 64 bits from any place of the line
// can be read.
constexpr std::size_t kMots = kLongueurCourante / 64 + 2;

// One bit a byte of 64 bytes of the line: its quotes, its ";", its bytes
// from 0x80 up, and its CR and NUL.
struct Mot {
  std::uint64_t guillemets, pointsVirgules, hauts, interdits;
};

// The bits of a line up to `fin` (its LF, or the CR before it, excluded);
// past the LF's word only the next one is set, empty.
struct Masques {
  std::array<Mot, kMots> mots;
  std::size_t taille = 0;  // up to the LF
  std::size_t fin = 0;
  std::size_t nombre = 0;  // words in use
  bool interdits = false, hauts = false;
};

// The bits of the 64 bytes at `octets` into `mot`; returns those of its LFs.
// One version for each width of vector, the same bits from each.
using LitMot = std::uint64_t (*)(const char* octets, Mot& mot);

std::uint64_t MotOctets(const char* octets, Mot& mot) {
  mot = Mot{0, 0, 0, 0};
  std::uint64_t lfs = 0;
  for (std::size_t k = 0; k < 64; ++k) {
    const char c = octets[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '"') mot.guillemets |= bit;
    if (c == ';') mot.pointsVirgules |= bit;
    if (static_cast<unsigned char>(c) >= 0x80) mot.hauts |= bit;
    if (c == '\r' || c == '\0') mot.interdits |= bit;
    if (c == '\n') lfs |= bit;
  }
  return lfs;
}

#ifdef OBITRANS_SSE2
std::uint64_t Bits16(__m128i egaux, int j) {
  return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(egaux))} << (16 * j);
}

std::uint64_t MotSse2(const char* octets, Mot& mot) {
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128(), lf = _mm_set1_epi8('\n');
  mot = Mot{0, 0, 0, 0};
  std::uint64_t lfs = 0;
  for (int j = 0; j < 4; ++j) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + 16 * j));
    mot.guillemets |= Bits16(_mm_cmpeq_epi8(v, guillemet), j);
    mot.pointsVirgules |= Bits16(_mm_cmpeq_epi8(v, pointVirgule), j);
    mot.hauts |= Bits16(v, j);
    mot.interdits |= Bits16(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)), j);
    lfs |= Bits16(_mm_cmpeq_epi8(v, lf), j);
  }
  return lfs;
}
#endif

#ifdef OBITRANS_AVX
[[gnu::target("avx2")]] std::uint64_t Bits32(__m256i bas, __m256i haut) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(bas))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(haut))} << 32;
}

[[gnu::target("avx2")]] std::uint64_t MotAvx2(const char* octets, Mot& mot) {
  const __m256i bas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets));
  const __m256i haut = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(octets + 32));
  const __m256i guillemet = _mm256_set1_epi8('"'), pointVirgule = _mm256_set1_epi8(';'),
                retour = _mm256_set1_epi8('\r'), nul = _mm256_setzero_si256(), lf = _mm256_set1_epi8('\n');
  mot.guillemets = Bits32(_mm256_cmpeq_epi8(bas, guillemet), _mm256_cmpeq_epi8(haut, guillemet));
  mot.pointsVirgules = Bits32(_mm256_cmpeq_epi8(bas, pointVirgule), _mm256_cmpeq_epi8(haut, pointVirgule));
  mot.hauts = Bits32(bas, haut);
  mot.interdits = Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(bas, retour), _mm256_cmpeq_epi8(bas, nul)),
                         _mm256_or_si256(_mm256_cmpeq_epi8(haut, retour), _mm256_cmpeq_epi8(haut, nul)));
  return Bits32(_mm256_cmpeq_epi8(bas, lf), _mm256_cmpeq_epi8(haut, lf));
}

[[gnu::target("avx512bw")]] std::uint64_t MotAvx512(const char* octets, Mot& mot) {
  const __m512i v = _mm512_loadu_si512(octets);
  mot.guillemets = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('"'));
  mot.pointsVirgules = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(';'));
  mot.hauts = _mm512_movepi8_mask(v);
  mot.interdits = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512());
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
}
#endif

// The bits of the line at `ligne`, read 64 bytes at a time up to the 64 that
// hold its LF, never further; false for a line longer than kLongueurCourante.
template <LitMot lit>
bool MasqueLigne(const char* ligne, Masques& m) {
  std::size_t taille = 0;
  for (std::size_t w = 0;; ++w) {
    if (64 * w > kLongueurCourante) return false;
    const std::uint64_t lfs = lit(ligne + 64 * w, m.mots[w]);
    if (lfs != 0) {
      taille = 64 * w + static_cast<std::size_t>(std::countr_zero(lfs));
      break;
    }
  }
  if (taille > kLongueurCourante) return false;
  m.taille = taille;
  m.fin = taille > 0 && ligne[taille - 1] == '\r' ? taille - 1 : taille;
  m.nombre = (m.fin + 63) / 64;
  // Bits from `fin` on are not the line's: they are in its last word or the
  // LF's, which may be the next.
  const std::size_t dernier = taille / 64;
  m.mots[dernier + 1] = Mot{0, 0, 0, 0};
  for (std::size_t w = m.fin / 64; w <= dernier; ++w) {
    const std::size_t dedans = m.fin - std::min(m.fin, 64 * w);
    const std::uint64_t garde = (std::uint64_t{1} << dedans) - 1;  // dedans < 64
    Mot& mot = m.mots[w];
    mot.guillemets &= garde;
    mot.pointsVirgules &= garde;
    mot.hauts &= garde;
    mot.interdits &= garde;
  }
  std::uint64_t hauts = 0, interdits = 0;
  for (std::size_t w = 0; w <= dernier; ++w) {
    hauts |= m.mots[w].hauts;
    interdits |= m.mots[w].interdits;
  }
  m.hauts = hauts != 0;
  m.interdits = interdits != 0;
  return true;
}

// The quotes of the common shape in bits: at the first and last bytes and on
// each side of every ";", eighteen distinct places, so that no field lacks
// its quotes or holds one. The count of ";" is the caller's.
bool FormeCourante(const Masques& m, std::size_t fin) {
  for (std::size_t w = 0; w < m.nombre; ++w) {
    const Mot& mot = m.mots[w];
    const std::uint64_t avant = (mot.pointsVirgules >> 1) | (w + 1 < m.nombre ? m.mots[w + 1].pointsVirgules << 63 : 0);
    const std::uint64_t apres = (mot.pointsVirgules << 1) | (w > 0 ? m.mots[w - 1].pointsVirgules >> 63 : 0);
    std::uint64_t bords = w == 0 ? 1 : 0;
    if (w == (fin - 1) / 64) bords |= std::uint64_t{1} << ((fin - 1) % 64);
    if (((avant & apres) | (avant & bords) | (apres & bords)) != 0) return false;
    if (mot.guillemets != (avant | apres | bords)) return false;
  }
  return true;
}

// The nine fields between the quotes; false unless there are eight ";".
bool Decoupe(const Masques& m, const char* ligne, std::size_t fin, ChampsActe& champs) {
  std::size_t debut = 1, k = 0;
  for (std::size_t w = 0; w < m.nombre; ++w) {
    for (std::uint64_t s = m.mots[w].pointsVirgules; s != 0; s &= s - 1) {
      if (k == 8) return false;
      const std::size_t separateur = 64 * w + static_cast<std::size_t>(std::countr_zero(s));
      champs.champ[k++] = std::string_view(ligne + debut, separateur - 1 - debut);
      debut = separateur + 2;
    }
  }
  champs.champ[8] = std::string_view(ligne + debut, fin - 1 - debut);
  return k == 8;
}

// The high bytes of the `taille` bytes (at most 64) at `debut`, one bit each.
std::uint64_t HautsEntre(const Masques& m, std::size_t debut, std::size_t taille) {
  const std::size_t w = debut / 64, decalage = debut % 64;
  std::uint64_t bits = m.mots[w].hauts >> decalage;
  if (decalage != 0) bits |= m.mots[w + 1].hauts << (64 - decalage);
  return taille < 64 ? bits & ((std::uint64_t{1} << taille) - 1) : bits;
}

// Where the first high byte from `debut` on is; past the line when there is
// none.
std::size_t PremierHaut(const Masques& m, std::size_t debut) {
  std::size_t w = debut / 64;
  if (w >= m.nombre) return m.fin;
  std::uint64_t bits = m.mots[w].hauts & (~std::uint64_t{0} << (debut % 64));
  while (bits == 0) {
    if (++w == m.nombre) return m.fin;
    bits = m.mots[w].hauts;
  }
  return 64 * w + static_cast<std::size_t>(std::countr_zero(bits));
}

// Moves `n` bytes 16 at a time: both sides have room for 15 more.
void CopieParSeize(char* o, const char* s, std::size_t n) {
  for (std::size_t k = 0; k < n; k += 16) std::memcpy(o + k, s + k, 16);
}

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
    CopieParSeize(o, s + p, h - p);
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
  CopieParSeize(o, s + p, champ.size() - p);
  longueur = static_cast<std::size_t>(o - sortie) + champ.size() - p;
  return true;
}

template <LitMot lit>
std::size_t DecoupeAvec(const char* ligne, char* converti, ChampsActe& champs) {
  Masques m;
  if (!MasqueLigne<lit>(ligne, m)) return kPasCourante;
  const std::size_t fin = m.fin;
  if (fin < 2 || m.interdits || !FormeCourante(m, fin) || !Decoupe(m, ligne, fin, champs)) return kPasCourante;
  if (!m.hauts) return m.taille;

  // A line that is valid UTF-8 is so field by field: the quotes and ";"
  // between them are ASCII. Each field with a high byte is converted at its
  // own place in `converti`; one invalid sequence keeps every byte as read.
  // Fields without one, most of them, cost one comparison.
  std::size_t prochain = PremierHaut(m, 0);
  for (std::string_view& champ : champs.champ) {
    const auto position = static_cast<std::size_t>(champ.data() - ligne);
    if (prochain >= position + champ.size()) continue;
    std::size_t longueur = 0;
    const bool valide = champ.size() <= 64
                            ? ConvertitChamp(champ, HautsEntre(m, position, champ.size()), converti + position, longueur)
                            : Utf8EnWindows1252(champ, converti + position, longueur);
    if (!valide) {
      Decoupe(m, ligne, fin, champs);
      return m.taille;
    }
    prochain = PremierHaut(m, position + champ.size());
    champ = std::string_view(converti + position, longueur);
  }
  return m.taille;
}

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
[[gnu::target("avx512bw"), gnu::flatten]] std::size_t DecoupeAvx512(const char* ligne, char* converti,
                                                                    ChampsActe& champs) {
  return DecoupeAvec<MotAvx512>(ligne, converti, champs);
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
