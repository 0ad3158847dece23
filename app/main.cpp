// obitrans: the window program. Creates the window and runs the event loop
// until the window, Quitte or a fatal message ends it.
#include <QApplication>

#include "depart_par_dpt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  obitrans::TAccueil Accueil;
  Accueil.show();
  return application.exec();
}
