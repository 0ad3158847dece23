// The open step: what Ouvre asks, shows and creates, and the fatal cases
// that end the program.
#include <gmock/gmock.h>

#include <functional>

#include "accueil_test.h"
#include "chemins.h"

namespace obitrans::test {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

using Ouverture = AccueilTest;

// The department is typed with spaces around it, yet the output name carries d25, so the answer is
// trimmed before use. Three records are too few for the monthly question, which is why the journal
// stops at the department prompt.
TEST_F(Ouverture, ConfirmedOpenShowsNameAndCountCreatesTheOutputAndShowsTraite) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3), " 25 ");
  EXPECT_THAT(dialogues->journal, ElementsAre("fichier", kDepartement));
  EXPECT_EQ(Etat(Controle::ChampFile).texte, "deces-2019.csv");
  EXPECT_EQ(Etat(Controle::ChampNombre).texte, "3");
  EXPECT_TRUE(Etat(Controle::BoutonTraite).visible);
  EXPECT_TRUE(accueil->ContexteCourant().PretATraiter());
  EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures_d25-deces-2019.csv")));
  EXPECT_FALSE(Etat(Controle::LabelPartie).visible);
}

// Cancelling this prompt does not cancel the open step: the output is still created, under the
// same name that an empty answer gives. No tables are written here because opening does not need
// them.
TEST_F(Ouverture, CancelledDepartmentPromptGivesTheUnfilteredName) {
  Ouvre(EcritDeces(dossier, 3), std::nullopt);
  EXPECT_FALSE(accueil->ContexteCourant().FiltreDepartement);
  EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif(kSortie)));
}

// The limit is tested on both sides. With 100 records the journal holds the file dialog and the
// department prompt, 2 entries; with 101 the monthly question makes a third and comes last.
TEST_F(Ouverture, MonthlyQuestionOnlyFromOneHundredAndOneRecords) {
  for (const int nbActes : {100, 101}) {
    SCOPED_TRACE(nbActes);
    // Both passes share one journal, so the entries of the first would otherwise be counted in the
    // second.
    dialogues->journal.clear();
    Ouvre(EcritDeces(dossier, nbActes), "", nbActes > 100 ? std::optional(false) : std::nullopt);
    const bool demande = nbActes > 100;
    EXPECT_EQ(dialogues->journal.size(), demande ? 3u : 2u);
    EXPECT_EQ(dialogues->journal.back(), demande ? kMensuel : kDepartement);
    EXPECT_FALSE(Etat(Controle::ChampPartie).visible);
    EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif(kSortie)));
  }
}

