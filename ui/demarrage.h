// What the window program sets up in Qt before its window: no settings file.
#pragma once

class QApplication;

namespace obitrans {

void PrepareApplication(QApplication& application);

}  // namespace obitrans
