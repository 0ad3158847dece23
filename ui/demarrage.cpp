#include "demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <csignal>

namespace obitrans {

namespace {

// Where no file can ever be created, for root too.
constexpr auto kNulle = "/dev/null";

}  // namespace

void PrepareApplication(QApplication& application) {
  // Past the file size limit a write then fails like on a full disk, and the
  // run says so with whole lines kept, instead of the program being killed.
  std::signal(SIGXFSZ, SIG_IGN);

  // The standard buttons, the file dialog and the context menus in French.
  const QLocale francais(QLocale::French, QLocale::France);
  QLocale::setDefault(francais);
  auto* traduction = new QTranslator(&application);
  if (traduction->load(francais, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(traduction);

  // The program keeps no settings, but Qt's file dialog saves its own
  // (QtProject.conf) whenever it is destroyed: they go where nothing is made.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNulle);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, kNulle);
}

}  // namespace obitrans
