#include "demarrage.h"

#include <QSettings>

namespace obitrans {

namespace {

// Where no file can ever be created, for root too.
constexpr auto kNulle = "/dev/null";

}  // namespace

void PrepareApplication(QApplication& /*application*/) {
  // The program keeps no settings, but Qt's file dialog saves its own
  // (QtProject.conf) whenever it is destroyed: they go where nothing is made.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNulle);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, kNulle);
}

}  // namespace obitrans
