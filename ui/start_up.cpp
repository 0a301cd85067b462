/*
 * Creates the three windows and prepares a problem of 3 constraints in 3 variables. Form1 must
 * exist before its grids get their headers, and the counts are set before ready_to_solve is
 * called.
 */
#include "ui/start_up.h"

#include "engine/problem_state.h"
#include "ui/Form_chto_esli.h"
#include "ui/Option_the_programm.h"
#include "ui/Simplex.h"

void start_up(tk::TApplication& application) {
  Form1 = application.create_form<TForm1>();  // the main window, the one shown
  Form2 = application.create_form<TForm2>();

  problem.entry_vars = 3;
  problem.entry_rows = 3;
  problem.tab_vars = problem.entry_vars;
  problem.tab_rows = problem.entry_rows;

  const int vars = problem.entry_vars;
  for (int j = 1; j <= vars; ++j) {
    const QString header = QStringLiteral("x") + tk::int_text(j);
    Form1->StringGrid1->set_cell(j - 1, 0, header);
    Form1->StringGrid2->set_cell(j - 1, 0, header);
  }
  // Three variables take columns 0 to 2, so the sign gets column 3 and b column 4.
  Form1->StringGrid1->set_cell(vars, 0, QStringLiteral("Знак"));
  Form1->StringGrid1->set_cell(vars + 1, 0, QStringLiteral("b"));

  ready_to_solve();

  FormOption = application.create_form<TFormOption>();
}
