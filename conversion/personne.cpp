#include "personne.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "largeur_vecteurs.h"
#include "octets.h"
#include "tampon_octets.h"

namespace obitrans {
namespace {

// How a text is read for capitalisation: each byte as the words see it
// (lower-cased or not, a hyphen of the given names taken for a space), and
// what the one-pass scan makes of it.
struct Lecture {
  std::array<char, 256> lu{};
  // What is written for a byte, after a letter [0] or at a word's start [1]:
  // a separator is a space.
  std::array<std::array<char, 256>, 2> ecrit{};
  std::array<unsigned char, 256> genre{};  // kLettre, kSeparateur or kGuillemet
  char operator()(char c) const { return lu[static_cast<unsigned char>(c)]; }
};
constexpr unsigned char kLettre = 0, kSeparateur = 1, kGuillemet = 2;

constexpr Lecture FaitLecture(bool minuscules, bool tiretEspace) {
  Lecture lecture;
  for (int octet = 0; octet < 256; ++octet) {
    char c = minuscules ? detail::kCasse.minuscule[octet] : char(octet);
    if (tiretEspace && c == '-') c = ' ';
    lecture.lu[octet] = c;
    const bool separateur = c == ' ' || c == '\r' || c == '\n';
    lecture.genre[octet] = separateur ? kSeparateur : (c == '\'' || c == '"') ? kGuillemet : kLettre;
    lecture.ecrit[0][octet] = separateur ? ' ' : c;
    lecture.ecrit[1][octet] = separateur ? ' ' : detail::kCasse.majuscule[static_cast<unsigned char>(c)];
  }
  return lecture;
}
constexpr Lecture kTelQuel = FaitLecture(false, false);
constexpr Lecture kMinuscule = FaitLecture(true, false);
constexpr Lecture kMinusculeSansTiret = FaitLecture(true, true);

// Without quotes the words are the runs between separators: one pass, or
// null when the text holds a quote. Without a jump on the bytes, since where
// words begin is no pattern a processor guesses: a separator is always
// written as a space but kept only after a letter, and a last space kept is
// taken back at the end.
char* CapitaliseSansGuillemets(std::string_view texte, char* const debutSortie, const Lecture& lecture) {
  char* o = debutSortie;
  unsigned debutMot = 1, genres = 0;
  for (const char c : texte) {
    const auto octet = static_cast<unsigned char>(c);
    const unsigned genre = lecture.genre[octet];
    genres |= genre;
    *o = lecture.ecrit[debutMot][octet];
    o += 1 - (genre & debutMot);
    debutMot = genre & kSeparateur;
  }
  if (genres & kGuillemet) return nullptr;
  if (debutMot && o != debutSortie) --o;
  return o;
}

// The word scan of InitialesMajuscules, reading each byte through `lit` so
// that lower-casing (and hyphens for given names) costs no extra copy: both
// leave spaces, line ends and quotes where they are. Writes at
// `debutSortie`, which has room for the text (words and single spaces never
// outgrow it), and returns the end of what it wrote. The text holds no NUL:
// the callers cut it there.
char* Capitalise(std::string_view texte, char* const debutSortie, const Lecture& lit) {
  if (char* fin = CapitaliseSansGuillemets(texte, debutSortie, lit)) return fin;
  // A quote holds its spaces inside its word: the scan word by word.
  const std::size_t n = texte.size();
  char* o = debutSortie;
  std::size_t pos = 0;
  while (pos < n) {
    while (pos < n && (texte[pos] == '\r' || texte[pos] == '\n')) ++pos;
    const std::size_t debut = pos;
    char guillemet = 0;
    for (; pos < n; ++pos) {
      const char c = lit(texte[pos]);
      if (guillemet != 0) {
        if (c == guillemet) guillemet = 0;
      } else if (c == ' ' || c == '\r' || c == '\n') {
        break;
      } else if (c == '\'' || c == '"') {
        guillemet = c;
      }
    }
    if (pos > debut) {
      if (o != debutSortie) *o++ = ' ';
      *o++ = Majuscule(lit(texte[debut]));
      for (std::size_t k = debut + 1; k < pos; ++k) *o++ = lit(texte[k]);
    }
    ++pos;  // past the byte that ended the word
  }
  return o;
}

#ifdef OBITRANS_SSE2
__m128i Octets(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
__m128i Egaux(__m128i v, unsigned char c) { return _mm_cmpeq_epi8(v, Octets(c)); }
// Bytes from `bas` to `haut`, unsigned, all ones.
__m128i Entre(__m128i v, unsigned char bas, unsigned char haut) {
  const __m128i d = _mm_sub_epi8(v, Octets(bas));
  return _mm_cmpeq_epi8(_mm_min_epu8(d, Octets(static_cast<unsigned char>(haut - bas))), d);
}

// The `n` bytes (fewer than 16) at `s`, never read past, then zeros. Put
// together in registers: bytes written to memory one piece at a time and
// read back as sixteen would wait on the processor's store buffer.
__m128i Derniers(const char* s, std::size_t n) {
  const auto charge = [s](std::size_t k, std::size_t taille) {
    std::uint64_t mot = 0;
    std::memcpy(&mot, s + k, taille);
    return mot;
  };
  std::uint64_t bas = 0, haut = 0;
  if (n >= 8) {
    bas = charge(0, 8);
    // The last eight, less those already in `bas`.
    haut = (charge(n - 8, 8) >> (8 * (16 - n) - 1)) >> 1;
  } else if (n >= 4) {
    bas = charge(0, 4) | ((charge(n - 4, 4) >> (8 * (8 - n))) << 32);
  } else if (n > 0) {
    bas = charge(0, 1) | charge(n / 2, 1) << (8 * (n / 2)) | charge(n - 1, 1) << (8 * (n - 1));
  }
  return _mm_set_epi64x(static_cast<long long>(haut), static_cast<long long>(bas));
}

// The bits that tell each letter of kCasse from its twin, set in the small
// letter and clear in the capital: 0x20 for A-Z and À-Þ but ×, 0x10 for
// Š, Œ and Ž, 0x60 for Ÿ; none for any other byte.
__m128i BitsCasse(__m128i v) {
  const __m128i sans20 = _mm_and_si128(v, Octets(0xDF));
  const __m128i lettres =
      _mm_or_si128(Entre(sans20, 'A', 'Z'), _mm_andnot_si128(Egaux(sans20, 0xD7), Entre(sans20, 0xC0, 0xDE)));
  const __m128i pairs = _mm_cmpeq_epi8(_mm_and_si128(v, Octets(1)), _mm_setzero_si128());
  const __m128i scz = _mm_and_si128(pairs, Entre(_mm_and_si128(v, Octets(0xEF)), 0x8A, 0x8E));
  const __m128i y = _mm_or_si128(Egaux(v, 0x9F), Egaux(v, 0xFF));
  return _mm_or_si128(_mm_and_si128(lettres, Octets(0x20)),
                      _mm_or_si128(_mm_and_si128(scz, Octets(0x10)), _mm_and_si128(y, Octets(0x60))));
}
#endif

#ifdef OBITRANS_SSE2
// The separators of the word scan among sixteen bytes: space, CR, LF, and
// the hyphen for given names.
__m128i Separateurs(__m128i v, bool tiretEspace) {
  const __m128i tirets = tiretEspace ? Egaux(v, '-') : _mm_setzero_si128();
  return _mm_or_si128(_mm_or_si128(Egaux(v, ' '), tirets), _mm_or_si128(Egaux(v, '\r'), Egaux(v, '\n')));
}

// Sixteen bytes capitalised with the lower-casing reading: a word's first
// letter a capital, the others small, a separator a space.
__m128i Capitalise16(__m128i v, __m128i separateurs, __m128i debutsMots) {
  const __m128i casse = BitsCasse(v);
  const __m128i lettres = _mm_or_si128(_mm_and_si128(debutsMots, _mm_andnot_si128(casse, v)),
                                       _mm_andnot_si128(debutsMots, _mm_or_si128(v, casse)));
  return _mm_or_si128(_mm_and_si128(separateurs, Octets(' ')), _mm_andnot_si128(separateurs, lettres));
}

// The `n` bytes (at most 16) at `s` in a vector, then zeros; the bits of
// those n bytes; the bits of a comparison's bytes.
__m128i Seize(const char* s, std::size_t n) {
  return n == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)) : Derniers(s, n);
}
unsigned Valides(std::size_t n) { return n == 16 ? 0xFFFF : (1u << n) - 1; }
unsigned Bits(__m128i egaux) { return static_cast<unsigned>(_mm_movemask_epi8(egaux)); }
#endif

// Capitalise with the lower-casing readings, sixteen bytes at a time, for
// the texts of the common shape: no quote, no separator first or next to
// another. Null for any other text, before or after writing: the exact scan
// takes it again. Writes up to 16 bytes past what it returns: 15 past its
// last piece, and a last separator taken back.
char* CapitaliseParSeize([[maybe_unused]] std::string_view texte, [[maybe_unused]] char* const debutSortie,
                         [[maybe_unused]] bool tiretEspace) {
#ifdef OBITRANS_SSE2
  char* o = debutSortie;
  unsigned separateurAvant = 1;  // the text starts a word
  for (std::size_t k = 0; k < texte.size(); k += 16) {
    const std::size_t n = std::min<std::size_t>(16, texte.size() - k);
    const __m128i v = Seize(texte.data() + k, n);
    const __m128i separateurs = Separateurs(v, tiretEspace);
    const unsigned bitsSeparateurs = Bits(separateurs) & Valides(n);
    const unsigned guillemets = Bits(_mm_or_si128(Egaux(v, '\''), Egaux(v, '"'))) & Valides(n);
    const unsigned debuts = (bitsSeparateurs << 1) | separateurAvant;
    if ((guillemets | (bitsSeparateurs & debuts)) != 0) return nullptr;
    const __m128i debutsMots = _mm_or_si128(_mm_slli_si128(separateurs, 1),
                                            _mm_cvtsi32_si128(static_cast<int>(0xFF * separateurAvant)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), Capitalise16(v, separateurs, debutsMots));
    o += n;
    separateurAvant = (bitsSeparateurs >> (n - 1)) & 1;
  }
  // A last separator written is taken back.
  return o - separateurAvant * (o != debutSortie);
#else
  return nullptr;
#endif
}

// EcritNomPrenoms in one pass, sixteen bytes at a time, for a field of the
// common shape: a "*" before its last byte, no NUL before that byte, given
// names that CapitaliseParSeize takes. The surname, the ";" in place of the
// "*" and the given names then keep their places in the field. Null for any
// other field, before or after writing. Writes up to 16 bytes past what it
// returns, as CapitaliseParSeize does.
char* NomPrenomsParSeize([[maybe_unused]] std::string_view champ, [[maybe_unused]] char* const sortie) {
#ifdef OBITRANS_SSE2
  if (champ.empty()) return nullptr;
  const std::size_t fin = champ.size() - 1;  // the field's last byte is never written
  const __m128i rang = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  std::size_t etoile = std::string_view::npos;
  unsigned debutAvant = 0, separateurFinal = 0;
  for (std::size_t k = 0; k < fin; k += 16) {
    const std::size_t n = std::min<std::size_t>(16, fin - k);
    const __m128i v = Seize(champ.data() + k, n);
    const unsigned valides = Valides(n);
    if ((Bits(_mm_cmpeq_epi8(v, _mm_setzero_si128())) & valides) != 0) return nullptr;
    // Where the "*" stands in these sixteen bytes: -1 when before them, 16
    // when after; the given names are the bytes past it.
    int place = etoile == std::string_view::npos ? 16 : -1;
    if (const unsigned etoiles = Bits(Egaux(v, '*')) & valides; place == 16 && etoiles != 0) {
      place = std::countr_zero(etoiles);
      etoile = k + static_cast<std::size_t>(place);
    }
    const __m128i prenoms = _mm_cmpgt_epi8(rang, _mm_set1_epi8(static_cast<char>(place)));
    const __m128i marqueEtoile = _mm_cmpeq_epi8(rang, _mm_set1_epi8(static_cast<char>(place)));
    const __m128i separateurs = _mm_and_si128(prenoms, Separateurs(v, true));
    const unsigned bitsSeparateurs = Bits(separateurs) & valides;
    const unsigned guillemets = Bits(_mm_and_si128(prenoms, _mm_or_si128(Egaux(v, '\''), Egaux(v, '"')))) & valides;
    // A word starts after the "*" and after each separator.
    const __m128i debutsSuivants = _mm_or_si128(separateurs, marqueEtoile);
    const unsigned debuts = (Bits(debutsSuivants) << 1) | debutAvant;
    if ((guillemets | (bitsSeparateurs & debuts)) != 0) return nullptr;
    const __m128i debutsMots = _mm_or_si128(_mm_slli_si128(debutsSuivants, 1),
                                            _mm_cvtsi32_si128(static_cast<int>(0xFF * debutAvant)));
    const __m128i ecrit =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(prenoms, Capitalise16(v, separateurs, debutsMots)),
                                  _mm_and_si128(marqueEtoile, Octets(';'))),
                     _mm_andnot_si128(_mm_or_si128(prenoms, marqueEtoile), v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie + k), ecrit);
    debutAvant = (Bits(debutsSuivants) >> 15) & 1;
    separateurFinal = (bitsSeparateurs >> (n - 1)) & 1;
  }
  if (etoile == std::string_view::npos) return nullptr;
  // A last separator written is taken back.
  return sortie + fin - separateurFinal;
