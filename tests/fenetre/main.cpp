// One QApplication for every window test, set up as the program's, on the
// offscreen platform unless another is asked for. Qt's user settings go to a
// scratch folder, never to the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "demarrage.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  // Tests open and close many windows; only the program's own exit ends a loop.
  application.setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
