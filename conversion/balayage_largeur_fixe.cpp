// The fast reading of a record line of the fixed-width form, in one pass over
// its bytes, beside the semicolon form's in balayage_ligne.cpp.
#include "balayage_ligne.h"
#include "largeur_fixe.h"
#include "mots_ligne.h"

namespace obitrans {

namespace {

using namespace mots;

// The bits of a line whose LF is within its first 64·N bytes: what leaves it
// to the exact path (a quote, a ";" or a byte below 0x20, before `fin`), its
// high bytes before `fin`, and its spaces. Lines of 176 characters with up
// to fifteen accents take N = 3; longer ones the words for kLongueurCourante.
template <std::size_t N>
struct MasquesFixes {
  Bits<N> refus{}, hauts{}, espaces{};
  std::size_t taille = 0;  // up to the LF
  std::size_t fin = 0;     // up to the LF, or the CR before it
};
constexpr std::size_t kMotsCourts = 3;
constexpr std::size_t kMotsLongs = kLongueurCourante / 64 + 1;
constexpr std::size_t kMotsChamps = (kLongueurChamps + 63) / 64;

// The bits of the line at `ligne`, read 64 bytes at a time up to the 64 that
// hold its LF, never further; false when its LF is not within N words.
template <LitMot lit, std::size_t N>
bool MasqueLigneFixe(const char* ligne, MasquesFixes<N>& m) {
  for (std::size_t w = 0; w < N; ++w) {
    const Mot mot = lit(ligne + 64 * w);
    m.refus[w] = mot.guillemets | mot.pointsVirgules | mot.controles;
    m.hauts[w] = mot.hauts;
    m.espaces[w] = mot.espaces;
    if (mot.lfs != 0) {
      m.taille = 64 * w + static_cast<std::size_t>(std::countr_zero(mot.lfs));
      m.fin = m.taille > 0 && ligne[m.taille - 1] == '\r' ? m.taille - 1 : m.taille;
      m.refus = Avant(m.refus, m.fin);
      m.hauts = Avant(m.hauts, m.fin);
      return true;
    }
  }
  return false;
}

// The field at `zone` of the line at `base`, whose bytes other than spaces
// are `pleins`, without its trailing spaces: the last of those bytes within
// the zone ends it.
inline std::string_view Champ(const char* base, const Bits<kMotsChamps>& pleins, ZoneChamp zone) {
  const std::size_t fin = zone.debut + zone.longueur;
#pragma GCC unroll 3
  for (std::size_t w = (fin - 1) / 64 + 1; w-- > zone.debut / 64;) {
    const std::uint64_t bits = pleins[w] & SousPlace(w, fin) & ~SousPlace(w, zone.debut);
    if (bits != 0) return {base + zone.debut, 64 * w + 64 - static_cast<std::size_t>(std::countl_zero(bits)) - zone.debut};
  }
  return {base + zone.debut, 0};
}

#ifdef OBITRANS_AVX
// The bits of the first kMotsChamps words of a line compressed as
// CompresseUtf8 did, `gardes` its kept bytes: those of each word moved
// together, after those of the word before. No line is read back from the
// buffer the compressed words were just stored to, which would wait for
// the stores to land.
template <std::size_t N>
[[gnu::target("bmi2")]] Bits<kMotsChamps> Comprime(const Bits<N>& bits, const Bits<N>& gardes) {
  static_assert(kMotsChamps == 3);
  std::uint64_t s0 = 0, s1 = 0, s2 = 0;  // in registers: an array here would go through memory
  std::size_t o = 0;
#pragma GCC unroll 8
  for (std::size_t w = 0; w < N; ++w) {
    const std::uint64_t v = _pext_u64(bits[w], gardes[w]);
    if (o < 64) {
      s0 |= v << o;
      if (o > 0) s1 |= v >> (64 - o);
    } else if (o < 128) {
      s1 |= v << (o - 64);
      if (o > 64) s2 |= v >> (128 - o);
    } else if (o < 192) {
      s2 |= v << (o - 128);
    }
    o += static_cast<std::size_t>(std::popcount(gardes[w]));
  }
  return {s0, s1, s2};
}
#endif

// The nine fields, at their places in the line or, for a line with high
// bytes, in the line turned into Windows-1252 in `converti`: with AVX-512 at
// once when its accents are all letters of two bytes (`compresse`), else
// letter by letter.
template <LitMot lit, bool compresse, std::size_t N>
std::size_t DecoupeMasques(const MasquesFixes<N>& m, const char* ligne, char* converti, ChampsActe& champs) {
  if (!Aucun(m.refus)) return kPasCourante;
  const char* base = ligne;
  std::size_t longueur = m.fin;
  Bits<kMotsChamps> pleins;
  if (Aucun(m.hauts)) {
    for (std::size_t w = 0; w < kMotsChamps; ++w) pleins[w] = ~m.espaces[w];
  } else {
    bool fait = false;
#ifdef OBITRANS_AVX
    if constexpr (compresse) {
      Bits<N> gardes;
      fait = CompresseUtf8<N>(ligne, m.taille, m.hauts, converti, gardes);
      if (fait) {
        longueur = m.fin - (64 * N - Compte(gardes));
        const Bits<kMotsChamps> espaces = Comprime(m.espaces, gardes);
        for (std::size_t w = 0; w < kMotsChamps; ++w) pleins[w] = ~espaces[w];
      }
    }
#endif
    if (!fait) {
      if (!ConvertitTexte<N>(ligne, m.fin, m.hauts, converti, longueur)) return kPasCourante;
      for (std::size_t w = 0; w < kMotsChamps; ++w) pleins[w] = ~lit(converti + 64 * w).espaces;
    }
    base = converti;
  }
  if (longueur < kLongueurChamps) return kPasCourante;
  // Unrolled, each zone's masks are constants.
#pragma GCC unroll 9
  for (std::size_t k = 0; k < kZonesChamps.size(); ++k) champs.champ[k] = Champ(base, pleins, kZonesChamps[k]);
  return m.taille;
}

template <LitMot lit, bool compresse = false>
std::size_t DecoupeAvec(const char* ligne, char* converti, ChampsActe& champs) {
  MasquesFixes<kMotsCourts> courte;
  if (MasqueLigneFixe<lit>(ligne, courte)) return DecoupeMasques<lit, compresse>(courte, ligne, converti, champs);
  MasquesFixes<kMotsLongs> longue;
  if (!MasqueLigneFixe<lit>(ligne, longue) || longue.taille > kLongueurCourante) return kPasCourante;
  return DecoupeMasques<lit, compresse>(longue, ligne, converti, champs);
}

// The whole scan compiled once for each width, as for the semicolon form.
[[gnu::flatten]] std::size_t DecoupeOctets(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotOctets<true>>(ligne, converti, champs);
}
#ifdef OBITRANS_SSE2
[[gnu::flatten]] std::size_t DecoupeSse2(const char* ligne, char* converti, ChampsActe& champs) {
  return DecoupeAvec<MotSse2<true>>(ligne, converti, champs);
}
#endif
#ifdef OBITRANS_AVX
[[gnu::target("avx2"), gnu::flatten]] std::size_t DecoupeAvx2(const char* ligne, char* converti,
                                                              ChampsActe& champs) {
  return DecoupeAvec<MotAvx2<true>>(ligne, converti, champs);
}
[[gnu::target("avx512bw,avx512vbmi2,bmi2"), gnu::flatten]] std::size_t DecoupeAvx512(const char* ligne, char* converti,
                                                                              ChampsActe& champs) {
  return DecoupeAvec<MotAvx512<true>, true>(ligne, converti, champs);
}
#endif

}  // namespace

std::size_t DecoupeLargeurFixeCourante(const char* ligne, char* converti, ChampsActe& champs) {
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

}  // namespace obitrans
