// Draws the window as the README shows it: after an open step on the
// demonstration folder, answered "no department" and "monthly", with the
// mouse over Ouvre. Run on a display (Xvfb will do):
//
//   xvfb-run -a build/tests/fenetre/capture_fenetre exemples docs/fenetre.png
//
// The folder is copied first: the open step creates its output file there.
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "chemins.h"
#include "demarrage.h"
#include "depart_par_dpt.h"
#include "dialogues_scriptes.h"
#include "dossier_temporaire.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  if (argc != 3) {
    std::cerr << "usage: capture_fenetre DOSSIER_EXEMPLES IMAGE.png\n";
    return 64;
  }
  const obitrans::test::DossierTemporaire copie;
  fs::copy(argv[1], copie.Chemin());

  auto reponses = std::make_unique<obitrans::test::DialoguesScriptes>();
  reponses->fichiers.push_back(obitrans::CheminUtf8(copie.Chemin() / "deces-demo.csv"));
  reponses->departements.push_back("");
  reponses->reponses.push_back(true);
  obitrans::TAccueil accueil(std::move(reponses));
  accueil.show();

  QTimer::singleShot(0, &accueil, [&] {
    accueil.BoutonOuvre->click();
    QCursor::setPos(accueil.BoutonOuvre->mapToGlobal(accueil.BoutonOuvre->rect().center()));
  });
  // Long enough for the window to go idle and take the hint under the mouse.
  QTimer::singleShot(300, &accueil, [&] { QCoreApplication::exit(accueil.grab().save(argv[2]) ? 0 : 1); });
  return QApplication::exec();
}
