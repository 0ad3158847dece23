// The fast reading of a record line against the exact one, with the first
// field grown a byte at a time so that every separator and every accent
// passes every place of the 64-byte words the reading works in; with each
// width of vector this processor has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acte.h"
#include "balayage_ligne.h"
#include "largeur_fixe.h"
#include "largeurs.h"
#include "windows1252.h"

namespace obitrans {
namespace {

using namespace std::string_view_literals;

// The exact path's fields, as strings.
std::vector<std::string> ChampsExacts(std::string brute, FormeFichier forme = FormeFichier::PointsVirgules) {
  std::string propre;
  const std::string_view ligne = LigneLue(brute.data(), brute.size());
  const ChampsActe champs = ChampsEnregistrement(forme, ligne, propre);
  return {champs.champ.begin(), champs.champ.end()};
}

// The fast reading's, or nothing when it leaves the line to the exact path.
std::optional<std::vector<std::string>> ChampsRapides(const std::string& brute,
                                                      FormeFichier forme = FormeFichier::PointsVirgules) {
  // The line, its LF, and the margin the reading may look into, never read
  // as the line's; the buffer ends there, so that a read past it is caught.
  std::vector<char> tampon(brute.size() + 1 + kMargeLecture, '\xFF');
  std::copy(brute.begin(), brute.end(), tampon.begin());
  tampon[brute.size()] = '\n';
  std::string converti(kTailleConverti, '\0');
  ChampsActe champs;
  const std::size_t taille = forme == FormeFichier::PointsVirgules
                                 ? DecoupeCourante(tampon.data(), converti.data(), champs)
                                 : DecoupeLargeurFixeCourante(tampon.data(), converti.data(), champs);
  if (taille == kPasCourante) return std::nullopt;
  EXPECT_EQ(taille, brute.size());
  return std::vector<std::string>(champs.champ.begin(), champs.champ.end());
}

std::string Ligne(const std::string& premier, std::string_view fin = "\r") {
  return "\"" + premier + "\";\"1\";\"19300101\";\"25056\";\"B\xC3\x89SANCON\";\"\";\"20190105\";\"25056\";\"12\"" +
         std::string(fin);
}

std::string NomLargeur(const testing::TestParamInfo<Largeur>& info) {
  constexpr const char* kNoms[] = {"Octet", "Sse2", "Avx2", "Avx512"};
  return kNoms[static_cast<int>(info.param)];
}

class BalayageLigne : public testing::TestWithParam<Largeur> {
 protected:
  void SetUp() override {
    if (!ImposeLargeur(GetParam())) GTEST_SKIP() << "not on this processor";
  }
  void TearDown() override { ImposeLargeur(avant_); }

