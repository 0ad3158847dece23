// The open step in the window: what Ouvre asks, shows and creates, and the
// fatal cases that end the program.
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "chemins.h"
#include "fenetre_test.h"

namespace obitrans::test {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

using Ouverture = FenetreTest;

// The output's name for an empty department and no monthly part. A department adds "_d" and its
// text before "-deces-2019", and a part adds its own name after it, as in "-m01".
const std::string kSortie = "4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019.csv";

TEST_F(Ouverture, ConfirmedOpenShowsNameAndCountCreatesTheOutputAndShowsTraite) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3), " 25 ");
  EXPECT_THAT(dialogues->journal, ElementsAre("fichier", "département"));
  EXPECT_EQ(accueil->ChampFile->text(), "deces-2019.csv");
  EXPECT_EQ(accueil->ChampNombre->text(), "3");
  EXPECT_TRUE(accueil->BoutonTraite->isVisible());
  EXPECT_TRUE(accueil->ContexteCourant().PretATraiter());
  // The department goes into the name exactly as typed, with both its spaces.
  EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures_d 25 -deces-2019.csv")));
  EXPECT_FALSE(accueil->LabelPartie->isVisible());
}

TEST_F(Ouverture, MonthlyQuestionOnlyFromOneHundredAndOneRecords) {
  for (const int nbActes : {100, 101}) {
    SCOPED_TRACE(nbActes);
    // Both turns share one window and one journal, so the entries of the first must go before the
    // second is counted.
    dialogues->journal.clear();
    // An answer to the monthly question is supplied only for 101 records, the smallest number that
    // raises it.
    Ouvre(EcritDeces(dossier, nbActes), "", nbActes > 100 ? std::optional(false) : std::nullopt);
    const bool demande = nbActes > 100;
    EXPECT_EQ(dialogues->journal.size(), demande ? 3u : 2u);
    EXPECT_EQ(dialogues->journal.back(), demande ? "mensuel" : "département");
    EXPECT_FALSE(accueil->ChampPartie->isVisible());
    // Answering No gives the same output name as not being asked.
    EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif(kSortie)));
  }
}

TEST_F(Ouverture, YesToTheMonthlyQuestionShowsTheFirstPart) {
  Ouvre(EcritDeces(dossier, 101), "", true);
  EXPECT_TRUE(accueil->LabelPartie->isVisible());
  EXPECT_TRUE(accueil->ChampPartie->isVisible());
  EXPECT_EQ(accueil->ChampPartie->text(), "m01");
  EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m01.csv")));

  // The next open step, answered No, hides the part again.
  Ouvre(EcritDeces(dossier, 101), "", false);
  EXPECT_FALSE(accueil->ChampPartie->isVisible());
  EXPECT_EQ(accueil->ChampPartie->text(), "");
}

TEST_F(Ouverture, CancelledFirstOpenShowsTraiteWhichThenAsksForAFile) {
  // An empty optional plays the user cancelling the file dialog.
  dialogues->fichiers.push_back(std::nullopt);
  // No value from Clique means that the click did not end the program; a fatal case gives its exit
  // status instead.
  ASSERT_EQ(Clique(accueil->BoutonOuvre), std::nullopt);
  EXPECT_TRUE(accueil->BoutonTraite->isVisible());
  EXPECT_EQ(accueil->ChampFile->text(), "");

  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  EXPECT_THAT(dialogues->journal,
              ElementsAre("fichier", "Obitrans | Choisissez d'abord un fichier avec le bouton Ouvre."));
  EXPECT_FALSE(accueil->TablesChargees()) << "no run started";
  EXPECT_EQ(accueil->ChampLigne->text(), "");
}

// Each fatal case: the message, the program's end, and nothing asked after.
struct CasFatal {
  const char* nom;
  // Puts the case's files in the test's folder and returns the path to choose. It is a function
  // because that folder exists only once the test runs, after the list of cases has been built.
  std::function<fs::path(const DossierTemporaire&)> prepare;
  // Queued in every case, even in those that fail before the department is asked for.
  QString departement;
  bool traite;  // the case arises at the first run
  // The complete journal, compared as a whole, so one more question after the fatal message fails
  // the test.
  std::vector<std::string> journal;
};

