// Where the output cannot go: a read-only folder, a department code that
// would lead elsewhere, a disk that fills during the run. The program says
// so, keeps only whole lines, and never reports success.
#include <filesystem>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

#include "dossier_deces.h"
#include "lance_cli.h"
#include "lignes_entieres.h"

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSortieImpossible = "création du fichier de sortie imosible, arrêt du programme !";

TEST_F(DossierDeces, AReadOnlyFolderStopsWithItsMessage) {
  EcritTablesSimples();
  EcritDeces(FichierDeces({Acte(1)}));
  fs::permissions(dossier.Chemin(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  const ResultatCli resultat = LanceCli({CheminDeces()}, {.sansPrivileges = true});
  if (resultat.statut == kUtilisateurImpossible) GTEST_SKIP() << "cannot run as nobody here";
  EXPECT_EQ(resultat.statut, 2);
  EXPECT_NE(resultat.journal.find(kSortieImpossible), std::string::npos) << resultat.journal;
  EXPECT_FALSE(fs::exists(CheminSortie()));
}

// The department code is part of the output file's name; with a "/" it
// would choose the folder. Both folders it could reach exist here: the one
// named after the prefix, and another beside the deaths file.
TEST_F(DossierDeces, ADepartmentWithAPathSeparatorIsRefused) {
  EcritTablesSimples();
  EcritDeces(FichierDeces({Acte(1)}));
  const std::string prefixe = CheminSortieInitial("", "", "");
  const fs::path dossierPrefixe = dossier.Chemin() / CheminNatif(prefixe.substr(0, prefixe.size() - 1) + "_d");
  fs::create_directory(dossierPrefixe);
  fs::create_directory(dossier.Chemin() / "ailleurs");
  const auto avant = std::distance(fs::directory_iterator(dossier.Chemin()), {});

  for (const char* departement : {"/x", "/../ailleurs/x"}) {
    const ResultatCli resultat = LanceCli({"--departement", departement, CheminDeces()});
    EXPECT_EQ(resultat.statut, 2) << departement;
    EXPECT_NE(resultat.journal.find(kSortieImpossible), std::string::npos) << resultat.journal;
  }
  EXPECT_TRUE(fs::is_empty(dossierPrefixe));
  EXPECT_TRUE(fs::is_empty(dossier.Chemin() / "ailleurs"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), {}), avant);
}

// The error lines go to standard output; when they cannot be written there,
// the run is not a success.
TEST_F(DossierDeces, AnErrorListThatCannotBeWrittenIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EcritTables(dossier, "");  // every death place unknown: one error line a record
  EcritDeces(FichierDeces({Acte(1), Acte(2)}));

  const ResultatCli resultat = LanceCli({CheminDeces()}, {.sortieVers = "/dev/full"});
  EXPECT_EQ(resultat.statut, 1);
  EXPECT_NE(resultat.journal.find("Écriture impossible de la liste des erreurs"), std::string::npos)
      << resultat.journal;
}

// A 1 MiB file system mounted for the test; root only, and only where
// mounting is allowed.
class PetitSystemeDeFichiers {
 public:
  explicit PetitSystemeDeFichiers(const fs::path& point) : point_(point) {
    fs::create_directory(point_);
    monte_ = geteuid() == 0 && mount("tmpfs", point_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~PetitSystemeDeFichiers() {
    if (monte_) umount2(point_.c_str(), MNT_DETACH);
  }
  PetitSystemeDeFichiers(const PetitSystemeDeFichiers&) = delete;
  PetitSystemeDeFichiers& operator=(const PetitSystemeDeFichiers&) = delete;
  bool Monte() const { return monte_; }

 private:
  fs::path point_;
  bool monte_ = false;
};

enum class DisquePlein { PetitSystemeDeFichiers, TailleLimitee };

const char* Nom(DisquePlein moyen) {
  switch (moyen) {
    case DisquePlein::PetitSystemeDeFichiers: return "PetitSystemeDeFichiers";
    case DisquePlein::TailleLimitee: return "TailleLimitee";
  }
  return "";
}
void PrintTo(DisquePlein moyen, std::ostream* flux) { *flux << Nom(moyen); }

class DisqueQuiSeRemplit : public DossierDeces, public ::testing::WithParamInterface<DisquePlein> {};

// 2,000 records whose lines, with a long libelle, make about 1.3 MB: more
// than the disk holds, and more than one block of writing.
TEST_P(DisqueQuiSeRemplit, SaysSoAndKeepsOnlyWholeLines) {
  const std::string ici = "ici/";
  std::optional<PetitSystemeDeFichiers> petit;
  Lancement lancement;
  if (GetParam() == DisquePlein::PetitSystemeDeFichiers) {
    petit.emplace(dossier.Chemin() / "ici");
    if (!petit->Monte()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  } else {
    fs::create_directory(dossier.Chemin() / "ici");
  }
  if (GetParam() == DisquePlein::TailleLimitee) lancement.tailleFichierMax = 300'000;

  dossier.Ecrit(ici + "dico_communes.csv", "25056;Besan\xE7on;25;" + std::string(500, 'L') + "\r\n");
  for (const char* table : {"dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"}) dossier.Ecrit(ici + table, "");
  std::vector<std::string> actes;
  for (int n = 1; n <= 2000; ++n) actes.push_back(Acte(n));
  dossier.Ecrit(ici + "deces.csv", FichierDeces(actes));
  const fs::path sortie = CheminNatif(CheminSortieInitial(dossier.DossierUtf8() + ici, "", "deces.csv"));

  const ResultatCli resultat = LanceCli({dossier.DossierUtf8() + ici + "deces.csv"}, lancement);
  EXPECT_EQ(resultat.statut, 1);
  // The cause in French, whatever language the system speaks.
  const char* cause = GetParam() == DisquePlein::TailleLimitee ? "Fichier trop gros" : "Disque plein";
  EXPECT_NE(resultat.journal.find("deces.csv : Écriture impossible dans le fichier « " +
                                  CheminUtf8(sortie.filename()) + " » : " + cause + "\n"),
            std::string::npos)
      << resultat.journal;
  EXPECT_FALSE(ResumeDeSucces(resultat.journal)) << resultat.journal;
  std::int64_t lignes = 0;
  EXPECT_TRUE(LignesEntieres(LitTout(sortie), lignes));
  EXPECT_GT(lignes, 0);
  EXPECT_LT(lignes, 2000);
}

INSTANTIATE_TEST_SUITE_P(Moyens, DisqueQuiSeRemplit,
                         ::testing::Values(DisquePlein::PetitSystemeDeFichiers, DisquePlein::TailleLimitee),
                         [](const auto& info) { return std::string(Nom(info.param)); });

}  // namespace
}  // namespace obitrans::test
