// The error box keeps a bounded number of lines and says how many more.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace obitrans::test
