// Not a test: the window program as app/main.cpp makes it, SIGINT, SIGTERM
// and SIGHUP handled, its dialogs answered from a script: Ouvre on the deaths
// file given (no department, no monthly files), Traite, then it waits, as
// the window does once the user has closed the outcome; with --quitte,
// Quitte ends it. The signal test starts it and signals it.
//   fenetre_sous_signaux FICHIER [--quitte]
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <string_view>

#include "arret_signaux.h"
#include "demarrage.h"
#include "depart_par_dpt.h"
#include "dialogues_scriptes.h"

int main(int argc, char** argv) {
  const bool quitte = argc == 3 && std::string_view(argv[2]) == "--quitte";
  if (argc != 2 && !quitte) return 64;
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  auto dialogues = std::make_unique<obitrans::test::DialoguesScriptes>();
  dialogues->fichiers.push_back(argv[1]);
  dialogues->departements.push_back("");
  dialogues->reponses.push_back(false);
  obitrans::TAccueil Accueil(std::move(dialogues));
  const obitrans::ArretParSignaux signaux([&Accueil](int signal) { Accueil.ArretDemande(signal); });
  Accueil.show();
  QTimer::singleShot(0, &Accueil, [&Accueil, quitte] {
    Accueil.BoutonOuvre->click();
    Accueil.BoutonTraite->click();
    if (quitte) Accueil.BoutonQuite->click();
  });
  return application.exec();
}
