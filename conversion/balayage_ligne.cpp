#include "balayage_ligne.h"

#include <algorithm>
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
using Bits = std::array<std::uint64_t, kMots>;
struct Masques {
  Bits guillemets{}, pointsVirgules{}, autres{};  // autres: CR and NUL
  Bits hauts{};                                   // bytes from 0x80 up
};

// The masks of the first `taille` bytes (at most kLongueurCourante).
Masques Masque(const char* ligne, std::size_t taille) {
  Masques m;
#ifdef OBITRANS_SSE2
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128();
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
    const auto bits = [k](int masque) { return std::uint64_t{static_cast<unsigned>(masque)} << (k % 64); };
    m.guillemets[k / 64] |= bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, guillemet)));
    m.pointsVirgules[k / 64] |= bits(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pointVirgule)));
    m.autres[k / 64] |= bits(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul))));
    m.hauts[k / 64] |= bits(_mm_movemask_epi8(v));
  }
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
    if (static_cast<unsigned char>(c) >= 0x80) m.hauts[k / 64] |= bit;
  }
#endif
  return m;
}

// The quotes of the common shape in bits: at the first and last bytes and on
// each side of every ";", eighteen distinct places, so that no field lacks
// its quotes or holds one; and no CR or NUL. The count of ";" is the caller's.
bool FormeCourante(const Masques& m, std::size_t fin) {
  const Bits& s = m.pointsVirgules;
  for (std::size_t w = 0; w < kMots; ++w) {
    if (m.autres[w] != 0) return false;
    const std::uint64_t avant = (s[w] >> 1) | (w + 1 < kMots ? s[w + 1] << 63 : 0);
    const std::uint64_t apres = (s[w] << 1) | (w > 0 ? s[w - 1] >> 63 : 0);
    std::uint64_t bords = w == 0 ? 1 : 0;
    if (w == (fin - 1) / 64) bords |= std::uint64_t{1} << ((fin - 1) % 64);
    if (((avant & apres) | (avant & bords) | (apres & bords)) != 0) return false;
    if (m.guillemets[w] != (avant | apres | bords)) return false;
  }
  return true;
}

// Whether a bit of `bits` stands in [debut, fin).
bool UnDans(const Bits& bits, std::size_t debut, std::size_t fin) {
  for (std::size_t k = debut; k < fin; k = (k / 64 + 1) * 64) {
    const std::size_t bout = std::min(fin, (k / 64 + 1) * 64);
    const std::uint64_t plage = (~std::uint64_t{0} >> (64 - (bout - k))) << (k % 64);
    if ((bits[k / 64] & plage) != 0) return true;
  }
  return false;
}

}  // namespace

bool DecoupeCourante(const char* ligne, std::size_t taille, char* converti, ChampsActe& champs) {
  if (taille > kLongueurCourante) return false;
  const std::size_t fin = taille > 0 && ligne[taille - 1] == '\r' ? taille - 1 : taille;
  if (fin < 2) return false;
  const Masques m = Masque(ligne, fin);
  if (!FormeCourante(m, fin)) return false;

  std::size_t debut = 1, k = 0;
  for (std::size_t w = 0; w < kMots; ++w) {
    for (std::uint64_t s = m.pointsVirgules[w]; s != 0; s &= s - 1) {
      if (k == 8) return false;
      const std::size_t separateur = 64 * w + static_cast<std::size_t>(std::countr_zero(s));
      champs.champ[k++] = std::string_view(ligne + debut, separateur - 1 - debut);
      debut = separateur + 2;
    }
  }
  if (k != 8) return false;
  champs.champ[8] = std::string_view(ligne + debut, fin - 1 - debut);

  // A line that is valid UTF-8 is so field by field: the quotes and ";"
  // between them are ASCII. Each field with a high byte is converted at its
  // own place in `converti`; one invalid sequence keeps every byte as read.
  ChampsActe convertis = champs;
  for (std::string_view& champ : convertis.champ) {
    const auto position = static_cast<std::size_t>(champ.data() - ligne);
    if (!UnDans(m.hauts, position, position + champ.size())) continue;
    std::size_t longueur = 0;
    if (!Utf8EnWindows1252(champ, converti + position, longueur)) return true;
    champ = std::string_view(converti + position, longueur);
  }
  champs = convertis;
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
  if (EstUtf8(std::string_view(brute, o))) Utf8EnWindows1252(std::string_view(brute, o), brute, o);
  return std::string_view(brute, o);
}

}  // namespace obitrans
