// The error box keeps a bounded number of lines and says how many more.
#include <gtest/gtest.h>

#include <algorithm>

#include "erreurs_affichees.h"

namespace obitrans::test {
namespace {

TEST(ErreursAffichees, LinesAreDecodedAndJoinedOneALine) {
  ErreursAffichees erreurs;
  EXPECT_EQ(erreurs.Texte(), "");
  erreurs.Ajoute("ligne n\xB0 1");
  erreurs.Ajoute("Besan\xE7on");
  EXPECT_EQ(erreurs.Texte(), "ligne n° 1\nBesançon");
  EXPECT_EQ(erreurs.Nombre(), 2);
  erreurs.Vide();
  EXPECT_EQ(erreurs.Texte(), "");
  EXPECT_EQ(erreurs.Nombre(), 0);
}

TEST(ErreursAffichees, BeyondTheLimitOneLineSaysHowManyMore) {
  struct Cas {
    std::int64_t enPlus;
    std::string fin;
  };
  const Cas cas[] = {
      {0, "\nx"},
      {1, "\nx\n… et 1 ligne de plus"},
      {2, "\nx\n… et 2 lignes de plus"},
      {1234, "\nx\n… et 1\u00A0234 lignes de plus"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.enPlus);
    ErreursAffichees erreurs;
    for (std::int64_t i = 0; i < kMaxLignesErreurs + c.enPlus; ++i) erreurs.Ajoute("x");
    const std::string texte = erreurs.Texte();
    EXPECT_EQ(std::count(texte.begin(), texte.end(), 'x'), kMaxLignesErreurs);
    ASSERT_GE(texte.size(), c.fin.size());
    EXPECT_EQ(texte.substr(texte.size() - c.fin.size()), c.fin);
    EXPECT_EQ(erreurs.Nombre(), kMaxLignesErreurs + c.enPlus);
  }
}

// Bounded in bytes too: a line is cut to 1,000 bytes, its last "…", and
// the box holds at most 16 MB, then says how many lines it left out.
TEST(ErreursAffichees, LongLinesAreCutAndTheTextBoundedInBytes) {
  ErreursAffichees erreurs;
  erreurs.Ajoute(std::string(999, 'a'));
  erreurs.Ajoute(std::string(1000, 'b'));
  erreurs.Ajoute(std::string(1001, 'c'));
  erreurs.Ajoute("d\xE9" + std::string(5000, 'e'));
  EXPECT_EQ(erreurs.Texte(), std::string(999, 'a') + "\n" + std::string(1000, 'b') + "\n" + std::string(999, 'c') +
                                 "…\n" + "dé" + std::string(997, 'e') + "…");

  ErreursAffichees longues;
  const std::int64_t nombre = 20'000;  // 20 MB of lines of 1,000 bytes
  for (std::int64_t i = 0; i < nombre; ++i) longues.Ajoute(std::string(1000, 'x'));
  const std::string texte = longues.Texte();
  const auto gardees = std::count(texte.begin(), texte.end(), 'x') / 1000;
  EXPECT_LE(texte.size(), kMaxOctetsErreurs + 100);
  EXPECT_GT(texte.size(), kMaxOctetsErreurs - 1001);
  EXPECT_EQ(texte.substr(texte.rfind('\n')), "\n… et " + std::to_string(nombre - gardees).insert(1, "\u00A0") +
                                                 " lignes de plus");
  EXPECT_EQ(longues.Nombre(), nombre);
}

}  // namespace
}  // namespace obitrans::test
