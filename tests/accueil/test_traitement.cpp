// The run as the window follows it: progress, outcome, error box, quitting
// during a run and a run that fails part-way.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

#include "accueil_test.h"
#include "chemins.h"
#include "processus.h"
#include "tables_lieux.h"

namespace obitrans::test {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

using Traitement = AccueilTest;

TEST_F(Traitement, ErrorBoxSizeFollowsTheNumberOfErrorLines) {
  struct Cas {
    int nbErreurs;
    std::string message;
    std::optional<Rect> boite;  // nothing: hidden
  };
  const Cas cas[] = {
      {0, "Bravo ! | Transfert terminé !", std::nullopt},
      {1, "Erreurs ! | Copiez les résultats !", Rect{0, 0, 441, 12}},
      {2, "Erreurs ! | Copiez les résultats !", Rect{0, 0, 441, 24}},
      {9, "Erreurs ! | Copiez les résultats !", Rect{0, 0, 441, 108}},
      {10, "Erreurs ! | Copiez les résultats !", Rect{0, 0, 441, 123}},
      {14, "Erreurs ! | Copiez les résultats !", Rect{0, 0, 441, 123}},
  };
  EcritTables(dossier);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nbErreurs);
    Ouvre(EcritDeces(dossier, 20, c.nbErreurs));
    dialogues->journal.clear();
    std::optional<Rect> boiteAuMessage;
    dialogues->pendantMessage = [&](std::string_view) {
      if (Etat(Controle::Commentaire).visible) boiteAuMessage = Etat(Controle::Commentaire).place;
    };
    accueil->BoutonTraiteClick();
    EXPECT_THAT(dialogues->journal, ElementsAre(c.message));
    EXPECT_EQ(boiteAuMessage, c.boite) << "as the message shows";
    EXPECT_EQ(Etat(Controle::Commentaire).visible, c.boite.has_value()) << "after the message";
    const std::string& texte = Etat(Controle::Commentaire).texte;
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n') + (c.nbErreurs ? 1 : 0), c.nbErreurs);
    EXPECT_EQ(Etat(Controle::ChampLigne).texte, "20");
    EXPECT_FALSE(Etat(Controle::BoutonTraite).visible);
    EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif(kSortie)), 20);
  }
}

// One window session over two folders, in either order: each deaths file
// converts with the tables its own folder designates (the four beside it,
// else those installed), to the bytes obitrans-cli writes, and the status
// bar names them at every run.
TEST_F(Traitement, EachFileOfASessionConvertsWithTheTablesOfItsOwnFolder) {
  DossierTemporaire avecTables, sansTables, ligneDeCommande;
  EcritTables(avecTables);  // its own Besançon, labelled L25
  // Real codes, which the installed tables know: Besançon is in the Doubs there.
  for (const DossierTemporaire* d : {&avecTables, &sansTables}) EcritDeces(*d, {"25056", "99999", "75056"});
  const auto sorties = [](const DossierTemporaire& d) {
    std::string octets;
    for (const auto& entree : fs::directory_iterator(d.Chemin()))
      if (CheminUtf8(entree.path().filename()).starts_with("4-EXPORT")) octets += LitTout(entree.path());
    return octets;
  };
  // What the command line writes for each, in a copy of its folder.
  std::map<const DossierTemporaire*, std::string> attendues;
  for (const DossierTemporaire* d : {&avecTables, &sansTables}) {
    const fs::path copie = ligneDeCommande.Chemin() / (d == &avecTables ? "avec" : "sans");
    fs::copy(d->Chemin(), copie);
    ASSERT_EQ(LanceProgramme(OBITRANS_CLI, {CheminUtf8(copie / "deces-2019.csv")}, ligneDeCommande.Chemin() / "sortie",
                             ligneDeCommande.Chemin() / "journal"),
              0);
    attendues[d] = LitTout(copie / CheminNatif(kSortie));
  }
  ASSERT_NE(attendues[&avecTables], attendues[&sansTables]);

  for (const bool avecDAbord : {true, false}) {
    SCOPED_TRACE(avecDAbord ? "own tables first" : "installed tables first");
    Demarre();
    for (const DossierTemporaire* d : avecDAbord ? std::vector{&avecTables, &sansTables}
                                                 : std::vector{&sansTables, &avecTables}) {
      fs::remove(d->Chemin() / CheminNatif(kSortie));
      Ouvre(d->Chemin() / "deces-2019.csv");
      accueil->BoutonTraiteClick();
      EXPECT_EQ(sorties(*d), attendues[d]) << d->DossierUtf8();
      EXPECT_EQ(Etat(Controle::PanneauCredit).texte,
                d == &avecTables ? "Tables de " + avecTables.DossierUtf8() : "Tables livrées avec le programme");
    }
  }
}

