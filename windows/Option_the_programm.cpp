/*
 * Lets the user pick the numbers of constraints and variables and starts an empty problem of that
 * size. Opening copies the counts from problem into the spin buttons, and clicks then change only
 * the positions and labels. Nothing reaches problem until OkClick, which checks the size, resizes
 * and empties the main window's grids, and then notifies the other windows.
 */
#include "windows/Option_the_programm.h"

#include "engine/problem_state.h"
#include "picture/graph_window.h"
#include "windows/Form_chto_esli.h"
#include "windows/Simplex.h"
#include "windows/capacity_message.h"

TFormOption* FormOption = nullptr;

namespace {

// Both captions end in a space because the count is appended directly.
const QString kRowsCaption = QStringLiteral("Количество уравнений ");
const QString kVarsCaption = QStringLiteral("Количество переменных ");

// A count below 1 goes back to 1; the label shows the count after `caption`.
void follow_spin(tk::TUpDown* spin, tk::TLabel* label, const QString& caption) {
  // The range starts at 0, so a step down from 1 arrives here as 0 and is put back to 1.
  // set_position calls no click handler, so this does not call itself again.
  if (spin->position() <= 0) spin->set_position(1);
  label->set_caption(caption + tk::int_text(spin->position()));
}

void name_spin(tk::TUpDown* spin, tk::TLabel* label, const QString& counted) {
  spin->setAccessibleName(QStringLiteral("Количество ") + counted);
  spin->up_arrow()->setAccessibleName(QStringLiteral("Увеличить количество ") + counted);
  spin->down_arrow()->setAccessibleName(QStringLiteral("Уменьшить количество ") + counted);
  label->setBuddy(spin);
}

}  // namespace

TFormOption::TFormOption() : tk::TForm(QStringLiteral("Настройки"), 250, 128) {
  QWidget* area = client();
  Label1 = new tk::TLabel(area, 33, 25, 128, 13, QStringLiteral("Количество ограничений"));
  Label2 = new tk::TLabel(area, 33, 56, 125, 13, QStringLiteral("Количество переменных"));
  UpDown1 = new tk::TUpDown(area, 179, 8, 17, 25);
  UpDown2 = new tk::TUpDown(area, 179, 44, 17, 25);
  for (tk::TUpDown* spin : {UpDown1, UpDown2}) {
    spin->set_range(0, 100);
    spin->set_increment(1);
  }
  // For a screen reader: the spin buttons by what they count, each label as their caption.
  name_spin(UpDown1, Label1, QStringLiteral("уравнений"));
  name_spin(UpDown2, Label2, QStringLiteral("переменных"));
  Ok = new tk::TButton(area, 17, 88, 75, 25, QStringLiteral("OK"));
  Cancel = new tk::TButton(area, 153, 88, 75, 25, QStringLiteral("Отмена"));

  UpDown1->on_click(this, &TFormOption::UpDown1Click);
  UpDown2->on_click(this, &TFormOption::UpDown2Click);
  Ok->on_click(this, &TFormOption::OkClick);
  Cancel->on_click(this, &TFormOption::CancelClick);
  set_accept_button(Ok);
  set_cancel_button(Cancel);
}

TFormOption::~TFormOption() {
  // Another instance being destroyed leaves the pointer alone.
  if (FormOption == this) FormOption = nullptr;
}

void TFormOption::open() {
  Label1->set_caption(kRowsCaption + tk::int_text(problem.entry_rows));
  // Setting the position does not run UpDown1Click, which is why the label is set separately.
  UpDown1->set_position(problem.entry_rows);
  Label2->set_caption(kVarsCaption + tk::int_text(problem.entry_vars));
  UpDown2->set_position(problem.entry_vars);
  show_form();
  UpDown1->setFocus();
}

// The arrow's direction is not needed: the spin button has already moved when its handler runs.
void TFormOption::UpDown1Click(tk::TUpDownButton) { follow_spin(UpDown1, Label1, kRowsCaption); }

void TFormOption::UpDown2Click(tk::TUpDownButton) { follow_spin(UpDown2, Label2, kVarsCaption); }

void TFormOption::OkClick() {
  const int rows = UpDown1->position();  // M
  const int vars = UpDown2->position();  // N
  // Checked before anything is written, so a refused size leaves the problem and the grids as they
  // were and this window open for another choice.
  if (!problem_fits(rows, vars)) {
    tk::show_message(tk::format_text(QString::fromUtf8(kTooLargeMessage),
                                     {tk::int_text(MaxRowsPlusVars), tk::int_text(rows + vars)}));
    return;
  }

  problem.entry_rows = rows;
  problem.entry_vars = vars;
  // The tab counts can include rows added by what-if constraints; setting them to the entered
  // counts drops those rows.
  problem.tab_rows = rows;
  problem.tab_vars = vars;

  tk::TStringGrid* constraints = Form1->StringGrid1;
  tk::TStringGrid* objective = Form1->StringGrid2;
  // Row 0 holds the headers, and two columns follow the variables, for the sign and b: 4
  // constraints in 3 variables need 5 rows and 5 columns.
  constraints->set_row_count(rows + 1);
  constraints->set_col_count(vars + 2);
  objective->set_col_count(vars);
  Form1->write_entry_headers(vars);
  // Starts at row 1 to keep the headers just written, and runs through column vars + 1, which
  // holds b.
  for (int i = 1; i <= rows; ++i) {
    for (int col = 0; col <= vars + 1; ++col) constraints->set_cell(col, i, QString());
  }
  for (int col = 0; col < vars; ++col) objective->set_cell(col, 1, QString());

  // In this situation entry_cells_edited returns at once, so typing into the emptied grids
  // discards nothing further.
  Form1->show_situation(TSituation::settings_confirmed);
  // A what-if constraint still being typed belongs to the problem just discarded: accepting it
  // would write into a problem not yet entered, with the old number of variables.
  Form2->close();
  Form1->problem_changed();
  graph_problem_changed(Form1);
  close();
}

void TFormOption::CancelClick() { close(); }