// The part shown in the window is also the suffix of the output name: m01 appears in both. The
// second half reuses the same session, to check that a No clears what the earlier Yes left on
// screen.
TEST_F(Ouverture, YesToTheMonthlyQuestionShowsTheFirstPart) {
  Ouvre(EcritDeces(dossier, 101), "", true);
  EXPECT_TRUE(Etat(Controle::LabelPartie).visible);
  EXPECT_TRUE(Etat(Controle::ChampPartie).visible);
  EXPECT_EQ(Etat(Controle::ChampPartie).texte, "m01");
  EXPECT_TRUE(fs::exists(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m01.csv")));

  // The next open step, answered No, hides the part again.
  Ouvre(EcritDeces(dossier, 101), "", false);
  EXPECT_FALSE(Etat(Controle::LabelPartie).visible);
  EXPECT_FALSE(Etat(Controle::ChampPartie).visible);
  EXPECT_EQ(Etat(Controle::ChampPartie).texte, "");
}

TEST_F(Ouverture, FirstPartShowsBeforeTheOutputFileIsCreated) {
  dialogues->fichiers.push_back(CheminUtf8(EcritDeces(dossier, 101)));
  // The slash makes the output name point into a folder that does not exist, so creating the file
  // fails and the fatal message shows.
  dialogues->departements.push_back("absent/25");
  dialogues->reponses.push_back(true);
  // Starts false, so the test also fails if no message is shown. The controls are read while the
  // message is open, the moment at which the user would see them.
  bool partieAuMessage = false;
  dialogues->pendantMessage = [&](std::string_view) {
    partieAuMessage = Etat(Controle::LabelPartie).visible && Etat(Controle::ChampPartie).visible &&
                      Etat(Controle::ChampPartie).texte == "m01";
  };
  accueil->BoutonOuvreClick();
  EXPECT_EQ(dialogues->journal.back(), "!Attention ! | création du fichier de sortie imosible, arrêt du programme !");
  EXPECT_TRUE(partieAuMessage);
}

// A cancelled dialog is no error: the program stays alive and no department is asked for.
TEST_F(Ouverture, CancelledFirstOpenShowsTraiteWhichThenAsksForAFile) {
  dialogues->fichiers.push_back(std::nullopt);
  accueil->BoutonOuvreClick();
  EXPECT_TRUE(Etat(Controle::BoutonTraite).visible);
  EXPECT_EQ(Etat(Controle::ChampFile).texte, "");

  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("fichier", "Obitrans | Choisissez d'abord un fichier avec le bouton Ouvre."));
  // The click is turned away before the tables are read, so a missing table could not end the
  // program here.
  EXPECT_FALSE(accueil->TablesChargees()) << "no run started";
  EXPECT_EQ(Etat(Controle::ChampLigne).texte, "");
  EXPECT_EQ(fenetre->statut, std::nullopt);
}

// An installed program's folder holds no deaths file: the dialog starts
// there only when the user may write there and it is no folder of the
// system (a portable copy); else in Documents, else in the home folder.
// Finding out creates nothing.
TEST_F(Ouverture, FileDialogStartsInAProgramFolderOfTheUsersOrElseInDocumentsOrHome) {
  DossierTemporaire maison;
  // The empty last component adds the trailing separator, which the expected folder must have to
  // compare equal.
  const std::string documents = CheminUtf8(maison.Chemin() / "Documents" / "");
  fs::create_directory(maison.Chemin() / "Documents");
  // A plain file, so that "occupe/bin" below can never be a folder.
  const std::string fichier = CheminUtf8(dossier.Ecrit("occupe", ""));
  fs::create_directory(dossier.Chemin() / "bin");
  struct Cas {
    const char* nom;
    std::string programme, documents;
    std::vector<std::string> systeme;
    std::string attendu;
  };
  // The first case is the only one where the program's folder is kept. In the sixth, "bin/../"
  // resolves to the folder that holds bin, so comparing the paths as plain text would miss that
  // bin lies below it. The last has neither a program folder nor an existing Documents, which
  // leaves the home folder.
  const Cas cas[] = {
      {"writable", dossier.DossierUtf8(), documents, {"/usr", "/opt"}, dossier.DossierUtf8()},
      {"missing", dossier.DossierUtf8() + "absent", documents, {}, documents},
      {"cannot hold a file", fichier + "/bin", documents, {}, documents},
      {"unknown", "", documents, {}, documents},
      {"a system folder", dossier.DossierUtf8() + "bin", documents, {dossier.DossierUtf8()}, documents},
      {"below a system folder written otherwise", dossier.DossierUtf8() + "bin", documents,
       {dossier.DossierUtf8() + "bin/../"}, documents},
      {"no Documents", "", dossier.DossierUtf8() + "absent", {}, maison.DossierUtf8()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ParametresAccueil parametres = Parametres(c.programme, c.documents);
    parametres.dossierMaison = maison.DossierUtf8();
    parametres.dossiersSysteme = c.systeme;
    Demarre(std::move(parametres));
    EXPECT_EQ(accueil->DossierOuverture(), c.attendu);
  }
  // The two entries are "occupe" and "bin", both made above; a trial file left behind while
  // testing for write access would make a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 2)
      << "finding out created nothing";
}

// The second dialog is cancelled, which is enough: its starting folder is recorded all the same.
TEST_F(Ouverture, FileDialogOpensNextWhereTheLastFileWas) {
  Demarre(Parametres(dossier.DossierUtf8()));
  DossierTemporaire autre;
  Ouvre(EcritDeces(autre, 3));
  dialogues->fichiers.push_back(std::nullopt);
  accueil->BoutonOuvreClick();
  EXPECT_THAT(dialogues->dossiers, ElementsAre(dossier.DossierUtf8(), autre.DossierUtf8()));
}

// Each fatal case: the message, the program's end, and nothing asked after.
struct CasFatal {
  const char* nom;
  // Called from the test body, because the temporary folder belongs to the fixture and does not
  // exist yet when the cases are listed.
  std::function<fs::path(const DossierTemporaire&)> prepare;
  // Queued for each case, but used only when the file is recognised as a deaths file.
  std::string departement;
  bool traite;  // the case arises at the first run
  // Everything shown, in order, with the fatal message last.
  std::vector<std::string> journal;
};

// GoogleTest finds this through the type's namespace, so it must stay beside CasFatal; without it
// a failure would print the raw bytes of the case.
void PrintTo(const CasFatal& cas, std::ostream* flux) { *flux << cas.nom; }

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one the fixture already has.
class OuvertureFatale : public AccueilTest, public testing::WithParamInterface<CasFatal> {};

TEST_P(OuvertureFatale, ShowsAttentionThenEndsTheProgramAskingNothingMore) {
  const CasFatal& cas = GetParam();
  const fs::path fichier = cas.prepare(dossier);
  dialogues->fichiers.push_back(CheminUtf8(fichier));
  dialogues->departements.push_back(cas.departement);
  accueil->BoutonOuvreClick();
  if (cas.traite) {
    // Opening must have succeeded, otherwise the failure would not come from the run this case is
    // about.
    ASSERT_EQ(fenetre->statut, std::nullopt);
    accueil->BoutonTraiteClick();
  }
  EXPECT_EQ(fenetre->statut, kSortieFatale);
  EXPECT_TRUE(accueil->FinDemandee());
  EXPECT_EQ(dialogues->journal, cas.journal);
  // Both files must be closed by the fatal end itself, whichever step failed.
  EXPECT_FALSE(accueil->ContexteCourant().Entree.EstOuvert());
  EXPECT_FALSE(accueil->ContexteCourant().Sortie.EstOuvert());

  // A click that was already on its way does nothing.
  dialogues->fichiers.push_back(CheminUtf8(fichier));
  // The scripted window reports a second Termine, so these clicks also check that the program is
  // not ended twice.
  accueil->BoutonOuvreClick();
  accueil->BoutonTraiteClick();
  accueil->BoutonQuiteClick();
  EXPECT_EQ(dialogues->journal, cas.journal);
  EXPECT_EQ(fenetre->statut, kSortieFatale);
}

// The cases follow the order of the steps: the first three fail before the department prompt, the
// fourth after it, the last only at the run. Each nom becomes part of a test name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Accueil, OuvertureFatale,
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
                 {"fichier", kDepartement,
                  "!Attention ! | création du fichier de sortie imosible, arrêt du programme !"}},
        CasFatal{"TableAbsente",
                 [](const DossierTemporaire& d) {
                   EcritTables(d);
                   // Only one table is taken away, so the message has to name that very file.
                   fs::remove(d.Chemin() / "dico_seine.csv");
                   return EcritDeces(d, 2);
                 },
                 "", true, {"fichier", kDepartement, "!Attention ! | dico_seine.csv absent, arrêt du programme !"}}),
    [](const testing::TestParamInfo<CasFatal>& info) { return std::string(info.param.nom); });

// The single entry left in the folder is liste.csv itself. The file is rejected before the output
// name is even settled, so no department is queued.
TEST_F(Ouverture, NotADeathsFileCreatesNoOutput) {
  dialogues->fichiers.push_back(CheminUtf8(dossier.Ecrit("liste.csv", "\"NOM\"\n")));
  accueil->BoutonOuvreClick();
  EXPECT_EQ(fenetre->statut, kSortieFatale);
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace obitrans::test
