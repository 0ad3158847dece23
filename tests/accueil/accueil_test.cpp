/*
 * Builds the behaviour on a scripted window and dialogs, and plays an open step by queuing its
 * answers before the click that takes them.
 */
#include "accueil_test.h"

#include "chemins.h"

namespace obitrans::test {

ParametresAccueil Parametres(std::string dossierProgramme, std::string dossierDocuments, Horloge horloge) {
  ParametresAccueil parametres;
  parametres.nomProgramme = "obitrans";
  parametres.dossierProgramme = std::move(dossierProgramme);
  parametres.dossierDocuments = std::move(dossierDocuments);
  // An empty clock leaves the default in place instead of overwriting it.
  if (horloge) parametres.horloge = std::move(horloge);
  return parametres;
}

void AccueilTest::Demarre(ParametresAccueil parametres) {
  // The old behaviour goes first, as it was built on the window and dialogs replaced next.
  accueil.reset();
  fenetre = std::make_unique<FenetreScriptee>();
  dialogues = std::make_unique<DialoguesScriptes>();
  accueil = std::make_unique<ComportementAccueil>(*fenetre, *dialogues, std::move(parametres));
}

void AccueilTest::Ouvre(const std::filesystem::path& fichier, std::optional<std::string> departement,
                        std::optional<bool> mensuel) {
  dialogues->fichiers.push_back(CheminUtf8(fichier));
  dialogues->departements.push_back(std::move(departement));
  // With nothing queued, a monthly question fails the test.
  if (mensuel) dialogues->reponses.push_back(*mensuel);
  accueil->BoutonOuvreClick();
  ASSERT_EQ(fenetre->statut, std::nullopt) << "the open step ended the program";
}

}  // namespace obitrans::test
