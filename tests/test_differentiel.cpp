// The fast, threaded run against the exact one, over generated deaths files
// full of awkward bytes: the same files, error lines and reports in every
// mode and both forms, under every width of vector, with one to three threads
// and with blocks so small that lines straddle every read, and with a limit
// on lines that makes the longest ones too long to be read.
#include <gtest/gtest.h>

#include "chemins.h"
#include "differentiel.h"
#include "dossier_temporaire.h"
#include "fixtures_deces.h"
#include "largeurs.h"
#include "ouverture.h"

namespace obitrans {
namespace {

using differentiel::Issue;

struct Cas {
  bool largeurFixe;
  std::string departement;
  bool mensuel;
};

TEST(Differentiel, TheFastRunMakesTheExactRunsBytesInEveryMode) {
  test::DossierTemporaire dossier;
  differentiel::EcritTables(dossier.Chemin());
  std::optional<TablesLieux> tables;
  const std::vector<Cas> cas = {
      {false, "", false}, {false, "25", false}, {false, "00", true}, {false, "", true},
      {true, "", false},  {true, "99", true},   {true, "", true},
  };
  struct Lancement {
    int fils;
    std::size_t tailleBlocs, longueurMax;
  };
  constexpr std::size_t kSansLimite = kLongueurMaxLigne, kCourte = 250;  // the mutations add 300 bytes at times
  const Lancement lancements[] = {{1, 0, kSansLimite}, {2, 7, kSansLimite}, {3, 7, kCourte}, {2, 64, kCourte},
                                  {1, 300, kCourte},   {2, 0, kSansLimite}, {1, 7, kCourte}};
  test::PourChaqueLargeur([&] {
    for (unsigned graine = 1; graine <= 12; ++graine) {
      for (const Cas& c : cas) {
        std::mt19937 hasard(graine);
        const int actes = 150 + static_cast<int>(graine) * 20;
        dossier.Ecrit("deces.csv", differentiel::FichierMute(hasard, actes, c.largeurFixe));
        for (const Lancement& l : lancements) {
          Contexte contexte;
          contexte.LongueurMaxLigne = l.longueurMax;
          test::ReponsesScriptees reponses(c.departement, c.mensuel);
          OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces.csv", reponses);
          if (!tables) tables = ChargeTables(dossier.DossierUtf8());
          const Issue attendue = differentiel::TraiteExact(contexte, *tables);
          const Issue obtenue = differentiel::TraiteReel(contexte, tables, l.fils, l.tailleBlocs);
          ASSERT_EQ(differentiel::Difference(attendue, obtenue), "")
              << "seed " << graine << ", " << (c.largeurFixe ? "fixed width" : "semicolons") << ", department '"
              << c.departement << "', monthly " << c.mensuel << ", " << l.fils << " threads, blocks of "
              << l.tailleBlocs << ", lines of at most " << l.longueurMax;
        }
      }
    }
  });
}

}  // namespace
}  // namespace obitrans
