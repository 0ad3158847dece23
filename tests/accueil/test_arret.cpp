// A stop asked by the system (a signal, the session's end) at every moment
// of the program's life: the program ends with 128 + the signal, shows and
// asks nothing more, creates and changes no file more; a run stops before
// its next record with whole lines, and the journal names the file it left
// incomplete.
#include <gmock/gmock.h>

#include <csignal>
#include <functional>

#include "accueil_test.h"
#include "chemins.h"

namespace obitrans::test {
namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

class Arret : public AccueilTest {
 protected:
  Arret() { Demarre(); }

  void Demarre() {
    ParametresAccueil parametres = Parametres();
    parametres.journal = [this](std::string_view ligne) { journal.emplace_back(ligne); };
    AccueilTest::Demarre(std::move(parametres));
  }
  fs::path Sortie() const { return dossier.Chemin() / CheminNatif(kSortie); }

  std::vector<std::string> journal;  // what went to standard error
};

// The import lines of records 1 to `nombre` of EcritDeces, dead at
// Besançon or, `inconnus`, at a place the table lacks.
std::string Lignes(int nombre, bool inconnus = false) {
  std::string lignes;
  for (int n = 1; n <= nombre; ++n)
    lignes += std::string("NIMEGUEV3_BASE;\xA7") +
              (inconnus ? "00000;Inconnue;00;Inconnu;D;05/01/2019;;deces-2019.csv;Acte n\xB0 12 (99999)"
                        : "25056;Besan\xE7on;25;L25;D;05/01/2019;;deces-2019.csv;Acte n\xB0 12") +
              ";DUPONT;Jean;Besan\xE7on (25);01/01/1930;M; " + std::string(22, ';') + std::to_string(n) + ";\r\n";
  return lignes;
}

TEST_F(Arret, BetweenTwoRecordsTheRunStopsWithWholeLinesAndSaysWhatIsIncomplete) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3000, 0), "", false);
  dialogues->journal.clear();
  // Events are first handled after record 1.
  fenetre->enAttente.push_back([&] {
    accueil->ArretDemande(SIGINT);
    accueil->ArretDemande(SIGTERM);  // the first stop is the one the program ends with
    EXPECT_TRUE(accueil->TraitementEnCours());
  });
  accueil->BoutonTraiteClick();
  EXPECT_EQ(fenetre->statut, 130);
  EXPECT_THAT(journal, ElementsAre("Conversion interrompue : le fichier « " + kSortie + " » est incomplet."));
  EXPECT_THAT(dialogues->journal, ElementsAre()) << "no outcome";
  EXPECT_EQ(LitTout(Sortie()), Lignes(1));
  EXPECT_FALSE(accueil->TraitementEnCours());
}

// Asked while the last record's events are handled: every record is
// written, nothing is incomplete, the outcome is not shown.
TEST_F(Arret, AfterTheLastRecordTheOutputIsWholeAndNothingIsSaid) {
  EcritTables(dossier);
  Ouvre(EcritDeces(dossier, 3, 0));
  dialogues->journal.clear();
  // Handled after record 1, then after the last: the stop comes then.
  fenetre->enAttente.push_back([&] { fenetre->enAttente.push_back([&] { accueil->ArretDemande(SIGTERM); }); });
  accueil->BoutonTraiteClick();
  EXPECT_EQ(fenetre->statut, 143);
  EXPECT_THAT(journal, ElementsAre());
  EXPECT_THAT(dialogues->journal, ElementsAre());
  EXPECT_EQ(LitTout(Sortie()), Lignes(3));
}

// Outside the records: at once, whatever dialog is open; the output file
// that was there keeps its bytes unless the run has written it whole.
TEST_F(Arret, AnywhereElseTheProgramEndsAtOnce) {
  struct Cas {
    const char* moment;
    std::string dialogue;  // the stop comes while this dialog is open,
    int evenements;        // or when events are handled this many times; neither: at once
    std::string dernier;   // the last dialog shown
    int nbActes, nbErreurs;
    std::string sortie;  // the output file afterwards
  };
  const std::string avant = "une conversion d'hier\r\n";
  const std::string kFatal = "!Attention ! | Ce n'est pas un fichier décès de l'INSEE!";
  const Cas cas[] = {
      {"idle", "", 0, "", 3, 0, avant},
      {"file dialog", "fichier", 0, "fichier", 3, 0, avant},
      {"department", kDepartement, 0, kDepartement, 3, 0, avant},
      {"monthly question", kMensuel, 0, kMensuel, 120, 0, avant},
      {"outcome", "Bravo ! | Transfert terminé !", 0, "Bravo ! | Transfert terminé !", 3, 0, Lignes(3)},
      // After record 1, after the last, then as the error box fills.
      {"error box filling", "", 3, kDepartement, 3, 3, Lignes(3, true)},
      {"fatal message", kFatal, 0, kFatal, 3, 0, avant},
  };
  EcritTables(dossier);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.moment);
    Demarre();
    dossier.Ecrit(kSortie, avant);
    const fs::path deces = c.dialogue == kFatal ? dossier.Ecrit("liste.csv", "\"NOM\"\n")
                                                : EcritDeces(dossier, c.nbActes, c.nbErreurs);
    dialogues->pendantDialogue = [&](std::string_view entree) {
      if (entree == c.dialogue) accueil->ArretDemande(SIGTERM);
    };
    int evenements = 0;
    std::function<void()> compte = [&] {
      if (++evenements == c.evenements)
        accueil->ArretDemande(SIGTERM);
      else
        fenetre->enAttente.push_back(compte);
    };
    if (c.evenements > 0) fenetre->enAttente.push_back(compte);
    if (c.dialogue.empty() && c.evenements == 0) accueil->ArretDemande(SIGTERM);
    dialogues->fichiers.push_back(CheminUtf8(deces));
    dialogues->departements.push_back("");
    dialogues->reponses.push_back(false);
    accueil->BoutonOuvreClick();
    accueil->BoutonTraiteClick();
    accueil->BoutonQuiteClick();

    EXPECT_EQ(fenetre->statut, 143);
    EXPECT_THAT(journal, ElementsAre());
    EXPECT_EQ(dialogues->journal.empty() ? "" : dialogues->journal.back(), c.dernier) << "the last dialog";
    EXPECT_EQ(LitTout(Sortie()), c.sortie);
    dialogues->fichiers.clear();
    dialogues->departements.clear();
    dialogues->reponses.clear();
  }
}

}  // namespace
}  // namespace obitrans::test
