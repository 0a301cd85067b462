#include "windows/start_up.h"

#include <QApplication>
#include <QIcon>

#include "engine/problem_state.h"
#include "windows/Form_chto_esli.h"
#include "windows/Option_the_programm.h"
#include "windows/Simplex.h"

void start_up(tk::TApplication& application) {
  // Every window of the program shows the program's icon in its title bar and task list.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/simplex.png")));
  Form1 = application.create_form<TForm1>();  // the main window, the one shown
  Form2 = application.create_form<TForm2>();

  problem.entry_vars = 3;
  problem.entry_rows = 3;
  problem.tab_vars = problem.entry_vars;
  problem.tab_rows = problem.entry_rows;

  Form1->write_entry_headers(problem.entry_vars);

  ready_to_solve();

  FormOption = application.create_form<TFormOption>();
  Form1->open_what_if = [] { Form2->open(); };
  Form1->close_what_if = [] { Form2->close(); };
  Form1->open_settings = [] { FormOption->open(); };
}