#else
  return nullptr;
#endif
}

#ifdef OBITRANS_AVX
[[gnu::target("avx512bw")]] __m512i Octets64(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
[[gnu::target("avx512bw")]] __mmask64 Egaux64(__m512i v, unsigned char c) {
  return _mm512_cmpeq_epi8_mask(v, Octets64(c));
}
[[gnu::target("avx512bw")]] __mmask64 Entre64(__m512i v, unsigned char bas, unsigned char haut) {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, Octets64(bas)), Octets64(static_cast<unsigned char>(haut - bas)));
}

// BitsCasse for 64 bytes.
[[gnu::target("avx512bw")]] __m512i BitsCasse64(__m512i v) {
  const __m512i sans20 = _mm512_and_si512(v, Octets64(0xDF));
  const __mmask64 lettres = Entre64(sans20, 'A', 'Z') | (Entre64(sans20, 0xC0, 0xDE) & ~Egaux64(sans20, 0xD7));
  const __mmask64 pairs = _mm512_testn_epi8_mask(v, Octets64(1));
  const __mmask64 scz = pairs & Entre64(_mm512_and_si512(v, Octets64(0xEF)), 0x8A, 0x8E);
  const __mmask64 y = Egaux64(v, 0x9F) | Egaux64(v, 0xFF);
  return _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(lettres, Octets64(0x20)), scz, Octets64(0x10)),
                              y, Octets64(0x60));
}

