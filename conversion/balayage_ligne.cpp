#include "balayage_ligne.h"

#include <cstring>

#include "mots_ligne.h"

namespace obitrans {

namespace {

using namespace mots;

// The bits of a line whose LF is within its first 64·N bytes, up to `fin`
// (its LF, or the CR before it, excluded): the words past it are empty.
// Lines of up to 127 bytes, nearly all of them, take N = 2, which the
// compiler keeps in registers; longer ones the words for kLongueurCourante.
template <std::size_t N>
struct Masques {
  Bits<N> guillemets{}, pointsVirgules{}, hauts{}, interdits{};
  std::size_t taille = 0;  // up to the LF
  std::size_t fin = 0;
};
constexpr std::size_t kMotsCourts = 2;
constexpr std::size_t kMotsLongs = kLongueurCourante / 64 + 1;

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
    const bool valide = champ.size() <= 64 ? ConvertitTexte<1>(champ.data(), champ.size(),
                                                               {HautsEntre(m, position, champ.size())},
                                                               converti + position, longueur)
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
// A short line whose accents are all letters of two bytes, nearly every
// accented line: turned out of UTF-8 whole into `converti` (CompresseUtf8),
// and its fields split there. Any other high byte is left to the field by
// field conversion.
[[gnu::target("avx512bw,avx512vbmi2,bmi2")]] bool ConvertitAvx512(const Masques<kMotsCourts>& m, const char* ligne,
                                                                   char* converti, ChampsActe& champs) {
  Bits<kMotsCourts> gardes;
  if (!CompresseUtf8<kMotsCourts>(ligne, m.taille, m.hauts, converti, gardes)) return false;
  // The ";" of the converted line: those of each word, without the dropped places.
  Masques<kMotsCourts> c;
  const auto gardes0 = static_cast<std::size_t>(std::popcount(gardes[0]));
  const std::uint64_t pv0 = _pext_u64(m.pointsVirgules[0], gardes[0]), pv1 = _pext_u64(m.pointsVirgules[1], gardes[1]);
  c.pointsVirgules = gardes0 == 64 ? Bits<2>{pv0, pv1} : Bits<2>{pv0 | pv1 << gardes0, pv1 >> (64 - gardes0)};
  c.fin = m.fin - (128 - gardes0 - static_cast<std::size_t>(std::popcount(gardes[1])));
  Decoupe(c, converti, champs);
  return true;
}
#endif

// The whole scan compiled once for each width, its reads of 64 bytes
// inlined, so that the masks stay in registers rather than go through
// memory at each call.
[[gnu::flatten]] std::size_t DecoupeOctets(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotOctets<false>>(ligne, converti, champs);
}
#ifdef OBITRANS_SSE2
[[gnu::flatten]] std::size_t DecoupeSse2(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotSse2<false>>(ligne, converti, champs);
}
#endif
#ifdef OBITRANS_AVX
[[gnu::target("avx2"), gnu::flatten]] std::size_t DecoupeAvx2(const char* ligne, char* converti,
                                                              ChampsActe& champs) {
  return DecoupeAvec<MotAvx2<false>>(ligne, converti, champs);
}
[[gnu::target("avx512bw,avx512vbmi2,bmi2"), gnu::flatten]] std::size_t DecoupeAvx512(const char* ligne,
                                                                                   char* converti,
                                                                                   ChampsActe& champs) {
  return DecoupeAvec<MotAvx512<false>, ConvertitAvx512>(ligne, converti, champs);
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
