// The run in the window: progress, outcome, error box, quitting during a run
// and a run that fails part-way.
#include <gmock/gmock.h>

#include <QCursor>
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

using Traitement = FenetreTest;

// The name holds accents in UTF-8, so each use goes through CheminNatif before it reaches the
// disk.
const std::string kSortie = "4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019.csv";

// Counts line feeds, so a last line cut before its end is not counted.
int NombreLignes(const fs::path& chemin) {
  const std::string contenu = LitTout(chemin);
  return static_cast<int>(std::count(contenu.begin(), contenu.end(), '\n'));
}

TEST_F(Traitement, ErrorBoxSizeFollowsTheNumberOfErrorLines) {
  struct Cas {
    int nbErreurs;
    QString message;
    QRect boite;  // empty: hidden
  };
  // A single error line still counts as success: the other message and the box begin at two. Up to
  // nine lines the box takes 12 pixels a line (2 give 24, 9 give 108); from ten on it stays at
  // 123, whatever the number.
  const Cas cas[] = {
      {0, "Bravo ! | Transfert terminé !", {}},
      {1, "Bravo ! | Transfert terminé !", {}},
      {2, "Erreurs ! | Copiez les résultats !", {0, 0, 441, 24}},
      {9, "Erreurs ! | Copiez les résultats !", {0, 0, 441, 108}},
      {10, "Erreurs ! | Copiez les résultats !", {0, 0, 441, 123}},
      {14, "Erreurs ! | Copiez les résultats !", {0, 0, 441, 123}},
  };
  EcritTables(dossier);
  // Each case writes to the same output name, so the 20 lines expected every time would become 40
  // in the second case if a run added to the earlier file.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nbErreurs);
    Ouvre(EcritDeces(dossier, 20, c.nbErreurs));
    // Opening a file notes its own questions in the journal; they are dropped so that only the
    // outcome is compared.
    dialogues->journal.clear();
    // Stays a null rectangle when the box is hidden as the message shows, which is what the first
    // two cases expect.
    QRect boiteAuMessage;
    dialogues->pendantMessage = [&](const QString&) {
      if (accueil->Commentaire->isVisible()) boiteAuMessage = accueil->Commentaire->geometry();
    };
    // Clique gives no value while the program goes on, and the exit status once it has ended.
    ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
    EXPECT_THAT(dialogues->journal, ElementsAre(c.message.toStdString()));
    EXPECT_EQ(boiteAuMessage, c.boite) << "as the message shows";
    EXPECT_EQ(accueil->Commentaire->isVisible(), !c.boite.isNull()) << "after the message";
    // Lines are separated, not ended, by a line feed: 14 errors give 13 of them, plus 1. An empty
    // text also has none, hence the 0 added when there is no error.
    EXPECT_EQ(accueil->Commentaire->toPlainText().count('\n') + (c.nbErreurs ? 1 : 0), c.nbErreurs);
    EXPECT_EQ(accueil->ChampLigne->text(), "20");
    EXPECT_FALSE(accueil->BoutonTraite->isVisible());
    EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif(kSortie)), 20);
  }
}

TEST_F(Traitement, OneErrorLineEndsWellAndStaysDecodedInTheHiddenBox) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3, 1));
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  // The journal is not cleared here, so the two questions of the open step come before the
  // outcome.
  EXPECT_THAT(dialogues->journal, ElementsAre("fichier", "département", "Bravo ! | Transfert terminé !"));
  EXPECT_FALSE(accueil->Commentaire->isVisible());
  EXPECT_EQ(accueil->Commentaire->toPlainText(), "Code commune de décès, ligne n° 1 : 99999 de DUPONT Jean");
}

TEST_F(Traitement, NextOpenStepFoldsTheErrorBoxAwayAndEmptiesIt) {
  EcritTables(dossier);
  // All 12 records are in error, which is past the ten lines where the box reaches its full
  // height.
  Ouvre(EcritDeces(dossier, 12, 12));
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  ASSERT_EQ(accueil->Commentaire->geometry(), QRect(0, 0, 441, 123));

  // A cancelled choice only empties the list: the box stays, empty.
  dialogues->fichiers.push_back(std::nullopt);
  // The empty answer queued above stands for a file choice that the user cancels.
  ASSERT_EQ(Clique(accueil->BoutonOuvre), std::nullopt);
  EXPECT_TRUE(accueil->Commentaire->isVisible());
  EXPECT_EQ(accueil->Commentaire->toPlainText(), "");
  EXPECT_TRUE(accueil->Erreurs().empty());

  // After a run Traite needs a new file.
  dialogues->journal.clear();
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  EXPECT_THAT(dialogues->journal, ElementsAre("Obitrans | Choisissez d'abord un fichier avec le bouton Ouvre."));

  // A file really chosen is what folds the box, back to 33 by 25, before any new run.
  Ouvre(EcritDeces(dossier, 3));
  EXPECT_FALSE(accueil->Commentaire->isVisible());
  EXPECT_EQ(accueil->Commentaire->geometry(), QRect(0, 0, 33, 25));
  // Starts false, so the last check also fails if no message was ever shown.
  bool boiteCachee = false;
  dialogues->pendantMessage = [&](const QString&) { boiteCachee = !accueil->Commentaire->isVisible(); };
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  EXPECT_TRUE(boiteCachee);
}