// The status bar's second panel says which tables the run read: the user's,
// beside the deaths file, or those installed with the program.
TEST_F(Traitement, TheStatusBarSaysWhichTablesTheRunReads) {
  DossierTemporaire installation, avecTables;
  EcritTables(avecTables);
  const fs::path livrees = installation.Chemin() / "share" / "obitrans" / "tables";
  fs::create_directories(installation.Chemin() / "bin");
  fs::create_directories(livrees);
  for (std::string_view table : kFichiersTables) fs::copy_file(avecTables.Chemin() / table, livrees / table);
  const std::string dossierProgramme = CheminUtf8(installation.Chemin() / "bin" / "");

  Demarre(Parametres(dossierProgramme));
  Ouvre(EcritDeces(dossier, 3, 0));
  accueil->BoutonTraiteClick();
  EXPECT_EQ(Etat(Controle::PanneauCredit).texte, "Tables livrées avec le programme");

  Demarre(Parametres(dossierProgramme));
  Ouvre(EcritDeces(avecTables, 3, 0));
  accueil->BoutonTraiteClick();
  EXPECT_EQ(Etat(Controle::PanneauCredit).texte, "Tables de " + avecTables.DossierUtf8());
  EXPECT_EQ(Etat(Controle::PanneauCredit).bulle, avecTables.DossierUtf8()) << "the whole path in the tool-tip";

  // The same session, then a file with no tables beside it: the panel says
  // so, and its tool-tip no longer names the folder.
  Ouvre(EcritDeces(dossier, 3, 0));
  accueil->BoutonTraiteClick();
  EXPECT_EQ(Etat(Controle::PanneauCredit).texte, "Tables livrées avec le programme");
  EXPECT_EQ(Etat(Controle::PanneauCredit).bulle, "");
}

TEST_F(Traitement, OneErrorLineIsShownDecodedInTheBox) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3, 1));
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("fichier", kDepartement, "Erreurs ! | Copiez les résultats !"));
  EXPECT_TRUE(Etat(Controle::Commentaire).visible);
  EXPECT_EQ(Etat(Controle::Commentaire).place, (Rect{0, 0, 441, 12}));
  EXPECT_EQ(Etat(Controle::Commentaire).texte, "Code commune de décès, ligne n° 1 : 99999 de DUPONT Jean");
}

TEST_F(Traitement, NextOpenStepFoldsTheErrorBoxAwayAndEmptiesIt) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 12, 12));
  accueil->BoutonTraiteClick();
  ASSERT_EQ(Etat(Controle::Commentaire).place, (Rect{0, 0, 441, 123}));

  // A cancelled choice empties the list, and the box with it goes.
  dialogues->fichiers.push_back(std::nullopt);
  accueil->BoutonOuvreClick();
  EXPECT_FALSE(Etat(Controle::Commentaire).visible);
  EXPECT_EQ(Etat(Controle::Commentaire).texte, "");
  EXPECT_EQ(accueil->Erreurs().Nombre(), 0);

  // After a run Traite needs a new file.
  dialogues->journal.clear();
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("Obitrans | Choisissez d'abord un fichier avec le bouton Ouvre."));

  Ouvre(EcritDeces(dossier, 3));
  EXPECT_FALSE(Etat(Controle::Commentaire).visible);
  EXPECT_EQ(Etat(Controle::Commentaire).place, (Rect{0, 0, 33, 25}));
  bool boiteCachee = false;
  dialogues->pendantMessage = [&](std::string_view) { boiteCachee = !Etat(Controle::Commentaire).visible; };
  accueil->BoutonTraiteClick();
  EXPECT_TRUE(boiteCachee);
}

// During a run Traite is hidden, Ouvre is off and does nothing, and the
// error box is folded away; afterwards Ouvre is back and Traite stays hidden.
TEST_F(Traitement, ControlsDuringARun) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 12, 12));
  accueil->BoutonTraiteClick();
  Ouvre(EcritDeces(dossier, 3));
  dialogues->journal.clear();
  fenetre->enAttente.push_back([&] {
    EXPECT_TRUE(accueil->TraitementEnCours());
    EXPECT_FALSE(Etat(Controle::BoutonTraite).visible);
    EXPECT_FALSE(Etat(Controle::BoutonOuvre).actif);
    EXPECT_FALSE(Etat(Controle::Commentaire).visible);
    EXPECT_EQ(Etat(Controle::Commentaire).place, (Rect{0, 0, 33, 25}));
    dialogues->fichiers.push_back(std::nullopt);
    accueil->BoutonOuvreClick();
    accueil->BoutonTraiteClick();
  });
  bool ouvreActifPendant = true;
  dialogues->pendantMessage = [&](std::string_view) { ouvreActifPendant = Etat(Controle::BoutonOuvre).actif; };
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
  EXPECT_FALSE(ouvreActifPendant);
  EXPECT_TRUE(Etat(Controle::BoutonOuvre).actif);
  EXPECT_FALSE(Etat(Controle::BoutonTraite).visible);
  EXPECT_EQ(dialogues->fichiers.size(), 1u) << "Ouvre did nothing during the run";
  dialogues->fichiers.clear();
}

