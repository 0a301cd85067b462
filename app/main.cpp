// Simplex: a linear programming problem typed into the main window, minimised by the simplex
// method. The program's windows are in ui/, the engine in engine/.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>

#include "toolkit/application.h"
#include "ui/start_up.h"

namespace {

// Debian's fonts-wine installs a Tahoma that covers Russian, outside fontconfig's folders.
// Without it the interface falls back to a sans font (tk::ui_font).
void register_tahoma() {
  const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qt_application(argc, argv);
  register_tahoma();

  tk::TApplication application;
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
  return application.run();  // until the main window is closed
}
