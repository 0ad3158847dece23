// obitrans: the window program. Creates the window and runs the event loop
// until the window, Quitte or a fatal message ends it.
#include <QApplication>

#include "demarrage.h"
#include "depart_par_dpt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  obitrans::TAccueil Accueil;
  Accueil.show();
  return application.exec();
}