// Quitte and the close box during a run: the run ends, shows its outcome,
// and then the program ends.
TEST_F(Traitement, QuittingDuringARunLetsItFinishAndShowItsOutcome) {
  EcritTables(dossier);
  for (const bool parLaCroix : {false, true}) {
    SCOPED_TRACE(parLaCroix ? "close box" : "Quitte");
    Ouvre(EcritDeces(dossier, 500), "", false);
    dialogues->journal.clear();
    // Starts true, so that the check below fails unless a message came up while Ouvre was
    // disabled.
    bool ouvreActifPendant = true;
    dialogues->pendantMessage = [&](const QString&) { ouvreActifPendant = accueil->BoutonOuvre->isEnabled(); };
    dialogues->fichiers.push_back(std::nullopt);  // an Ouvre click during the run must not use it

    // The second argument acts while the run is under way, which its first assertion confirms.
    // Ouvre is clicked before the request to quit, so that the quitting itself cannot be what
    // makes the click harmless.
    const std::optional<int> statut = Clique(accueil->BoutonTraite, [&] {
      ASSERT_TRUE(accueil->TraitementEnCours());
      accueil->BoutonOuvre->click();
      if (parLaCroix)
        accueil->close();
      else
        accueil->BoutonQuite->click();
    });
    // A status, here 0, shows that the program did end, but the journal and the 500 lines show
    // that it ended only after the whole run. The journal would also hold "fichier" if the Ouvre
    // click had asked its question.
    EXPECT_EQ(statut, 0);
    EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
    EXPECT_FALSE(ouvreActifPendant);
    EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif(kSortie)), 500);
    EXPECT_EQ(accueil->ChampLigne->text(), "500");

    // The next case starts from a fresh window.
    auto scriptes = std::make_unique<DialoguesScriptes>();
    // The plain pointer must be taken before the move, which leaves scriptes null. The cancelled
    // choice that was queued and not used stays with the old script, so it cannot answer the next
    // opening.
    dialogues = scriptes.get();
    accueil = std::make_unique<TAccueil>(std::move(scriptes));
    accueil->show();
  }
}

TEST_F(Traitement, HintStaysAsItWasWhileTheRunKeepsTheProgramBusy) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 100));
  // The pointer first rests on a label, so that the hint has a known text before the run.
  QCursor::setPos(accueil->LabelFile->mapToGlobal(QPoint(5, 5)));
  Repos();
  ASSERT_EQ(accueil->PanneauAide->text(), "Obitrans");

  QString aidePendant;
  dialogues->pendantMessage = [&](const QString&) { aidePendant = accueil->PanneauAide->text(); };
  const QPoint quitte = accueil->BoutonQuite->mapToGlobal(QPoint(10, 10));
  // The pointer moves onto Quitte during the run, yet the hint read at the outcome message must
  // still be the old one. It catches up only at the Repos that follows.
  ASSERT_EQ(Clique(accueil->BoutonTraite, [&] { QCursor::setPos(quitte); }), std::nullopt);
  EXPECT_EQ(aidePendant, "Obitrans");
  Repos();
  EXPECT_EQ(accueil->PanneauAide->text(), "Quitte le programme");
}

// A monthly part file that cannot be created stops the run: its text is
// shown, the lines already written stay whole, and the program goes on.
TEST_F(Traitement, RunFailingPartWayShowsItsTextAndTheProgramGoesOn) {
  EcritTables(dossier);
  std::vector<std::string> codes(150, "25056");
  codes[11] = "25001";  // record 12 sorts before the previous one: part 2 starts
  const fs::path fichier = EcritDeces(dossier, codes);
  // A folder that already bears the name of the second part makes its creation fail, even for
  // root, whom file permissions would not stop.
  fs::create_directory(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m02.csv"));
  // The last argument asks for monthly files, which gives the names in -m01 and -m02.
  Ouvre(fichier, "", true);
  dialogues->journal.clear();

  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  ASSERT_EQ(dialogues->journal.size(), 1u);
  EXPECT_THAT(dialogues->journal[0], testing::StartsWith("!tests_fenetre | Création impossible du fichier"));
  // Records 1 to 11 went to the first part; record 12 is the one that needed the second, so it is
  // counted in the field but written nowhere.
  EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m01.csv")),
            11);
  EXPECT_EQ(accueil->ChampLigne->text(), "12");
  // After a failure the window is as after a success: Traite is hidden until another file is
  // opened, and Ouvre works again.
  EXPECT_FALSE(accueil->BoutonTraite->isVisible());
  EXPECT_FALSE(accueil->Commentaire->isVisible());
  EXPECT_TRUE(accueil->BoutonOuvre->isEnabled());
  EXPECT_FALSE(accueil->TraitementEnCours());

  // Another input name gives other output names, so the folder made above is no longer in the way.
  Ouvre(EcritDeces(dossier, 3, 0, "deces-2020.csv"));
  dialogues->journal.clear();
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
}

}  // namespace
}  // namespace obitrans::test
