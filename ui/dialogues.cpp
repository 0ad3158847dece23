/*
 * Wraps four modal dialogs as calls that block until the user answers and then return the answer.
 * The file dialog is built once and reused; the others are built for each call and destroyed after
 * it. The Cree functions only build, without showing anything, and the methods run exec on what
 * they return.
 */
#include "dialogues.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace obitrans {

namespace {
constexpr int kLongueurDepartement = 255;
}  // namespace

// The file dialog has an owner here and a Qt parent too: this object must go before `parent`,
// which would otherwise delete the dialog as well.
DialoguesQt::DialoguesQt(QWidget* parent, const QString& dossierInitial)
    : parent_(parent), OpenDialog(CreeOpenDialog(parent, dossierInitial)) {}

DialoguesQt::~DialoguesQt() = default;

std::optional<QString> DialoguesQt::ChoisitFichier() {
  if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return std::nullopt;
  return OpenDialog->selectedFiles().constFirst();
}

QString DialoguesQt::DemandeDepartement() {
  const auto dialogue = CreeDialogueDepartement(parent_);
  // Cancel and an empty entry confirmed with OK give the same empty string, so the caller cannot
  // tell them apart.
  return dialogue->exec() == QDialog::Accepted ? dialogue->textValue() : QString();
}

// exec returns the button pressed; No and Escape both give false.
bool DialoguesQt::DemandeMensuel() { return CreeQuestionMensuel(parent_)->exec() == QMessageBox::Yes; }

void DialoguesQt::Message(QMessageBox::Icon icone, const QString& titre, const QString& texte) {
  CreeMessage(parent_, icone, titre, texte)->exec();
}

std::unique_ptr<QFileDialog> CreeOpenDialog(QWidget* parent, const QString& dossierInitial) {
  auto dialogue = std::make_unique<QFileDialog>(parent, QString(), dossierInitial);
  dialogue->setAcceptMode(QFileDialog::AcceptOpen);
  dialogue->setFileMode(QFileDialog::AnyFile);  // a typed name need not exist yet
  dialogue->setSizeGripEnabled(true);
  return dialogue;
}

std::unique_ptr<QInputDialog> CreeDialogueDepartement(QWidget* parent) {
  auto dialogue = std::make_unique<QInputDialog>(parent);
  dialogue->setWindowTitle("CHOIX DU DÉPARTEMENT");
  dialogue->setLabelText("Quel département ?");
  dialogue->setInputMode(QInputDialog::TextInput);
  dialogue->setTextValue(QString());
  // The dialog builds its line edit with the input mode; it has no length
  // setting of its own.
  dialogue->findChild<QLineEdit*>()->setMaxLength(kLongueurDepartement);
  return dialogue;
}

std::unique_ptr<QMessageBox> CreeQuestionMensuel(QWidget* parent) {
  auto question = CreeMessage(parent, QMessageBox::NoIcon, "Gros fichier !", "Voulez-vous créer les fichiers mensuels ?");
  // Replaces the OK button that CreeMessage put in.
  question->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  return question;
}

std::unique_ptr<QMessageBox> CreeMessage(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                         const QString& texte) {
  auto message = std::make_unique<QMessageBox>(icone, titre, texte, QMessageBox::Ok, parent);
  // Otherwise Qt might take a text containing tags such as <b> for rich text.
  message->setTextFormat(Qt::PlainText);
  return message;
}

}  // namespace obitrans