// Quitte and the close box during a run: the run ends, shows its outcome,
// and then the program ends.
TEST_F(Traitement, QuittingDuringARunLetsItFinishAndShowItsOutcome) {
  EcritTables(dossier);
  for (const bool parLaCroix : {false, true}) {
    SCOPED_TRACE(parLaCroix ? "close box" : "Quitte");
    Demarre();
    Ouvre(EcritDeces(dossier, 500), "", false);
    dialogues->journal.clear();
    fenetre->enAttente.push_back([&] {
      ASSERT_TRUE(accueil->TraitementEnCours());
      if (parLaCroix)
        accueil->FermetureDemandee();
      else
        accueil->BoutonQuiteClick();
      EXPECT_EQ(fenetre->statut, std::nullopt) << "not before the outcome";
    });
    std::optional<int> statutAuMessage = -1;
    dialogues->pendantMessage = [&](std::string_view) { statutAuMessage = fenetre->statut; };

    accueil->BoutonTraiteClick();
    EXPECT_EQ(fenetre->statut, 0);
    EXPECT_EQ(statutAuMessage, std::nullopt);
    EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
    EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif(kSortie)), 500);
    EXPECT_EQ(Etat(Controle::ChampLigne).texte, "500");
  }
}

TEST_F(Traitement, QuitteOrTheCloseBoxOutsideARunEndsTheProgramAtOnce) {
  accueil->BoutonQuiteClick();
  EXPECT_EQ(fenetre->statut, 0);
  Demarre();
  accueil->FermetureDemandee();
  EXPECT_EQ(fenetre->statut, 0);
  EXPECT_TRUE(dialogues->journal.empty());
}

// ChampLigne is brought up to date and events are handled at the first
// record, then once every 40 ms, then after the last record; the clock
// itself is read once every 256 records, never for each.
TEST_F(Traitement, ProgressIsShownAndEventsHandledEveryFortyMillisecondsAndAfterTheLastRecord) {
  auto temps = std::chrono::steady_clock::time_point();
  int lectures = 0;
  Demarre(Parametres({}, {}, [&] {
    ++lectures;
    return temps += std::chrono::milliseconds(5);
  }));
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3000), "", false);
  accueil->BoutonTraiteClick();
  // Read at records 1, 257, 513...: 40 ms have passed at the ninth reading.
  EXPECT_THAT(fenetre->lignesAuxEvenements, ElementsAre("1", "2049", "3000"));
  EXPECT_EQ(lectures, 12);
}

// A long list goes into the box at its final size, by pieces of whole lines
// with the events handled after each: Quitte clicked while it fills ends
// the program once the outcome is shown.
TEST_F(Traitement, TheErrorBoxFillsByPiecesAndAnswersMeanwhile) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 6000, 6000), "", false);
  std::vector<std::string> morceaux;
  std::optional<Rect> placeAuPremier;
  std::function<void()> quitteEnRemplissant = [&] {
    const std::string& texte = Etat(Controle::Commentaire).texte;
    if (texte.empty()) {
      fenetre->enAttente.push_back(quitteEnRemplissant);
      return;
    }
    if (!placeAuPremier) {
      placeAuPremier = Etat(Controle::Commentaire).place;
      accueil->BoutonQuiteClick();
    }
    morceaux.push_back(texte);
    if (morceaux.size() < 10) fenetre->enAttente.push_back(quitteEnRemplissant);
  };
  fenetre->enAttente.push_back(quitteEnRemplissant);
  std::optional<int> statutAuMessage = -1;
  dialogues->pendantMessage = [&](std::string_view) { statutAuMessage = fenetre->statut; };

  accueil->BoutonTraiteClick();
  EXPECT_EQ(placeAuPremier, (Rect{0, 0, 441, 123}));
  const std::string& texte = Etat(Controle::Commentaire).texte;
  ASSERT_GE(morceaux.size(), 2u) << "a list of 6000 lines goes in by pieces";
  for (std::size_t k = 0; k + 1 < morceaux.size(); ++k) EXPECT_EQ(morceaux[k].back(), '\n') << "whole lines only";
  EXPECT_EQ(morceaux.back(), texte);
  EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 5999);
  EXPECT_EQ(texte.substr(texte.rfind('\n') + 1), "Code commune de décès, ligne n° 6000 : 99999 de DUPONT Jean");
  EXPECT_EQ(statutAuMessage, std::nullopt);
  EXPECT_EQ(fenetre->statut, 0);
}

