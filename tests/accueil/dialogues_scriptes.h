// The window's dialogs answered from a script, with a journal of every one
// that was opened, so that a test also sees a dialog that should not be.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fenetre.h"

namespace obitrans::test {

// Journal entries of the open step's two questions.
inline const std::string kDepartement = ">CHOIX DU DÉPARTEMENT | Quel département ?";
inline const std::string kMensuel = "?Gros fichier ! | Voulez-vous créer les fichiers mensuels ?";

class DialoguesScriptes : public Dialogues {
 public:
  // Answers, taken in order; a dialog without an answer fails the test.
  std::deque<std::optional<std::string>> fichiers;      // nothing: cancelled
  std::deque<std::optional<std::string>> departements;  // nothing: Annuler
  std::deque<bool> reponses;                            // Yes or No
  // Runs while a message is on screen, with its caption.
  std::function<void(std::string_view titre)> pendantMessage;
  // Runs while any dialog is on screen, with its journal entry.
  std::function<void(std::string_view entree)> pendantDialogue;

  // "fichier" for the file dialog; "<caption> | <text>" for the others,
  // after ">" for an input dialog, "?" for a question, "!" for the error icon.
  std::vector<std::string> journal;
  // The folder each file dialog opened in.
  std::vector<std::string> dossiers;

  std::optional<std::string> ChoisitFichier(std::string_view dossier) override;
  std::optional<std::string> DemandeTexte(const Saisie& saisie) override;
  bool Question(std::string_view titre, std::string_view texte) override;
  void Message(Icone icone, std::string_view titre, std::string_view texte) override;

 private:
  void Note(std::string entree);
};

}  // namespace obitrans::test
