// The window's dialogs on Qt: what the behaviour asks, shown as Qt's
// standard dialogs.
#pragma once

#include <QMessageBox>
#include <memory>

#include "fenetre.h"

class QFileDialog;
class QInputDialog;
class QWidget;

namespace obitrans {

class DialoguesQt : public Dialogues {
 public:
  explicit DialoguesQt(QWidget* parent);
  ~DialoguesQt() override;

  std::optional<std::string> ChoisitFichier(std::string_view dossier) override;
  std::optional<std::string> DemandeTexte(const Saisie& saisie) override;
  bool Question(std::string_view titre, std::string_view texte) override;
  void Message(Icone icone, std::string_view titre, std::string_view texte) override;

 private:
  QWidget* parent_;
  std::unique_ptr<QFileDialog> OpenDialog;  // the last one shown: its size and view serve the next
};

// The dialogs as the window shows them.
std::unique_ptr<QFileDialog> CreeOpenDialog(QWidget* parent, const QString& dossier);
std::unique_ptr<QInputDialog> CreeSaisie(QWidget* parent, const Saisie& saisie);
std::unique_ptr<QMessageBox> CreeQuestion(QWidget* parent, std::string_view titre, std::string_view texte);
std::unique_ptr<QMessageBox> CreeMessage(QWidget* parent, Icone icone, std::string_view titre,
                                         std::string_view texte);

}  // namespace obitrans