// NomPrenomsParSeize for a field of at most 65 bytes, all of it in one
// vector: read and written exactly, nothing past its last byte but one.
[[gnu::target("avx512bw")]] char* NomPrenoms64(std::string_view champ, char* const sortie) {
  const std::size_t fin = champ.size() - 1;  // the field's last byte is never written
  const __mmask64 valides = fin == 64 ? ~__mmask64{0} : (__mmask64{1} << fin) - 1;
  const __m512i v = _mm512_maskz_loadu_epi8(valides, champ.data());
  const __mmask64 etoiles = Egaux64(v, '*') & valides;
  if (etoiles == 0 || (Egaux64(v, 0) & valides) != 0) return nullptr;
  const __mmask64 etoile = etoiles & (0 - etoiles);
  const __mmask64 prenoms = valides & ~(etoile | (etoile - 1));  // the bytes past the "*"
  const __mmask64 separateurs = prenoms & (Egaux64(v, ' ') | Egaux64(v, '-') | Egaux64(v, '\r') | Egaux64(v, '\n'));
  const __mmask64 guillemets = prenoms & (Egaux64(v, '\'') | Egaux64(v, '"'));
  // A word starts after the "*" and after each separator.
  const __mmask64 debutsMots = (separateurs | etoile) << 1;
  if ((guillemets | (separateurs & debutsMots)) != 0) return nullptr;
  const __m512i casse = BitsCasse64(v);
  // A word's first letter without its case bit, the others with it.
  const __m512i sansCasse = _mm512_xor_si512(v, _mm512_and_si512(v, casse));
  const __m512i lettres = _mm512_mask_blend_epi8(debutsMots, _mm512_or_si512(v, casse), sansCasse);
  const __m512i prenomsEcrits = _mm512_mask_mov_epi8(v, prenoms, lettres);
  const __m512i ecrit =
      _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(prenomsEcrits, separateurs, Octets64(' ')), etoile, Octets64(';'));
  _mm512_mask_storeu_epi8(sortie, valides, ecrit);
  // A last separator written is taken back.
  return sortie + fin - (fin > 0 ? (separateurs >> (fin - 1)) & 1 : 0);
}
#endif

