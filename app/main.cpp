// Simplex: a linear programming problem typed into the main window, minimised by the simplex
// method. The program's windows are in ui/, the engine in engine/.
#include <QApplication>

#include "toolkit/application.h"
#include "toolkit/fonts.h"
#include "toolkit/runtime_directory.h"
#include "toolkit/termination.h"
#include "windows/start_up.h"

int main(int argc, char* argv[]) {
  const tk::TRuntimeDirectory runtime_directory;  // before Qt looks for it
  QApplication qt_application(argc, argv);
  // The desktop matches the windows with simplex.desktop, for its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("simplex"));
  tk::register_tahoma();              // without it the interface falls back (tk::ui_font)
  tk::quit_on_termination_signals();  // so that the runtime directory goes too

  tk::TApplication application;
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
  return application.run();  // until the main window is closed
}
