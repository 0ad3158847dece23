// What the program writes never harms what was there: names that lead to the
// inputs or elsewhere, another conversion under way, two files of one batch
// writing the same output, odd names and inputs, signals. Whatever happens,
// every file that was there before keeps its bytes (but the outputs the run
// replaces) and every output holds whole lines only.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "dossier_deces.h"
#include "lance_cli.h"
#include "lignes_entieres.h"
#include "ouverture.h"

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSortieImpossible = "création du fichier de sortie imosible, arrêt du programme !";
constexpr std::string_view kPasOuvrable = "impossible d'ouvrir ce fichier insee, arrêt du programme !";

// Every regular file below `dossier`, with its bytes.
std::map<fs::path, std::string> Photographie(const fs::path& dossier) {
  std::map<fs::path, std::string> fichiers;
  for (const auto& entree : fs::recursive_directory_iterator(dossier))
    if (entree.is_regular_file() && !entree.is_symlink()) fichiers[entree.path()] = LitTout(entree.path());
  return fichiers;
}

bool EstUneSortie(const fs::path& chemin) { return CheminUtf8(chemin.filename()).starts_with("4-EXPORT_"); }

// A file descriptor locked as a run in progress holds it.
class VerrouTenu {
 public:
  explicit VerrouTenu(const fs::path& chemin) : descripteur_(open(chemin.c_str(), O_RDONLY)) {
    tenu_ = descripteur_ >= 0 && flock(descripteur_, LOCK_EX | LOCK_NB) == 0;
  }
  ~VerrouTenu() {
    if (descripteur_ >= 0) close(descripteur_);
  }
  VerrouTenu(const VerrouTenu&) = delete;
  VerrouTenu& operator=(const VerrouTenu&) = delete;
  bool Tenu() const { return tenu_; }

 private:
  int descripteur_;
  bool tenu_ = false;
};

class SortiesProtegees : public DossierDeces {
 protected:
  void SetUp() override {
    EcritTablesSimples();
    EcritDeces(FichierDeces({Acte(1), Acte(2)}));
    ailleurs = dossier.Chemin() / "ailleurs";
    fs::create_directory(ailleurs);
    dossier.Ecrit("ailleurs/precieux.txt", "à garder\r\n");
  }

  // Runs the program; every file that was there keeps its bytes unless it is
  // an output that the run replaced, and every output it wrote is whole lines.
  ResultatCli LanceEtVerifie(const std::vector<std::string>& arguments, bool sortiesRemplacees) {
    const auto avant = Photographie(dossier.Chemin());
    const ResultatCli resultat = LanceCli(arguments);
    for (const auto& [chemin, octets] : avant) {
      if (sortiesRemplacees && EstUneSortie(chemin)) continue;
      EXPECT_TRUE(fs::is_regular_file(chemin)) << chemin;
      EXPECT_EQ(LitTout(chemin), octets) << chemin << " changed";
    }
    for (const auto& entree : fs::directory_iterator(dossier.Chemin())) {
      if (!sortiesRemplacees || !EstUneSortie(entree.path()) || !entree.is_regular_file() || entree.is_symlink())
        continue;
      const std::string contenu = LitTout(entree.path());
      if (contenu.empty()) continue;
      std::int64_t lignes = 0;
      EXPECT_TRUE(LignesEntieres(contenu, lignes)) << entree.path();
    }
    return resultat;
  }

  fs::path ailleurs;
};

TEST_F(SortiesProtegees, ANameLeadingToAnInputIsRefusedBeforeAnythingIsWritten) {
  const std::map<std::string, std::function<void(const fs::path&)>> cas = {
      {"symbolic link to the deaths file", [&](const fs::path& s) { fs::create_symlink("deces.csv", s); }},
      {"hard link to the deaths file", [&](const fs::path& s) { fs::create_hard_link(CheminDeces(), s); }},
      {"hard link to a table", [&](const fs::path& s) { fs::create_hard_link(dossier.Chemin() / "dico_communes.csv", s); }},
      {"symbolic link to a table", [&](const fs::path& s) { fs::create_symlink("dico_seine.csv", s); }},
  };
  for (const auto& [nom, prepare] : cas) {
    SCOPED_TRACE(nom);
    prepare(CheminSortie());
    const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, false);
    EXPECT_EQ(resultat.statut, 2);
    EXPECT_NE(resultat.journal.find(kSortieImpossible), std::string::npos) << resultat.journal;
    fs::remove(CheminSortie());
  }
}

