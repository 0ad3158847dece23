/*
 * Answers each dialog from its queue and notes it in the journal before looking for an answer, so
 * an unexpected dialog is recorded as well.
 */
#include "dialogues_scriptes.h"

#include <gtest/gtest.h>

namespace obitrans::test {

namespace {

template <typename T>
T Suivante(std::deque<T>& reponses, const char* dialogue, T parDefaut) {
  if (reponses.empty()) {
    ADD_FAILURE() << "unexpected dialog: " << dialogue;
    // ADD_FAILURE does not stop the test, so the window code still needs a value to go on with.
    return parDefaut;
  }
  const T reponse = reponses.front();
  reponses.pop_front();
  return reponse;
}

}  // namespace

std::optional<QString> DialoguesScriptes::ChoisitFichier() {
  journal.push_back("fichier");
  return Suivante<std::optional<QString>>(fichiers, "file", std::nullopt);
}

QString DialoguesScriptes::DemandeDepartement() {
  journal.push_back("département");
  return Suivante<QString>(departements, "department", QString());
}

bool DialoguesScriptes::DemandeMensuel() {
  journal.push_back("mensuel");
  return Suivante<bool>(mensuels, "monthly", false);
}

void DialoguesScriptes::Message(QMessageBox::Icon icone, const QString& titre, const QString& texte) {
  const QString marque = icone == QMessageBox::Critical ? "!" : "";
  journal.push_back((marque + titre + " | " + texte).toStdString());
  // Runs before Message returns, so the caller is still waiting, as with a modal box.
  if (pendantMessage) pendantMessage(titre);
}

}  // namespace obitrans::test
