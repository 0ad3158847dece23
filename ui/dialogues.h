// The dialogs the window opens, behind one interface so that tests can answer
// them; the program uses the real Qt dialogs built below.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>

class QFileDialog;
class QInputDialog;
class QWidget;

namespace obitrans {

class Dialogues {
 public:
  virtual ~Dialogues() = default;
  // The chosen file's full path, or nothing when the choice is cancelled.
  virtual std::optional<QString> ChoisitFichier() = 0;
  // The department as typed, spaces included; empty on Cancel.
  virtual QString DemandeDepartement() = 0;
  // "Gros fichier !": true on Yes.
  virtual bool DemandeMensuel() = 0;
  // A modal message with an OK button.
  virtual void Message(QMessageBox::Icon icone, const QString& titre, const QString& texte) = 0;
};

class DialoguesQt : public Dialogues {
 public:
  // `dossierInitial`: where the file dialog opens first.
  DialoguesQt(QWidget* parent, const QString& dossierInitial);
  ~DialoguesQt() override;

  std::optional<QString> ChoisitFichier() override;
  QString DemandeDepartement() override;
  bool DemandeMensuel() override;
  void Message(QMessageBox::Icon icone, const QString& titre, const QString& texte) override;

 private:
  QWidget* parent_;
  // Kept for the program's life, so that it opens again where it was left.
  std::unique_ptr<QFileDialog> OpenDialog;
};

// The dialogs as the window shows them.
std::unique_ptr<QFileDialog> CreeOpenDialog(QWidget* parent, const QString& dossierInitial);
std::unique_ptr<QInputDialog> CreeDialogueDepartement(QWidget* parent);
std::unique_ptr<QMessageBox> CreeQuestionMensuel(QWidget* parent);
std::unique_ptr<QMessageBox> CreeMessage(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                         const QString& texte);

}  // namespace obitrans
