#include "balayage_ligne.h"

#include <array>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OBITRANS_SSE2 1
#endif

#include "windows1252.h"

namespace obitrans {

namespace {

// The marks of the common shape, in order: the opening quote, then for each
// of the eight separators the quote, the ";" and the quote of `";"`, then the
// closing quote.
constexpr int kMarques = 1 + 3 * 8 + 1;

// Follows the bytes of interest of one line against the common shape.
class Structure {
 public:
  explicit Structure(std::string_view ligne)
      : ligne_(ligne), fin_(!ligne.empty() && ligne.back() == '\r' ? ligne.size() - 1 : ligne.size()) {}

  // A quote, ";", CR or NUL at `position`: false as soon as the line cannot
  // have the common shape.
  bool Marque(std::size_t position) {
    const char c = ligne_[position];
    if (position == fin_) return true;  // the final CR
    if (nombre_ == kMarques) return false;
    bool attendu;
    if (nombre_ == 0) {
      attendu = c == '"' && position == 0;
    } else if (nombre_ == kMarques - 1) {
      attendu = c == '"' && position + 1 == fin_;
    } else {
      switch ((nombre_ - 1) % 3) {
        case 0: attendu = c == '"'; break;
        case 1: attendu = c == ';' && position == precedente_ + 1; break;
        default: attendu = c == '"' && position == precedente_ + 1; break;
      }
      if ((nombre_ - 1) % 3 == 1) separateurs_[static_cast<std::size_t>((nombre_ - 1) / 3)] = position;
    }
    precedente_ = position;
    ++nombre_;
    return attendu;
  }

  bool Conclut(ChampsActe& champs) const {
    if (nombre_ != kMarques) return false;
    std::size_t debut = 1;
    for (std::size_t k = 0; k < 8; ++k) {
      champs.champ[k] = ligne_.substr(debut, separateurs_[k] - 1 - debut);
      debut = separateurs_[k] + 2;
    }
    champs.champ[8] = ligne_.substr(debut, fin_ - 1 - debut);
    return true;
  }

 private:
  std::string_view ligne_;
  std::size_t fin_;
  int nombre_ = 0;
  std::size_t precedente_ = 0;
  std::array<std::size_t, 8> separateurs_{};
};

bool EstMarque(char c) { return c == '"' || c == ';' || c == '\r' || c == '\0'; }

}  // namespace

bool DecoupeCourante(std::string_view ligne, bool hautsAdmis, ChampsActe& champs) {
  Structure structure(ligne);
  const char* const p = ligne.data();
  const std::size_t n = ligne.size();
  std::size_t i = 0;
#ifdef OBITRANS_SSE2
  // Sixteen bytes at a time: one mask of the marks, one of the high bytes.
  const __m128i guillemet = _mm_set1_epi8('"'), pointVirgule = _mm_set1_epi8(';'), retour = _mm_set1_epi8('\r'),
                nul = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (!hautsAdmis && _mm_movemask_epi8(v) != 0) return false;
    const __m128i marques = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, guillemet), _mm_cmpeq_epi8(v, pointVirgule)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, retour), _mm_cmpeq_epi8(v, nul)));
    for (auto masque = static_cast<unsigned>(_mm_movemask_epi8(marques)); masque != 0; masque &= masque - 1)
      if (!structure.Marque(i + static_cast<std::size_t>(std::countr_zero(masque)))) return false;
  }
#endif
  for (; i < n; ++i) {
    if (!hautsAdmis && static_cast<unsigned char>(p[i]) >= 0x80) return false;
    if (EstMarque(p[i]) && !structure.Marque(i)) return false;
  }
  return structure.Conclut(champs);
}

std::string_view LigneLue(std::string_view brute, std::string& ligne, std::string& travail) {
  ligne.clear();
  for (std::size_t debut = 0; debut < brute.size();) {
    std::size_t cr = brute.find('\r', debut);
    if (cr == std::string_view::npos) cr = brute.size();
    ligne.append(brute, debut, cr - debut);
    debut = cr + 1;
  }
  LigneEnWindows1252(ligne, travail);
  return ligne;
}

}  // namespace obitrans
