// Reference files the program must survive: one it cannot open stops it
// with its message, leaving the output file created and empty; empty and
// huge ones are used as they are.
#include <array>
#include <filesystem>

#include "dossier_deces.h"
#include "lance_cli.h"
#include "lignes_entieres.h"

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 4> kTables = {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv",
                                                "dico_yvelines.csv"};

class TableEnDossier : public DossierDeces, public ::testing::WithParamInterface<const char*> {};

TEST_P(TableEnDossier, StopsWithItsMessageAndLeavesTheOutputEmpty) {
  EcritTablesSimples();
  fs::remove(dossier.Chemin() / GetParam());
  fs::create_directory(dossier.Chemin() / GetParam());
  EcritDeces(FichierDeces({Acte(1)}));

  const ResultatCli resultat = LanceCli({CheminDeces()});
  EXPECT_EQ(resultat.statut, 2);
  EXPECT_NE(resultat.journal.find(std::string(GetParam()) + " absent, arrêt du programme !"), std::string::npos)
      << resultat.journal;
  ASSERT_TRUE(fs::exists(CheminSortie()));
  EXPECT_EQ(fs::file_size(CheminSortie()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableEnDossier, ::testing::ValuesIn(kTables), [](const auto& info) {
  return std::string(info.param).substr(0, std::string_view(info.param).find('.'));
});

TEST_F(DossierDeces, AnUnreadableTableStopsWithItsMessage) {
  EcritTablesSimples();
  EcritDeces(FichierDeces({Acte(1)}));
  fs::permissions(dossier.Chemin() / "dico_seine.csv", fs::perms::none);
  fs::permissions(dossier.Chemin(), fs::perms::all);  // the output file can be created

  const ResultatCli resultat = LanceCli({CheminDeces()}, {.sansPrivileges = true});
  if (resultat.statut == kUtilisateurImpossible) GTEST_SKIP() << "cannot run as nobody here";
  EXPECT_EQ(resultat.statut, 2);
  // There, but it will not open: the message says so, and why.
  EXPECT_NE(resultat.journal.find("impossible d'ouvrir dico_seine.csv : Accès refusé, arrêt du programme !"),
            std::string::npos)
      << resultat.journal;
  ASSERT_TRUE(fs::exists(CheminSortie()));
  EXPECT_EQ(fs::file_size(CheminSortie()), 0u);
}

// Empty files are tables of one empty entry: every place is unknown.
TEST_F(DossierDeces, EmptyTablesLeaveEveryPlaceUnknown) {
  EcritTables(dossier, "");
  EcritDeces(FichierDeces({Acte(1), Acte(2)}));

  const ResultatCli resultat = LanceCli({CheminDeces()});
  ASSERT_EQ(resultat.statut, 0) << resultat.journal;
  const std::string sortie = LitTout(CheminSortie());
  std::int64_t lignes = 0;
  EXPECT_TRUE(LignesEntieres(sortie, lignes));
  EXPECT_EQ(lignes, 2);
  EXPECT_NE(sortie.find("\xA7" "00000;Inconnue;00;Inconnu;D;05/01/2019;;deces.csv;Acte n\xB0 1 (25056);"),
            std::string::npos);
  EXPECT_EQ(resultat.sortie,
            "Code commune de décès, ligne n° 1 : 25056 de DUPONT Jean Pierre\n"
            "Code commune de décès, ligne n° 2 : 25056 de DUPONT Jean Pierre\n");
}

// Tables far larger than the published ones load whole, and their last
// lines are found.
TEST_F(DossierDeces, HugeTablesLoadWhole) {
  std::string communes, corse;
  for (int k = 0; k < 1'000'000; ++k) communes += "X" + std::to_string(k) + ";Commune " + std::to_string(k) + ";99;L\n";
  communes += "2A004;Ajaccio;2A;L2A\n25056;Besan\xE7on;25;L25";
  for (int k = 0; k < 100'000; ++k) corse += "20X" + std::to_string(k) + ";2A" + std::to_string(k) + "\n";
  corse += "20004;2A004";
  EcritTables(dossier, communes, corse, corse, corse);
  EcritDeces(FichierDeces({Enregistrement(
      {"DUPONT*JEAN/", "1", "19300101", "20004", "AJACCIO", "", "20190105", "25056", "1"})}));

  const ResultatCli resultat = LanceCli({CheminDeces()});
  ASSERT_EQ(resultat.statut, 0) << resultat.journal;
  EXPECT_EQ(LitTout(CheminSortie()),
            "NIMEGUEV3_BASE;\xA7" "25056;Besan\xE7on;25;L25;D;05/01/2019;;deces.csv;Acte n\xB0 1;DUPONT;Jean;"
            "Ajaccio (2A);01/01/1930;M; ;;;;;;;;;;;;;;;;;;;;;;1;\r\n");
}

}  // namespace
}  // namespace obitrans::test
