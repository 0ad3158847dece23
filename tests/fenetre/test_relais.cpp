// The Qt window carries out what the behaviour asks and forwards what the
// user does: real widgets, real event loop, clicks and the close box during
// a run, the hint under the real mouse, the program's exit status.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtMath>
#include <QTimer>

#include "chemins.h"
#include "tables_lieux.h"
#include "texte_qt.h"
#include "fenetre_test.h"

namespace obitrans::test {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

using Relais = FenetreTest;

TEST_F(Relais, OpenAndRunShowInTheWidgets) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 120, 9), "", true);
  EXPECT_EQ(accueil->ChampFile->text(), "deces-2019.csv");
  EXPECT_EQ(accueil->ChampNombre->text(), "120");
  EXPECT_TRUE(accueil->LabelPartie->isVisible());
  EXPECT_TRUE(accueil->ChampPartie->isVisible());
  EXPECT_EQ(accueil->ChampPartie->text(), "m01");
  EXPECT_TRUE(accueil->BoutonTraite->isVisible());

  QRect boiteAuMessage;
  bool ouvreActifPendant = true;
  dialogues->pendantMessage = [&](std::string_view) {
    if (accueil->Commentaire->isVisible()) boiteAuMessage = accueil->Commentaire->geometry();
    ouvreActifPendant = accueil->BoutonOuvre->isEnabled();
  };
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  EXPECT_EQ(boiteAuMessage, QRect(0, 0, 441, 108));
  EXPECT_FALSE(ouvreActifPendant);
  EXPECT_TRUE(accueil->BoutonOuvre->isEnabled());
  EXPECT_FALSE(accueil->BoutonTraite->isVisible());
  EXPECT_EQ(accueil->ChampLigne->text(), "120");
  EXPECT_EQ(accueil->Commentaire->toPlainText().count('\n'), 8);
  EXPECT_THAT(accueil->Commentaire->toPlainText().toStdString(),
              testing::StartsWith("Code commune de décès, ligne n° 1 : 99999 de DUPONT Jean\n"));
}

// The error box's font makes a line 12 pixels: one line shows in 12
// pixels, nine in 108, none half hidden.
TEST_F(Relais, ErrorBoxShowsEveryLineInItsHeight) {
  EcritTables(dossier);
  for (const int nbErreurs : {1, 2, 9}) {
    SCOPED_TRACE(nbErreurs);
    Ouvre(EcritDeces(dossier, 20, nbErreurs));
    int hauteurDocument = 0;
    dialogues->pendantMessage = [&](std::string_view) {
      hauteurDocument = qCeil(accueil->Commentaire->document()->size().height());
    };
    ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
    EXPECT_EQ(accueil->Commentaire->height(), 12 * nbErreurs);
    EXPECT_EQ(accueil->Commentaire->viewport()->height(), 12 * nbErreurs);
    EXPECT_GT(hauteurDocument, 12 * nbErreurs - 12);
    EXPECT_LE(hauteurDocument, 12 * nbErreurs);
  }
}

// Two folders in one session, either order: each file converts with its own
// folder's tables, Besançon labelled L25 there, else with those installed,
// where it is in the Doubs; the status bar says which.
TEST_F(Relais, EachFileOfASessionConvertsWithTheTablesOfItsOwnFolder) {
  DossierTemporaire sansTables;
  EcritTables(dossier);
  for (const bool avecDAbord : {true, false}) {
    SCOPED_TRACE(avecDAbord ? "own tables first" : "installed tables first");
    NouvelleFenetre();
    for (const DossierTemporaire* d : avecDAbord ? std::vector{&dossier, &sansTables}
                                                 : std::vector{&sansTables, &dossier}) {
      Ouvre(EcritDeces(*d, 3));
      ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
      const std::string sortie = LitTout(d->Chemin() / CheminNatif(kSortie));
      EXPECT_NE(sortie.find(d == &dossier ? ";25;L25;" : ";25;Doubs;"), std::string::npos) << sortie;
      EXPECT_EQ(accueil->PanneauCredit->text().startsWith("Tables livrées"), d == &sansTables);
    }
  }
}