TEST_F(SortiesProtegees, WhateverHasTheOutputNameIsReplacedNeverWrittenThrough) {
  const std::map<std::string, std::function<void(const fs::path&)>> cas = {
      {"link outside the folder", [&](const fs::path& s) { fs::create_symlink(ailleurs / "precieux.txt", s); }},
      {"dangling link", [&](const fs::path& s) { fs::create_symlink(ailleurs / "absent.txt", s); }},
      {"hard link to another file", [&](const fs::path& s) { fs::create_hard_link(ailleurs / "precieux.txt", s); }},
      {"FIFO", [&](const fs::path& s) { ASSERT_EQ(mkfifo(s.c_str(), 0644), 0); }},
      {"earlier output", [&](const fs::path& s) { dossier.Ecrit(CheminUtf8(s.filename()), "ancien\r\n"); }},
  };
  for (const auto& [nom, prepare] : cas) {
    SCOPED_TRACE(nom);
    prepare(CheminSortie());
    const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, true);
    EXPECT_EQ(resultat.statut, 0) << resultat.journal;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(CheminSortie())));
    std::int64_t lignes = 0;
    EXPECT_TRUE(LignesEntieres(LitTout(CheminSortie()), lignes));
    EXPECT_EQ(lignes, 2);
    EXPECT_FALSE(fs::exists(ailleurs / "absent.txt"));
    fs::remove(CheminSortie());
  }
  // No temporary file is left behind.
  for (const auto& entree : fs::directory_iterator(dossier.Chemin()))
    EXPECT_FALSE(CheminUtf8(entree.path().filename()).starts_with(".")) << entree.path();
}

TEST_F(SortiesProtegees, ASecondConversionOfTheSameFilesIsRefused) {
  dossier.Ecrit(CheminUtf8(CheminSortie().filename()), "ligne d'une conversion en cours\r\n");
  {
    const VerrouTenu enCours(CheminDeces());
    ASSERT_TRUE(enCours.Tenu());
    const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, false);
    EXPECT_EQ(resultat.statut, 2);
    EXPECT_NE(resultat.journal.find(kDecesEnCours), std::string::npos) << resultat.journal;
  }
  {
    // Another deaths file whose output is the one being written.
    const VerrouTenu enCours(CheminSortie());
    ASSERT_TRUE(enCours.Tenu());
    const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, false);
    EXPECT_EQ(resultat.statut, 2);
    EXPECT_NE(resultat.journal.find(kSortieEnCours), std::string::npos) << resultat.journal;
  }
  {
    // Another deaths file of the folder, another output: the folder is taken.
    const VerrouTenu enCours(dossier.Chemin());
    ASSERT_TRUE(enCours.Tenu());
    const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, false);
    EXPECT_EQ(resultat.statut, 2);
    EXPECT_NE(resultat.journal.find(kDossierEnCours), std::string::npos) << resultat.journal;
  }
  // Once the other conversion is over, the file converts.
  EXPECT_EQ(LanceEtVerifie({CheminDeces()}, true).statut, 0);
}

// Two runs into one folder, as they happen: a monthly run is under way when
// another file of the folder, whose output is one of its parts, is
// converted. The second is refused before it touches anything, and the
// first writes every part whole.
TEST_F(SortiesProtegees, ASecondRunIntoTheFolderOfARunUnderWayIsRefused) {
  // Twelve months of 25,000 deaths, each sorted by place: twelve parts.
  EcritTables(dossier, "25001;Abbans-Dessous;25;L25\r\n25056;Besan\xE7on;25;L25\r\n");
  std::vector<std::string> actes;
  for (int n = 0; n < 300000; ++n)
    actes.push_back(Enregistrement({"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "", "20190105",
                                    n % 25000 < 12500 ? "25001" : "25056", std::to_string(n + 1)}));
  EcritDeces(FichierDeces(actes));
  dossier.Ecrit("deces-m12.csv", FichierDeces({Acte(1), Acte(2)}));
  const fs::path premiere = CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", "deces-m01.csv"));
  const fs::path partie12 = CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", "deces-m12.csv"));

  CliEnCours mensuel({"--mensuel", "--fils", "1", CheminDeces()});
  for (int attente = 0; attente < 5000 && !fs::exists(premiere); ++attente)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mensuel.Signale(SIGSTOP);  // under way, whatever this machine's speed
  const ResultatCli second = LanceCli({dossier.DossierUtf8() + "deces-m12.csv"});
  mensuel.Signale(SIGCONT);
  EXPECT_EQ(second.statut, 2);
  EXPECT_NE(second.journal.find(kDossierEnCours), std::string::npos) << second.journal;

  const ResultatCli premier = mensuel.Attends();
  ASSERT_EQ(premier.statut, 0) << premier.journal;
  // The parts one after the other: the first run's records, each once, in order.
  std::set<fs::path> parties;
  for (const auto& entree : fs::directory_iterator(dossier.Chemin()))
    if (EstUneSortie(entree.path())) parties.insert(entree.path());
  std::string suite;
  for (const fs::path& partie : parties) suite += LitTout(partie);
  std::int64_t lignes = 0;
  EXPECT_TRUE(LignesEntieres(suite, lignes));
  EXPECT_EQ(lignes, 300000);
  EXPECT_EQ(parties.size(), 12u);
  EXPECT_TRUE(parties.contains(partie12));
}

