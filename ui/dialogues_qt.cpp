#include "dialogues_qt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include "texte_qt.h"

namespace obitrans {

namespace {

QMessageBox::Icon IconeQt(Icone icone) {
  switch (icone) {
    case Icone::Information:
      return QMessageBox::Information;
    case Icone::Erreur:
      return QMessageBox::Critical;
    case Icone::Aucune:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

DialoguesQt::DialoguesQt(QWidget* parent) : parent_(parent), OpenDialog(CreeOpenDialog(parent, QString())) {}

DialoguesQt::~DialoguesQt() = default;

// A new dialog each time, in the size and view the user left the last one:
// the one kept would show its folder as it first read it (a file the last
// run wrote, at 0 bytes).
std::optional<std::string> DialoguesQt::ChoisitFichier(std::string_view dossier) {
  const QByteArray etat = OpenDialog->saveState(), place = OpenDialog->saveGeometry();
  OpenDialog = CreeOpenDialog(parent_, EnQString(dossier));
  OpenDialog->restoreState(etat);
  OpenDialog->restoreGeometry(place);
  OpenDialog->setDirectory(EnQString(dossier));
  if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return std::nullopt;
  return OpenDialog->selectedFiles().constFirst().toStdString();
}

std::optional<std::string> DialoguesQt::DemandeTexte(const Saisie& saisie) {
  const auto dialogue = CreeSaisie(parent_, saisie);
  if (dialogue->exec() != QDialog::Accepted) return std::nullopt;
  return dialogue->textValue().toStdString();
}

bool DialoguesQt::Question(std::string_view titre, std::string_view texte) {
  return CreeQuestion(parent_, titre, texte)->exec() == QMessageBox::Yes;
}

void DialoguesQt::Message(Icone icone, std::string_view titre, std::string_view texte) {
  CreeMessage(parent_, icone, titre, texte)->exec();
}

std::unique_ptr<QFileDialog> CreeOpenDialog(QWidget* parent, const QString& dossier) {
  auto dialogue = std::make_unique<QFileDialog>(parent, QString(), dossier);
  dialogue->setAcceptMode(QFileDialog::AcceptOpen);
  dialogue->setFileMode(QFileDialog::AnyFile);  // a typed name need not exist yet
  dialogue->setSizeGripEnabled(true);
  return dialogue;
}

std::unique_ptr<QInputDialog> CreeSaisie(QWidget* parent, const Saisie& saisie) {
  auto dialogue = std::make_unique<QInputDialog>(parent);
  dialogue->setWindowTitle(EnQString(saisie.titre));
  dialogue->setLabelText(EnQString(saisie.invite));
  dialogue->setInputMode(QInputDialog::TextInput);
  dialogue->setTextValue(QString());
  // The dialog builds its line edit with the input mode; it has no length
  // setting of its own.
  dialogue->findChild<QLineEdit*>()->setMaxLength(saisie.longueurMax);
  return dialogue;
}

std::unique_ptr<QMessageBox> CreeQuestion(QWidget* parent, std::string_view titre, std::string_view texte) {
  auto question = CreeMessage(parent, Icone::Aucune, titre, texte);
  question->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  return question;
}

std::unique_ptr<QMessageBox> CreeMessage(QWidget* parent, Icone icone, std::string_view titre,
                                         std::string_view texte) {
  auto message =
      std::make_unique<QMessageBox>(IconeQt(icone), EnQString(titre), EnQString(texte), QMessageBox::Ok, parent);
  message->setTextFormat(Qt::PlainText);
  return message;
}

}  // namespace obitrans
