// obitrans: the window program. Creates the window and runs the event loop
// until the window, Quitte, a fatal message or a signal ends it.
#include <QApplication>

#include "arret_signaux.h"
#include "demarrage.h"
#include "depart_par_dpt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  obitrans::TAccueil Accueil;
  const obitrans::ArretParSignaux signaux([&Accueil](int signal) { Accueil.ArretDemande(signal); });
  Accueil.show();
  return application.exec();
}
