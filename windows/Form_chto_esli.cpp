#include "windows/Form_chto_esli.h"

#include "engine/problem_state.h"
#include "picture/graph_window.h"
#include "windows/Simplex.h"

TForm2* Form2 = nullptr;

namespace {

constexpr char kNoRoomMessage[] =
    "Добавочное ограничение не помещается: ограничений и переменных вместе должно быть не "
    "больше %s, а с ним было бы %s";

// The number in a cell of the what-if grid; throws tk::EConvertError for any other text.
double cell_number(const tk::TStringGrid& grid, int col) {
  return tk::parse_float(grid.cell(col, 1)) + 0.0;  // + 0.0: a typed "-0" is stored as 0
}

}  // namespace

TForm2::TForm2() : tk::TForm(QStringLiteral("Что если ... ?"), 466, 129) {
  QWidget* area = client();
  Label1 = new tk::TLabel(area, 8, 8, 239, 13,
                          QStringLiteral("Введите элементы добавочного ограничения: "));
  Chto_esli = new tk::TStringGrid(area, 8, 27, 450, 62, 5, 2);
  Chto_esli->setAccessibleName(QStringLiteral("Добавочное ограничение"));
  Button1 = new tk::TButton(area, 80, 95, 75, 25, QStringLiteral("Принять"));
  Button2 = new tk::TButton(area, 264, 95, 75, 25, QStringLiteral("Отмена"));

  Button1->on_click(this, &TForm2::Button1Click);
  Button2->on_click(this, &TForm2::Button2Click);
  set_accept_button(Button1);
  set_cancel_button(Button2);
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::open() {
  const int vars = problem.entry_vars;  // N
  Chto_esli->set_col_count(vars + 1);
  show_form();
  for (int j = 1; j <= vars; ++j) Chto_esli->set_cell(j - 1, 0, "x" + tk::int_text(j));
  Chto_esli->set_cell(vars, 0, QStringLiteral("b"));
  for (int col = 0; col <= vars; ++col) Chto_esli->set_cell(col, 1, QString());
  // Ready for typing the first coefficient.
  Chto_esli->setCurrentCell(0, 0);
  Chto_esli->setFocus();
}

void TForm2::Button1Click() {
  const int m = problem.tab_rows;  // counts the reserved row, which takes the constraint
  const int n = problem.tab_vars;
  const int vars = problem.entry_vars;  // N, the columns of the what-if grid
  if (!problem_fits(m, n)) {
    tk::show_message(tk::format_text(QString::fromUtf8(kNoRoomMessage),
                                     {tk::int_text(MaxRowsPlusVars), tk::int_text(m + n)}));
    return;
  }

  // One empty row in the constraint grid for every stored what-if constraint.
  Form1->StringGrid1->set_row_count(m + 1);

  // A cell that is not a number ends the handler here, with the window still open.
  for (int j = 1; j <= vars; ++j) problem.extra_row[j] = cell_number(*Chto_esli, j - 1);
  problem.extra_row[vars + 1] = cell_number(*Chto_esli, vars);

  // The constraint is stored as typed, a <= row: no sign is read and nothing is negated.
  for (int j = 1; j <= n; ++j) problem.a_matrix[m][j] = problem.extra_row[j];
  problem.b_vector[m] = problem.extra_row[n + 1];
  problem.equality_row[m] = false;
  problem.greater_equal_row[m] = false;
  vvod_dop();

  Form1->show_situation(TSituation::what_if_accepted);
  ready_to_solve();
  Form1->problem_changed();
  graph_problem_changed(Form1);
  close();
}

void TForm2::Button2Click() { close(); }
