// What the window program sets up in Qt before its window: Qt's own texts in
// French, and no settings file.
#pragma once

class QApplication;

namespace obitrans {

void PrepareApplication(QApplication& application);

}  // namespace obitrans