// A deep folder's tables: the panel keeps the path's last names, elided in
// its middle to the panel's width, and shows the whole path as its tool-tip.
TEST_F(Relais, TheTablesFolderIsElidedInItsMiddleAndWholeInTheToolTip) {
  const fs::path profond = dossier.Chemin() / CheminNatif("Généalogie/Archives départementales/INSEE 2024");
  fs::create_directories(profond);
  EcritTables(dossier);
  for (std::string_view table : kFichiersTables) fs::copy_file(dossier.Chemin() / table, profond / table);
  fs::copy_file(EcritDeces(dossier, 3), profond / "deces-2019.csv");
  const QString chemin = EnQString(CheminUtf8(profond / ""));

  Ouvre(profond / "deces-2019.csv");
  ASSERT_EQ(Clique(accueil->BoutonTraite), std::nullopt);
  const QString texte = accueil->PanneauCredit->text();
  EXPECT_TRUE(texte.startsWith("Tables de /")) << texte.toStdString();
  EXPECT_TRUE(texte.endsWith("/INSEE 2024")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("/…/")) << texte.toStdString();
  EXPECT_LE(accueil->PanneauCredit->fontMetrics().horizontalAdvance(texte),
            accueil->PanneauCredit->contentsRect().width());
  EXPECT_EQ(accueil->PanneauCredit->toolTip(), chemin);

  // Wider, the window shows more of it.
  accueil->resize(1600, accueil->height());
  Repos();
  EXPECT_EQ(accueil->PanneauCredit->text(), "Tables de " + chemin);
}

TEST_F(Relais, FatalMessageEndsTheEventLoopWithItsStatus) {
  dialogues->fichiers.push_back(CheminUtf8(dossier.Ecrit("liste.csv", "\"NOM\"\n")));
  EXPECT_EQ(Clique(accueil->BoutonOuvre), kSortieFatale);
  EXPECT_THAT(dialogues->journal,
              ElementsAre("fichier", "!Attention ! | Ce n'est pas un fichier décès de l'INSEE!"));
}

// Quitte and the close box during a run, clicked from the event loop that
// the run lets through: the run ends, shows its outcome, then the program.
TEST_F(Relais, QuittingDuringARunLetsItFinishAndShowItsOutcome) {
  EcritTables(dossier);
  for (const bool parLaCroix : {false, true}) {
    SCOPED_TRACE(parLaCroix ? "close box" : "Quitte");
    Ouvre(EcritDeces(dossier, 500), "", false);
    dialogues->journal.clear();
    bool ouvreActifPendant = true;
    dialogues->pendantMessage = [&](std::string_view) { ouvreActifPendant = accueil->BoutonOuvre->isEnabled(); };
    dialogues->fichiers.push_back(std::nullopt);  // an Ouvre click during the run must not use it

    const std::optional<int> statut = Clique(accueil->BoutonTraite, [&] {
      ASSERT_TRUE(accueil->Comportement().TraitementEnCours());
      accueil->BoutonOuvre->click();
      if (parLaCroix)
        accueil->close();
      else
        accueil->BoutonQuite->click();
    });
    EXPECT_EQ(statut, 0);
    EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
    EXPECT_FALSE(ouvreActifPendant);
    EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif(kSortie)), 500);
    EXPECT_EQ(accueil->ChampLigne->text(), "500");

    NouvelleFenetre();  // the next case starts from a fresh window
  }
}

TEST_F(Relais, CloseBoxOutsideARunEndsTheProgram) {
  QTimer::singleShot(0, accueil.get(), [this] { accueil->close(); });
  EXPECT_EQ(QApplication::exec(), 0);
}

// A click made in the run's last moments, after the last throttled update,
// is handled before the outcome's message, not swallowed by it.
TEST_F(Relais, ZeroDelayTimerQueuedDuringAShortRunHasFiredWhenTheOutcomeOpens) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3));
  bool declenche = false;
  bool declencheAuMessage = false;
  dialogues->pendantMessage = [&](std::string_view) { declencheAuMessage = declenche; };
  ASSERT_EQ(Clique(accueil->BoutonTraite,
                   [&] { QTimer::singleShot(0, accueil.get(), [&] { declenche = true; }); }),
            std::nullopt);
  EXPECT_TRUE(declencheAuMessage);
}

TEST_F(Relais, HintStaysAsItWasWhileTheRunKeepsTheProgramBusy) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 100));
  accueil->move(0, 0);  // whole on the offscreen screen
  QCursor::setPos(accueil->LabelFile->mapToGlobal(QPoint(5, 5)));
  Repos();
  ASSERT_EQ(accueil->PanneauAide->text(), "Obitrans");

  QString aidePendant;
  dialogues->pendantMessage = [&](std::string_view) { aidePendant = accueil->PanneauAide->text(); };
  const QPoint quitte = accueil->BoutonQuite->mapToGlobal(QPoint(10, 10));
  ASSERT_EQ(Clique(accueil->BoutonTraite, [&] { QCursor::setPos(quitte); }), std::nullopt);
  EXPECT_EQ(aidePendant, "Obitrans");
  Repos();
  EXPECT_EQ(accueil->PanneauAide->text(), "Quitte le programme");
}

}  // namespace
}  // namespace obitrans::test