TEST_F(SortiesProtegees, ABatchWhoseFilesWouldWriteOneOutputIsRefusedWhole) {
  std::vector<std::string> actes;
  for (int n = 1; n <= 150; ++n) actes.push_back(Acte(n));
  EcritDeces(FichierDeces(actes));
  dossier.Ecrit("deces-m01.csv", FichierDeces({Acte(1)}));
  const std::string sortieDeces = CheminUtf8(CheminSortie());
  const std::vector<std::vector<std::string>> lots = {
      {"--mensuel", CheminDeces(), dossier.DossierUtf8() + "deces-m01.csv"},
      {CheminDeces(), dossier.DossierUtf8() + "ailleurs/../deces.csv"},
  };
  for (const auto& lot : lots) {
    const ResultatCli resultat = LanceEtVerifie(lot, false);
    EXPECT_EQ(resultat.statut, 64);
    EXPECT_NE(resultat.journal.find("convertissez-les séparément"), std::string::npos) << resultat.journal;
    for (const auto& entree : fs::directory_iterator(dossier.Chemin()))
      EXPECT_FALSE(EstUneSortie(entree.path())) << entree.path();
  }
}

TEST_F(SortiesProtegees, ALineEndInTheFileNameNeverCutsALine) {
  const std::string nom = "d\xC3\xA9" "c\n\r" "es.csv";
  dossier.Ecrit(nom, FichierDeces({Acte(1), Acte(2)}));
  const ResultatCli resultat = LanceEtVerifie({dossier.DossierUtf8() + nom}, true);
  EXPECT_EQ(resultat.statut, 0) << resultat.journal;
  const std::string sortie = LitTout(CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", nom)));
  EXPECT_NE(sortie.find(";;d\xE9" "c??es.csv;Acte n\xB0 1;"), std::string::npos) << sortie;
}

TEST_F(SortiesProtegees, ADeathsFileThatIsNotARegularFileIsFatalBeforeAnythingIsCreated) {
  fs::remove(CheminDeces());
  ASSERT_EQ(mkfifo(CheminDeces().c_str(), 0644), 0);
  const ResultatCli resultat = LanceEtVerifie({CheminDeces()}, false);
  EXPECT_EQ(resultat.statut, 2);
  EXPECT_NE(resultat.journal.find(kPasOuvrable), std::string::npos) << resultat.journal;
  EXPECT_FALSE(fs::exists(CheminSortie()));

  EXPECT_EQ(LanceCli({"/dev/stdin"}).statut, 2);
}

// Standard output read by "head -1": the program does not die of it, every
// file is still converted, and the lost error lines make the status 1.
TEST_F(SortiesProtegees, LosingStandardOutputConvertsEveryFile) {
  EcritTables(dossier, "");  // every death place unknown: one error line a record
  dossier.Ecrit("deces2.csv", FichierDeces({Acte(1), Acte(2)}));
  Lancement lancement;
  lancement.sortieFermee = true;
  const ResultatCli resultat = LanceCli({CheminDeces(), dossier.DossierUtf8() + "deces2.csv"}, lancement);
  EXPECT_EQ(resultat.statut, 1) << resultat.journal;
  for (const char* nom : {"deces.csv", "deces2.csv"}) {
    std::int64_t lignes = 0;
    EXPECT_TRUE(LignesEntieres(LitTout(CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", nom))), lignes));
    EXPECT_EQ(lignes, 2) << nom;
  }
}

// SIGINT, SIGTERM or SIGHUP in the middle of a large file: the run stops after a
// record, the output keeps whole lines, the error lines so far are printed
// and the message names the incomplete file.
TEST_F(SortiesProtegees, AnInterruptionKeepsWholeLinesAndSaysWhatIsIncomplete) {
  EcritTables(dossier, "");  // an error line a record
  std::string grand = FichierDeces({});
  const std::string acte = Acte(1) + "\r\n";
  for (int n = 0; n < 500000; ++n) grand += acte;
  EcritDeces(grand);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(CheminSortie());
    CliEnCours cli({CheminDeces()});
    // Interrupted once the run has written something and long before its end.
    for (int attente = 0; attente < 2000; ++attente) {
      std::error_code ignore;
      if (fs::file_size(CheminSortie(), ignore) > 0 && !ignore) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cli.Signale(signal);
    const ResultatCli resultat = cli.Attends();
    EXPECT_EQ(resultat.statut, 128 + signal) << resultat.journal;
    EXPECT_NE(resultat.journal.find("Conversion interrompue"), std::string::npos) << resultat.journal;
    EXPECT_NE(resultat.journal.find("est incomplet"), std::string::npos) << resultat.journal;
    std::int64_t lignes = 0;
    EXPECT_TRUE(LignesEntieres(LitTout(CheminSortie()), lignes));
    EXPECT_GT(lignes, 0);
    EXPECT_LT(lignes, 500000);
    EXPECT_GE(static_cast<std::int64_t>(std::count(resultat.sortie.begin(), resultat.sortie.end(), '\n')), lignes);
  }
}

}  // namespace
}  // namespace obitrans::test
