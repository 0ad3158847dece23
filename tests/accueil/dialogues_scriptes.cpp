/*
 * Each dialog is noted in the journal, then answered from the front of its queue; a message takes
 * no answer. The pendantDialogue hook runs in between, so it can still queue the answer about to
 * be taken.
 */
#include "dialogues_scriptes.h"

#include <gtest/gtest.h>

namespace obitrans::test {

namespace {

// An empty queue records a failure without stopping the test; parDefaut then lets the caller go
// on, as if cancelled or answered No.
template <typename T>
T Suivante(std::deque<T>& reponses, const char* dialogue, T parDefaut) {
  if (reponses.empty()) {
    ADD_FAILURE() << "unexpected dialog: " << dialogue;
    return parDefaut;
  }
  T reponse = std::move(reponses.front());
  reponses.pop_front();
  return reponse;
}

std::string Entree(std::string_view marque, std::string_view titre, std::string_view texte) {
  return std::string(marque) + std::string(titre) + " | " + std::string(texte);
}

}  // namespace

void DialoguesScriptes::Note(std::string entree) {
  journal.push_back(std::move(entree));
  if (pendantDialogue) pendantDialogue(journal.back());
}

std::optional<std::string> DialoguesScriptes::ChoisitFichier(std::string_view dossier) {
  Note("fichier");
  dossiers.emplace_back(dossier);
  // T is named because std::nullopt would deduce a type other than the queue's.
  return Suivante<std::optional<std::string>>(fichiers, "file", std::nullopt);
}

std::optional<std::string> DialoguesScriptes::DemandeTexte(const Saisie& saisie) {
  Note(Entree(">", saisie.titre, saisie.invite));
  return Suivante<std::optional<std::string>>(departements, "input", std::nullopt);
}

bool DialoguesScriptes::Question(std::string_view titre, std::string_view texte) {
  Note(Entree("?", titre, texte));
  return Suivante<bool>(reponses, "question", false);
}

void DialoguesScriptes::Message(Icone icone, std::string_view titre, std::string_view texte) {
  Note(Entree(icone == Icone::Erreur ? "!" : "", titre, texte));
  // Runs after pendantDialogue, which Note has already called.
  if (pendantMessage) pendantMessage(titre);
}

}  // namespace obitrans::test
