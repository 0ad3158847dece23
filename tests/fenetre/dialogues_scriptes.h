// The window's dialogs answered from a script, with a journal of every one
// that was opened, so that a test also sees a dialog that should not be.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogues.h"

namespace obitrans::test {

class DialoguesScriptes : public Dialogues {
 public:
  // Answers, taken in order; a dialog without an answer fails the test.
  std::deque<std::optional<QString>> fichiers;  // nothing: cancelled
  std::deque<QString> departements;
  std::deque<bool> mensuels;
  // Runs while a message is on screen, with its caption.
  std::function<void(const QString& titre)> pendantMessage;

  // "fichier", "département", "mensuel", or "<caption> | <text>" for a
  // message ("!" before the caption for the error icon).
  std::vector<std::string> journal;

  std::optional<QString> ChoisitFichier() override;
  QString DemandeDepartement() override;
  bool DemandeMensuel() override;
  void Message(QMessageBox::Icon icone, const QString& titre, const QString& texte) override;
};

}  // namespace obitrans::test