// The one pass of EcritNomPrenoms, in the widest vector there is.
char* NomPrenomsUnePasse(std::string_view champ, char* sortie) {
#ifdef OBITRANS_AVX
  if (LargeurEnCours() == Largeur::Avx512 && !champ.empty() && champ.size() <= 65) return NomPrenoms64(champ, sortie);
#endif
  return NomPrenomsParSeize(champ, sortie);
}

void Capitalise(std::string_view texte, std::string& sortie, const Lecture& lit) {
  texte = AvantNul(texte);
  sortie.resize(texte.size());
  sortie.resize(static_cast<std::size_t>(Capitalise(texte, sortie.data(), lit) - sortie.data()));
}

// Field 1 split: the surname, and the raw given names.
struct NomPrenoms {
  std::string_view nom, prenoms;
};
NomPrenoms SepareNomPrenoms(std::string_view champ, std::size_t etoile) {
  // From after the "*" up to, not including, the field's last byte.
  const std::size_t fin = champ.empty() ? 0 : champ.size() - 1;
  return {champ.substr(0, etoile == 0 ? 0 : etoile - 1),
          etoile < fin ? champ.substr(etoile, fin - etoile) : std::string_view()};
}

// Where the first "*" before the first NUL of `champ` is (npos when there is
// none) and where that NUL is (the size when there is none).
struct EtoileNul {
  std::size_t etoile, nul;
};
EtoileNul TrouveEtoileNul(std::string_view champ) {
#ifdef OBITRANS_SSE2
  // Both in one pass, sixteen bytes at a time.
  std::size_t etoile = std::string_view::npos;
  for (std::size_t k = 0; k < champ.size(); k += 16) {
    const std::size_t n = std::min<std::size_t>(16, champ.size() - k);
    const __m128i v = n == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(champ.data() + k))
                              : Derniers(champ.data() + k, n);
    const unsigned valides = n == 16 ? 0xFFFF : (1u << n) - 1;
    const auto nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & valides;
    auto etoiles = static_cast<unsigned>(_mm_movemask_epi8(Egaux(v, '*'))) & valides;
    if (nuls != 0) etoiles &= (nuls & (0u - nuls)) - 1;  // those before the NUL
    if (etoile == std::string_view::npos && etoiles != 0) etoile = k + static_cast<std::size_t>(std::countr_zero(etoiles));
    if (nuls != 0) return {etoile, k + static_cast<std::size_t>(std::countr_zero(nuls))};
  }
  return {etoile, champ.size()};
