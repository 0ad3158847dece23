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

// One bit a byte of 64 bytes of the line.
struct Mot {
  std::uint64_t guillemets = 0, pointsVirgules = 0, autres = 0;  // autres: CR and NUL
  std::uint64_t hauts = 0;                                      // bytes from 0x80 up
};

// The masks of the 64 bytes at `octets`.
Mot Masque(const char* octets) {
  Mot m;
#ifdef OBITRANS_SSE2
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128();
  for (int k = 0; k < 64; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + k));
    const auto bits = [k](__m128i octets16) {
      return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(octets16))} << k;
    };
    m.guillemets |= bits(_mm_cmpeq_epi8(v, guillemet));
    m.pointsVirgules |= bits(_mm_cmpeq_epi8(v, pointVirgule));
    m.autres |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)));
    m.hauts |= bits(v);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    const char c = octets[k];
    if (c == '"') m.guillemets |= bit;
    if (c == ';') m.pointsVirgules |= bit;
    if (c == '\r' || c == '\0') m.autres |= bit;
    if (static_cast<unsigned char>(c) >= 0x80) m.hauts |= bit;
  }
#endif
  return m;
}

// The masks of the line's first `fin` bytes, word by word.
struct Masques {
  std::array<Mot, kMots> mots;
  std::size_t nombre;  // words in use
};

void MasqueLigne(const char* ligne, std::size_t fin, Masques& m) {
  m.nombre = (fin + 63) / 64;
  for (std::size_t w = 0; w < m.nombre; ++w) {
    if (64 * w + 64 <= fin) {
      m.mots[w] = Masque(ligne + 64 * w);
      continue;
    }
    // The last bytes, padded: never a read past the line; the padding's NULs are not the line's.
    alignas(16) char dernier[64] = {};
    const std::size_t reste = fin - 64 * w;
    std::memcpy(dernier, ligne + 64 * w, reste);
    m.mots[w] = Masque(dernier);
    m.mots[w].autres &= (std::uint64_t{1} << reste) - 1;
  }
}

// The quotes of the common shape in bits: at the first and last bytes and on
// each side of every ";", eighteen distinct places, so that no field lacks
// its quotes or holds one; and no CR or NUL. The count of ";" is the caller's.
bool FormeCourante(const Masques& m, std::size_t fin) {
  for (std::size_t w = 0; w < m.nombre; ++w) {
    const Mot& mot = m.mots[w];
    if (mot.autres != 0) return false;
    const std::uint64_t avant = (mot.pointsVirgules >> 1) | (w + 1 < m.nombre ? m.mots[w + 1].pointsVirgules << 63 : 0);
    const std::uint64_t apres = (mot.pointsVirgules << 1) | (w > 0 ? m.mots[w - 1].pointsVirgules >> 63 : 0);
    std::uint64_t bords = w == 0 ? 1 : 0;
    if (w == (fin - 1) / 64) bords |= std::uint64_t{1} << ((fin - 1) % 64);
    if (((avant & apres) | (avant & bords) | (apres & bords)) != 0) return false;
    if (mot.guillemets != (avant | apres | bords)) return false;
  }
  return true;
}

}  // namespace

bool DecoupeCourante(const char* ligne, std::size_t taille, char* converti, ChampsActe& champs) {
  if (taille > kLongueurCourante) return false;
  const std::size_t fin = taille > 0 && ligne[taille - 1] == '\r' ? taille - 1 : taille;
  if (fin < 2) return false;
  Masques m;
  MasqueLigne(ligne, fin, m);
  if (!FormeCourante(m, fin)) return false;

  std::size_t debut = 1, k = 0;
  bool hauts = false;
  for (std::size_t w = 0; w < m.nombre; ++w) {
    hauts = hauts || m.mots[w].hauts != 0;
    for (std::uint64_t s = m.mots[w].pointsVirgules; s != 0; s &= s - 1) {
      if (k == 8) return false;
      const std::size_t separateur = 64 * w + static_cast<std::size_t>(std::countr_zero(s));
      champs.champ[k++] = std::string_view(ligne + debut, separateur - 1 - debut);
      debut = separateur + 2;
    }
  }
  if (k != 8) return false;
  champs.champ[8] = std::string_view(ligne + debut, fin - 1 - debut);
  if (!hauts) return true;

  // A line that is valid UTF-8 is so field by field: the quotes and ";"
  // between them are ASCII. Each field with a high byte is converted at its
  // own place in `converti`; one invalid sequence keeps every byte as read.
  const auto finChamp = [&](std::size_t k) {
    return static_cast<std::size_t>(champs.champ[k].data() - ligne) + champs.champ[k].size();
  };
  ChampsActe convertis = champs;
  std::size_t champ = 0, convertiJusque = 0;
  for (std::size_t w = 0; w < m.nombre; ++w) {
    for (std::uint64_t h = m.mots[w].hauts; h != 0; h &= h - 1) {
      const std::size_t haut = 64 * w + static_cast<std::size_t>(std::countr_zero(h));
      if (haut < convertiJusque) continue;
      while (finChamp(champ) <= haut) ++champ;
      const auto position = static_cast<std::size_t>(champs.champ[champ].data() - ligne);
      std::size_t longueur = 0;
      if (!Utf8EnWindows1252(champs.champ[champ], converti + position, longueur)) return true;
      convertis.champ[champ] = std::string_view(converti + position, longueur);
      convertiJusque = finChamp(champ);
    }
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
