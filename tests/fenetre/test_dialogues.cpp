// The real Qt dialogs, as the program opens them, answered from the event
// loop once they are on screen.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "comportement_accueil.h"
#include "dialogues_qt.h"
#include "fenetre_test.h"

namespace obitrans::test {
namespace {

// Runs `reponse` on the dialog once it is shown and waiting.
template <typename Dialogue>
void Repond(std::function<void(Dialogue*)> reponse) {
  // The zero delay only queues the lambda. It runs once an event loop turns, which is the modal
  // loop of the dialog opened after Repond has returned, so Repond must come before the call that
  // opens the dialog. `reponse` is captured by copy because the parameter is gone by then.
  QTimer::singleShot(0, [reponse] {
    // The cast gives null when no modal widget is active and also when the active one is of
    // another class, so the check below covers both.
    auto* dialogue = qobject_cast<Dialogue*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogue, nullptr);
    reponse(dialogue);
  });
}

TEST(DialoguesReels, FileDialogOpensInTheGivenFolderWithoutFilterAndAcceptsANewName) {
  DossierTemporaire dossier;
  const QString chemin = QString::fromStdString(dossier.Chemin().string());
  const auto ouverture = CreeOpenDialog(nullptr, chemin);
  EXPECT_EQ(ouverture->directory().absolutePath(), chemin);
  // AnyFile is what lets the dialog return a name that does not exist yet; in ExistingFile mode,
  // accepting absent.csv would be refused.
  EXPECT_EQ(ouverture->fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(ouverture->acceptMode(), QFileDialog::AcceptOpen);

  DialoguesQt dialogues(nullptr);
  QString dossierOuvert;
  // Capturing locals by reference is fine here, as ChoisitFichier blocks until the dialog has been
  // answered.
  Repond<QFileDialog>([&](QFileDialog* d) {
    dossierOuvert = d->directory().absolutePath();
    d->selectFile("absent.csv");
    // QFileDialog declares accept() as protected, so it is reached by name through the
    // meta-object.
    QMetaObject::invokeMethod(d, "accept");  // the dialog's Open button
  });
  EXPECT_EQ(dialogues.ChoisitFichier(chemin.toStdString()), (chemin + "/absent.csv").toStdString());
  EXPECT_EQ(dossierOuvert, chemin);

  Repond<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(dialogues.ChoisitFichier(chemin.toStdString()), std::nullopt);
}

// The file dialog shows its folder as it is now: a file written since the
// last time (an output the run filled) with its new size.
TEST(DialoguesReels, FileDialogShowsTheFolderAsItIsNow) {
  DossierTemporaire dossier;
  const std::filesystem::path fichier = dossier.Ecrit("sortie.csv", "");
  const std::string chemin = dossier.Chemin().string();
  DialoguesQt dialogues(nullptr);
  // Opens a new dialog at each call and returns the size its file model gives for `fichier`, or -1
  // when the file never appeared. The same `dialogues` serves both calls, so a listing kept from
  // the first one would show.
  const auto tailleMontree = [&] {
    qint64 taille = -1;
    Repond<QFileDialog>([&](QFileDialog* d) {
      const auto* modele = d->findChild<QFileSystemModel*>();
      // QFileSystemModel gathers its entries in another thread and delivers them as events, so the
      // loop must process events between looks. The 200 turns of at most 10 ms bound the wait to
      // about two seconds.
      for (int attente = 0; attente < 200 && taille < 0; ++attente) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QModelIndex index = modele->index(QString::fromStdString(fichier.string()));
        if (index.isValid() && modele->fileInfo(index).exists()) taille = modele->size(index);
      }
      d->reject();
    });
    dialogues.ChoisitFichier(chemin);
    return taille;
  };
  // An empty file gives 0, which the starting value -1 keeps apart from a file not found.
  EXPECT_EQ(tailleMontree(), 0);
  dossier.Ecrit("sortie.csv", "NIMEGUEV3_BASE;\r\n");
  // Fourteen characters of name, the semicolon, CR and LF make 17 bytes.
  EXPECT_EQ(tailleMontree(), 17);
}

TEST(DialoguesReels, DepartmentPromptGivesTheTextUnchangedAndEmptyOnCancel) {
  const auto invite = CreeSaisie(nullptr, kSaisieDepartement);
  EXPECT_EQ(invite->windowTitle(), "CHOIX DU DÉPARTEMENT");
  EXPECT_EQ(invite->labelText(), "Quel département ?");
  EXPECT_EQ(invite->textValue(), "");
  EXPECT_EQ(invite->findChild<QLineEdit*>()->maxLength(), 255);

  DialoguesQt dialogues(nullptr);
  Repond<QInputDialog>([](QInputDialog* d) {
    // The spaces on both sides would reveal any trimming.
    d->setTextValue(" 25 ");
    d->accept();
  });
  EXPECT_EQ(dialogues.DemandeTexte(kSaisieDepartement), " 25 ");

  // Text is typed before the cancel, so the result must be no value at all, neither the text nor
  // an empty string.
  Repond<QInputDialog>([](QInputDialog* d) {
    d->setTextValue("25");
    d->reject();
  });
  EXPECT_EQ(dialogues.DemandeTexte(kSaisieDepartement), std::nullopt);
}

TEST(DialoguesReels, MonthlyQuestionHasYesAndNoWithoutIcon) {
  const auto question = CreeQuestion(nullptr, "Gros fichier !", "Voulez-vous créer les fichiers mensuels ?");
  EXPECT_EQ(question->windowTitle(), "Gros fichier !");
  EXPECT_EQ(question->text(), "Voulez-vous créer les fichiers mensuels ?");
  EXPECT_EQ(question->icon(), QMessageBox::NoIcon);
  // The whole set of flags is compared, so an extra button would fail as well as a missing one.
  EXPECT_EQ(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);

  DialoguesQt dialogues(nullptr);
  for (const bool oui : {true, false}) {
    Repond<QMessageBox>([oui](QMessageBox* d) { d->button(oui ? QMessageBox::Yes : QMessageBox::No)->click(); });
    EXPECT_EQ(dialogues.Question("Gros fichier !", "Voulez-vous créer les fichiers mensuels ?"), oui);
  }
}

TEST(DialoguesReels, MessageShowsCaptionTextIconAndOk) {
  DialoguesQt dialogues(nullptr);
  // The dialog can be inspected only while Message waits on it, hence the expectations inside the
  // answer. The final click ends that wait.
  Repond<QMessageBox>([](QMessageBox* d) {
    EXPECT_EQ(d->windowTitle(), "Attention !");
    EXPECT_EQ(d->text(), "dico_corse.csv absent, arrêt du programme !");
    EXPECT_EQ(d->icon(), QMessageBox::Critical);
    EXPECT_EQ(d->standardButtons(), QMessageBox::Ok);
    d->button(QMessageBox::Ok)->click();
  });
  dialogues.Message(Icone::Erreur, "Attention !", "dico_corse.csv absent, arrêt du programme !");
}

// The program keeps no settings: not even those Qt's file dialog saves when
// it is destroyed (the tests' XDG_CONFIG_HOME is a scratch folder).
TEST(DialoguesReels, FileDialogLeavesNoSettingsFile) {
  const QDir configuration(qEnvironmentVariable("XDG_CONFIG_HOME"));
  // entryList on a missing folder is empty too, so without this check the last expectation could
  // pass for nothing.
  ASSERT_TRUE(configuration.exists());
  {
    // The inner scope destroys `dialogues` before the folder is listed, so that anything written
    // on destruction is seen.
    DialoguesQt dialogues(nullptr);
    Repond<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dialogues.ChoisitFichier(QDir::tempPath().toStdString()), std::nullopt);
  }
  EXPECT_THAT(configuration.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), testing::IsEmpty());
}