 private:
  Largeur avant_ = LargeurEnCours();
};

INSTANTIATE_TEST_SUITE_P(Largeurs, BalayageLigne, testing::ValuesIn(test::kToutesLargeurs), NomLargeur);

TEST_P(BalayageLigne, EveryCommonLineSplitsAsTheExactPathDoes) {
  // Without the name's É, the É of field 5 passes every place too, with no
  // accent before it in the line.
  for (std::size_t longueur = 0; longueur <= 200; ++longueur) {
    for (const bool accent : {true, false}) {
      std::string nom(longueur, 'A');
      if (accent && longueur > 3) nom.replace(longueur / 2, 2, "\xC3\x89");  // É, at a new place each time
      for (std::string_view fin : {"\r"sv, ""sv}) {
        const std::string ligne = Ligne(nom, fin);
        const auto rapides = ChampsRapides(ligne);
        if (ligne.size() > kLongueurCourante) {
          EXPECT_FALSE(rapides) << ligne.size();
          continue;
        }
        ASSERT_TRUE(rapides) << ligne;
        EXPECT_EQ(*rapides, ChampsExacts(ligne)) << ligne;
      }
    }
  }
}

TEST_P(BalayageLigne, AnyOtherShapeIsLeftToTheExactPath) {
  const std::string courante = Ligne("DUPONT*JEAN/");
  struct Cas {
    std::string_view description;
    std::string ligne;
  };
  const Cas cas[] = {
      {"a quote inside a field", Ligne("DU\"PONT")},
      {"a separator inside a field", Ligne("DU;PONT")},
      {"a lone CR", Ligne("DU\rPONT")},
      {"a NUL", Ligne(std::string("DU\0PONT", 7))},
      {"a CR before the final one", Ligne("DUPONT", "\r\r")},
      {"a field too many", courante.substr(0, courante.size() - 1) + ";\"x\"\r"},
      {"a field too few", courante.substr(courante.find(';') + 1)},
      {"no opening quote", courante.substr(1)},
      {"bytes after the closing quote", Ligne("DUPONT", " \r")},
      {"an empty line", ""},
      {"a quote alone", "\""},
  };
  for (const Cas& c : cas) EXPECT_FALSE(ChampsRapides(c.ligne)) << c.description;
}

TEST_P(BalayageLigne, EveryUtf8FormConvertsAsTheExactPathDoes) {
  // Accents side by side, at both ends of a field and at every place of a
  // long one; the two-byte forms beside the three- and four-byte ones.
  const std::string longue = "\xC3\xA9" + std::string(61, 'A') + "\xC3\x89";  // 65 bytes: past one word
  for (const std::string& nom : std::vector<std::string>{
           "\xC3\x89\xC3\x88\xC3\x8A", "\xC3\x89LOI\xC3\x8F", "A\xC2\xA0" "B\xC2\xBF",  // É È Ê, É…Ï, nbsp ¿
           "C\xC5\x92UR", "A\xE2\x82\xAC" "B\xE2\x80\x99", "\xF0\x9F\x98\x80X",   // Œ, € ’, an emoji (?)
           "\xC2\x80\xC2\x81",                                                            // C1 controls
           "STANIS\xC5\x81" "AW \xE1\xBB\x86",                                            // Ł, Ệ: L, E
           longue, longue.substr(2), std::string(64, 'B') + "\xC3\xA9"}) {
    for (std::size_t decalage : {0u, 1u, 40u, 63u}) {
      const std::string ligne = Ligne(std::string(decalage, 'X') + nom + "*JEAN/");
      const auto rapides = ChampsRapides(ligne);
      ASSERT_TRUE(rapides) << ligne;
      EXPECT_EQ(*rapides, ChampsExacts(ligne)) << ligne;
    }
  }
}

TEST_P(BalayageLigne, AShortAccentedLineIsReadNoFurtherThanItsMargin) {
  // Lines of fewer than 64 bytes: nothing past the 64 bytes after the LF may
  // be read, and the reading's buffer ends there.
  const std::string reste = "*J/\";\"1\";\"19300101\";\"1\";\"\xC3\x89\";\"\";\"20190105\";\"1\";\"1\"\r";
  for (std::string ligne = "\"\xC3\x89" + reste; ligne.size() < 64; ligne.insert(3, "A")) {  // its LF within 64
    const auto rapides = ChampsRapides(ligne);
    ASSERT_TRUE(rapides) << ligne;
    EXPECT_EQ(*rapides, ChampsExacts(ligne)) << ligne;
  }
}

TEST_P(BalayageLigne, ALineThatIsNotUtf8KeepsItsBytes) {
  // Windows-1252 already, or UTF-8 cut short: read as it stands, like the exact path.
  for (const std::string& nom : std::vector<std::string>{"H\xC9L\xC8NE", "\xC3\x89L\xC3", "\xC3\x89" "A\xE9", "\xC3\x89\xC3", "\xC3\x89\xC2\xC3\xA9",
                                "\xC3\x89\xE2\x82", "\xC3\x89\xC0\x80", "\xC3\x89\xED\xA0\x80",
                                "\xC3\x89" + std::string(62, 'A') + "\xC3"}) {  // cut short at byte 65
    const std::string ligne = Ligne(nom);
    const auto rapides = ChampsRapides(ligne);
    ASSERT_TRUE(rapides) << nom;
    EXPECT_EQ(*rapides, ChampsExacts(ligne)) << nom;
    EXPECT_EQ((*rapides)[4], "B\xC3\x89SANCON");  // the whole line stays as read
  }
}

// A line of the fixed-width form: each field padded with spaces to its width
// in characters (an accent of UTF-8 counts one), then `fin`.
std::string LigneFixe(const std::array<std::string, 9>& champs, std::string_view fin = "\r") {
  std::string ligne;
  for (std::size_t k = 0; k < 9; ++k) {
    const std::size_t largeur = Utf8VersWindows1252(champs[k]).size();
    ligne += champs[k] + std::string(kZonesChamps[k].longueur - std::min(kZonesChamps[k].longueur, largeur), ' ');
  }
  return ligne + std::string(fin);
}

std::array<std::string, 9> ChampsFixes(std::string nom, std::string commune = "B\xC3\x89SANCON") {
  return {std::move(nom), "1", "19300101", "25056", std::move(commune), "", "20190105", "25056", "12"};
}

// Every line of the common shape takes the fast reading, and gives the exact
// path's fields: the name grown a character at a time so that every field's
// end and every accent pass every place of the words, with and without a
// final CR, and with bytes past the fields that make the line longer.
TEST_P(BalayageLigne, EveryFixedWidthLineOfTheCommonShapeSplitsAsTheExactPathDoes) {
  for (std::size_t longueur = 0; longueur <= 80; ++longueur) {
    for (const bool accent : {true, false}) {
      std::string nom(longueur, 'A');
      if (accent && longueur > 2) nom.replace(longueur / 2, 1, "\xC3\x89");  // É, one character
      for (std::string_view fin : {"\r"sv, ""sv, "   \r"sv, "  XYZ  "sv, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r"sv}) {
        const std::string ligne = LigneFixe(ChampsFixes(nom, accent ? "B\xC3\x89SANCON" : "BESANCON"), fin);
        const auto rapides = ChampsRapides(ligne, FormeFichier::LargeurFixe);
        ASSERT_TRUE(rapides) << ligne;
        EXPECT_EQ(*rapides, ChampsExacts(ligne, FormeFichier::LargeurFixe)) << ligne;
      }
    }
  }
}

TEST_P(BalayageLigne, EveryUtf8FormOfAFixedWidthLineConvertsAsTheExactPathDoes) {
  // Accents side by side and at a field's ends, the two-byte forms beside
  // the three- and four-byte ones, a no-break space (not a space: it stays),
  // and enough accents to take more than three words.
  std::string beaucoup;
  for (int k = 0; k < 40; ++k) beaucoup += "\xC3\x89";
  for (const std::string& nom : std::vector<std::string>{
           "\xC3\x89\xC3\x88\xC3\x8A", "A\xC2\xA0" "B\xC2\xBF", "C\xC5\x92UR", "A\xE2\x82\xAC" "B\xE2\x80\x99",
           "\xF0\x9F\x98\x80X", "\xC2\x80\xC2\x81", "NOM\xC2\xA0", beaucoup, beaucoup.substr(0, 78) + "\xE2\x82\xAC"}) {
    for (const std::string& commune : {std::string("\xC3\x89PINAL"), beaucoup.substr(0, 60)}) {
      const std::string ligne = LigneFixe(ChampsFixes(nom, commune));
      const auto rapides = ChampsRapides(ligne, FormeFichier::LargeurFixe);
      if (ligne.size() > kLongueurCourante) {
        EXPECT_FALSE(rapides) << ligne.size();
        continue;
      }
      ASSERT_TRUE(rapides) << ligne;
      EXPECT_EQ(*rapides, ChampsExacts(ligne, FormeFichier::LargeurFixe)) << ligne;
    }
  }
}

TEST_P(BalayageLigne, AnyOtherFixedWidthLineIsLeftToTheExactPath) {
  const std::string courante = LigneFixe(ChampsFixes("DUPONT*JEAN/"));
  ASSERT_TRUE(ChampsRapides(courante, FormeFichier::LargeurFixe));
  struct Cas {
    std::string_view description;
    std::string ligne;
  };
  const Cas cas[] = {
      {"a quote", LigneFixe(ChampsFixes("DU\"PONT"))},
      {"a semicolon", LigneFixe(ChampsFixes("DU;PONT"))},
      {"a quote past the fields", courante + "\""},
      {"a tab", LigneFixe(ChampsFixes("DU\tPONT"))},
      {"a NUL", LigneFixe(ChampsFixes(std::string("DU\0PONT", 7)))},
      {"a lone CR", LigneFixe(ChampsFixes("DU\rPONT"))},
      {"a CR before the final one", LigneFixe(ChampsFixes("DUPONT"), "\r\r")},
      {"one character short", courante.substr(0, 175)},
      {"Windows-1252 accents", LigneFixe(ChampsFixes("M\xC9NARD"))},
      {"UTF-8 cut short", LigneFixe(ChampsFixes("M\xC3NARD"))},
      {"UTF-8 cut short at its end", courante.substr(0, 176) + "\xC3"},
      {"an accent beside a Windows-1252 byte", LigneFixe(ChampsFixes("\xC3\x89\xC9"))},
      {"longer than the fast reading takes", courante + std::string(100, 'X')},
      {"empty", ""},
  };
  for (const Cas& c : cas) EXPECT_FALSE(ChampsRapides(c.ligne, FormeFichier::LargeurFixe)) << c.description;
}

}  // namespace
}  // namespace obitrans