// GoogleTest finds this function by argument lookup and prints the case's name with it.
void PrintTo(const CasFatal& cas, std::ostream* flux) { *flux << cas.nom; }

class OuvertureFatale : public FenetreTest, public testing::WithParamInterface<CasFatal> {};

TEST_P(OuvertureFatale, ShowsAttentionThenEndsTheProgramAskingNothingMore) {
  const CasFatal& cas = GetParam();
  const fs::path fichier = cas.prepare(dossier);
  dialogues->fichiers.push_back(CheminQt(fichier));
  dialogues->departements.push_back(cas.departement);
  std::optional<int> statut = Clique(accueil->BoutonOuvre);
  if (cas.traite) {
    // The open step must succeed in such a case, otherwise the failure would come from the wrong
    // click.
    ASSERT_EQ(statut, std::nullopt);
    statut = Clique(accueil->BoutonTraite);
  }
  EXPECT_EQ(statut, kSortieFatale);
  EXPECT_EQ(dialogues->journal, cas.journal);
  // Neither file may stay open after the fatal message, whichever step failed.
  EXPECT_FALSE(accueil->ContexteCourant().Entree.EstOuvert());
  EXPECT_FALSE(accueil->ContexteCourant().Sortie.EstOuvert());

  // A click that was already on its way does nothing.
  dialogues->fichiers.push_back(CheminQt(fichier));
  // The handlers are called directly, as a late click would do. A path has been queued again, so a
  // handler that still acted would have a file to take and would add to the journal.
  accueil->BoutonOuvreClick();
  accueil->BoutonTraiteClick();
  EXPECT_EQ(dialogues->journal, cas.journal);
}

// The cases follow the order of the work: input that cannot be opened, input that is no deaths
// file or is empty, output that cannot be created, then a table missing at the run. In "absent/25"
// the slash makes the output's path go through a folder that does not exist, so its creation
// fails. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Fenetre, OuvertureFatale,
    testing::Values(
        CasFatal{"Absent", [](const DossierTemporaire& d) { return d.Chemin() / "absent.csv"; }, "", false,
                 {"fichier", "!Attention ! | impossible d'ouvrir ce fichier insee, arrêt du programme !"}},
        CasFatal{"PasDeces",
                 [](const DossierTemporaire& d) { return d.Ecrit("liste.csv", "\"NOM\";\"PRENOM\"\n\"A\";\"B\"\n"); },
                 "", false, {"fichier", "!Attention ! | Ce n'est pas un fichier décès de l'INSEE!"}},
        CasFatal{"Vide", [](const DossierTemporaire& d) { return d.Ecrit("vide.csv", ""); }, "", false,
                 {"fichier", "!Attention ! | Ce n'est pas un fichier décès de l'INSEE!"}},
        CasFatal{"SortieImpossible", [](const DossierTemporaire& d) { return EcritDeces(d, 2); }, "absent/25",
                 false,
                 {"fichier", "département",
                  "!Attention ! | création du fichier de sortie imosible, arrêt du programme !"}},
        CasFatal{"TableAbsente",
                 [](const DossierTemporaire& d) {
                   // All the tables are written and one is then removed, so only that one can be
                   // reported as missing.
                   EcritTables(d);
                   fs::remove(d.Chemin() / "dico_seine.csv");
                   return EcritDeces(d, 2);
                 },
                 "", true, {"fichier", "département", "!Attention ! | dico_seine.csv absent, arrêt du programme !"}}),
    [](const testing::TestParamInfo<CasFatal>& info) { return std::string(info.param.nom); });

TEST_F(Ouverture, NotADeathsFileCreatesNoOutput) {
  dialogues->fichiers.push_back(CheminQt(dossier.Ecrit("liste.csv", "\"NOM\"\n")));
  EXPECT_EQ(Clique(accueil->BoutonOuvre), kSortieFatale);
  // A default directory_iterator marks the end, so the distance is the number of entries: 1 is
  // liste.csv alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace obitrans::test