TEST(DialoguesReels, QtsOwnTextsAreInFrench) {
  // Button texts carry an ampersand before their shortcut letter, which is removed before
  // comparing.
  auto texte = [](const QAbstractButton* bouton) { return bouton->text().remove('&'); };
  const auto invite = CreeSaisie(nullptr, kSaisieDepartement);
  invite->show();  // the buttons are made when it is first shown
  const auto* boutons = invite->findChild<QDialogButtonBox*>();
  ASSERT_NE(boutons, nullptr);
  EXPECT_EQ(texte(boutons->button(QDialogButtonBox::Cancel)), "Annuler");
  const auto question = CreeQuestion(nullptr, "Gros fichier !", "Voulez-vous créer les fichiers mensuels ?");
  EXPECT_EQ(texte(question->button(QMessageBox::Yes)), "Oui");
  EXPECT_EQ(texte(question->button(QMessageBox::No)), "Non");
  const auto ouverture = CreeOpenDialog(nullptr, QDir::tempPath());
  EXPECT_EQ(ouverture->labelText(QFileDialog::Reject).remove('&'), "Annuler");
  EXPECT_EQ(ouverture->labelText(QFileDialog::LookIn), "Voir dans :");

  QTextEdit boite;
  boite.setReadOnly(true);
  // createStandardContextMenu leaves the menu to its caller, so the unique_ptr deletes it.
  const std::unique_ptr<QMenu> menu(boite.createStandardContextMenu());
  QStringList actions;
  // Qt may put the shortcut after a tab in the action's text: "&Copier\tCtrl+C" becomes "Copier".
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) actions.append(action->text().remove('&').section('\t', 0, 0));
  EXPECT_THAT(actions, testing::Contains("Copier"));
  EXPECT_THAT(actions, testing::Contains("Tout sélectionner"));
}

}  // namespace
}  // namespace obitrans::test