#else
  const std::string_view avantNul = AvantNul(champ);
  return {avantNul.find('*'), avantNul.size()};
#endif
}

}  // namespace

void InitialesMajuscules(std::string_view texte, std::string& sortie) {
  Capitalise(texte, sortie, kTelQuel);
}

bool ConvertitDate(std::string_view brut, std::string& sortie) {
  sortie.clear();
  if (brut.size() < 8) {
    sortie.assign(brut);
    return false;
  }
  sortie.append(brut.substr(6, 2)).append("/").append(brut.substr(4, 2)).append("/").append(brut.substr(0, 4));
  return true;
}

void ConvertitNomPrenoms(std::string_view champ, std::string& nom, std::string& prenoms) {
  const NomPrenoms separes = SepareNomPrenoms(champ, Position(champ, '*'));
  nom.assign(separes.nom);
  Capitalise(separes.prenoms, prenoms, kMinusculeSansTiret);
}

char* EcritNomPrenoms(std::string_view champ, char* sortie) {
  if (char* fin = NomPrenomsUnePasse(champ, sortie)) return fin;
  // As ConvertitNomPrenoms: searches stop at the first NUL, which a field of
  // the fixed-width form may hold; one pass finds it and the "*".
  const EtoileNul trouves = TrouveEtoileNul(champ);
  NomPrenoms separes = SepareNomPrenoms(champ, trouves.etoile == std::string_view::npos ? 0 : trouves.etoile + 1);
  if (trouves.nul < champ.size()) separes.prenoms = AvantNul(separes.prenoms);
  Copie(sortie, separes.nom);
  *sortie++ = ';';
  if (char* fin = CapitaliseParSeize(separes.prenoms, sortie, true)) return fin;
  return Capitalise(separes.prenoms, sortie, kMinusculeSansTiret);
}

char* EcritNomLieu(std::string_view champ, char* sortie) {
  champ = AvantNul(champ);
  if (char* fin = CapitaliseParSeize(champ, sortie, false)) return fin;
  return Capitalise(champ, sortie, kMinuscule);
}

std::string_view LettreSexe(std::string_view champ) { return champ == "1" ? "M" : "F"; }

void ConvertitNomLieu(std::string_view champ, std::string& sortie) {
  Capitalise(champ, sortie, kMinuscule);
}

void TexteActe(std::string_view numeroActe, std::string& sortie) {
  sortie.assign("Acte ").append(kNumero).append(numeroActe);
}

std::string LigneErreurDate(DateActe date, long long numero, std::string_view brut,
                            std::string_view nom, std::string_view prenoms) {
  std::string ligne = "Erreur date ";
  if (date == DateActe::Naissance) {
    ligne += "naissance";
  } else {
    ligne += kDeces;
  }
  ligne.append(" ligne ").append(kNumero);
  AjouteNombre(ligne, numero);
  ligne.append(" : ").append(brut).append(" de ").append(nom).append(" ").append(prenoms);
  return ligne;
}

}  // namespace obitrans