// A department that lets no record through is said before the outcome; one
// that lets one through is not.
TEST_F(Traitement, AFilterThatKeepsNoRecordSaysSoBeforeTheOutcome) {
  EcritTables(dossier);
  const fs::path deces = EcritDeces(dossier, 3);
  Ouvre(deces, "2a");
  dialogues->journal.clear();
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal,
              ElementsAre("Aucun acte retenu | Aucun décès de ce département dans ce fichier : le fichier produit est vide.",
                          "Bravo ! | Transfert terminé !"));
  EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures_d2A-deces-2019.csv")), 0);

  Ouvre(deces, " 25 ");
  dialogues->journal.clear();
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
  EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures_d25-deces-2019.csv")), 3);
}

// A click queued after the last throttled update is handled before the
// outcome, not swallowed by its message.
TEST_F(Traitement, EventQueuedLateInTheRunIsHandledBeforeTheOutcome) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3));
  bool traite = false;
  fenetre->enAttente.push_back([&] { fenetre->enAttente.push_back([&] { traite = true; }); });
  bool traiteAuMessage = false;
  dialogues->pendantMessage = [&](std::string_view) { traiteAuMessage = traite; };
  accueil->BoutonTraiteClick();
  EXPECT_TRUE(traiteAuMessage);
}

TEST_F(Traitement, HintStaysAsItWasWhileTheRunKeepsTheProgramBusy) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3));
  accueil->AfficheAide(Controle::LabelFile);
  ASSERT_EQ(Etat(Controle::PanneauAide).texte, "Obitrans");

  std::string aidePendant;
  dialogues->pendantMessage = [&](std::string_view) {
    accueil->AfficheAide(Controle::BoutonQuite);
    aidePendant = Etat(Controle::PanneauAide).texte;
  };
  fenetre->enAttente.push_back([&] { accueil->AfficheAide(Controle::BoutonQuite); });
  accueil->BoutonTraiteClick();
  EXPECT_EQ(aidePendant, "Obitrans");
  accueil->AfficheAide(Controle::BoutonQuite);
  EXPECT_EQ(Etat(Controle::PanneauAide).texte, "Quitte le programme");
}

// A monthly part file that cannot be created stops the run: its text is
// shown, the lines already written stay whole, and the program goes on.
TEST_F(Traitement, RunFailingPartWayShowsItsTextAndTheProgramGoesOn) {
  EcritTables(dossier);
  std::vector<std::string> codes(150, "25056");
  codes[11] = "25001";  // record 12 sorts before the previous one: part 2 starts
  codes[3] = "99999";   // an error line found before the failure
  const fs::path fichier = EcritDeces(dossier, codes);
  fs::create_directory(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m02.csv"));
  Ouvre(fichier, "", true);
  dialogues->journal.clear();

  accueil->BoutonTraiteClick();
  ASSERT_EQ(dialogues->journal.size(), 1u);
  EXPECT_THAT(dialogues->journal[0], testing::StartsWith("!obitrans | Création impossible du fichier"));
  EXPECT_EQ(NombreLignes(dossier.Chemin() / CheminNatif("4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m01.csv")),
            11);
  EXPECT_EQ(Etat(Controle::ChampLigne).texte, "12");
  EXPECT_FALSE(Etat(Controle::BoutonTraite).visible);
  EXPECT_FALSE(Etat(Controle::Commentaire).visible);
  EXPECT_EQ(Etat(Controle::Commentaire).texte, "Code commune de décès, ligne n° 4 : 99999 de DUPONT Jean");
  EXPECT_TRUE(Etat(Controle::BoutonOuvre).actif);
  EXPECT_FALSE(accueil->TraitementEnCours());
  EXPECT_EQ(fenetre->statut, std::nullopt);

  Ouvre(EcritDeces(dossier, 3, 0, "deces-2020.csv"));
  dialogues->journal.clear();
  accueil->BoutonTraiteClick();
  EXPECT_THAT(dialogues->journal, ElementsAre("Bravo ! | Transfert terminé !"));
}

}  // namespace
}  // namespace obitrans::test
