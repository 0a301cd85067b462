#include "windows/Simplex.h"

#include <QMenu>
#include <QSignalBlocker>
#include <memory>
#include <optional>
#include <vector>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "picture/graph_window.h"
#include "steps/practice_window.h"
#include "steps/steps_window.h"
#include "windows/capacity_message.h"
#include "windows/entry_cells.h"
#include "windows/results_menu.h"
#include "windows/variable_names.h"

TForm1* Form1 = nullptr;

namespace {

constexpr char kCoefficientMessage[] = "Проверьте ячейку для %s переменной %s ограничения";
constexpr char kObjectiveMessage[] = "Проверьте ячейку функции для %s переменной";
constexpr char kRightHandSideMessage[] = "Проверьте ячейку для b переменной %s ограничения";
constexpr char kSignMessage[] = "Проверьте ячейку в столбце \"Знак\" %s ограничения";
constexpr char kInfeasibleMessage[] = "Система ограничений несовместна: допустимых решений нет";
constexpr char kUnboundedMessage[] = "Целевая функция не ограничена снизу: минимума нет";
constexpr char kStepsCommand[] = "Ход решения…";
constexpr char kStepsHint[] = "Правая кнопка мыши — ход решения";

// A message box: `pattern` with its placeholders filled with `numbers` in decimal digits.
void report(const char* pattern, std::initializer_list<int> numbers) {
  QStringList texts;
  for (int number : numbers) texts << tk::int_text(number);
  tk::show_message(tk::format_text(QString::fromUtf8(pattern), texts));
}

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1() : tk::TForm(QStringLiteral("Simplex"), 536, 472) {
  QWidget* area = client();
  Label1 = new tk::TLabel(area, 16, 8, 163, 13, QStringLiteral("Введите элементы ограничений"));
  Label2 = new tk::TLabel(area, 16, 232, 142, 13, QStringLiteral("Введите элементы функции"));
  Label3 = new tk::TLabel(area, 439, 272, 63, 13, QStringLiteral("= z   -->  min"));

  Reshenie = new tk::TLabel(area, 16, 392, 114, 16, QStringLiteral("Решение найдено: "));
  Reshenie->setFont(tk::ui_font(13));
  QPalette black_text = Reshenie->palette();
  black_text.setColor(QPalette::WindowText, Qt::black);
  Reshenie->setPalette(black_text);

  z_min = new tk::TLabel(area, 16, 432, 51, 16, QStringLiteral("z_min = "));
  z_min->setFont(tk::ui_font(13));
  // A whole number of hundreds of digits stays inside the window, cut short; its tooltip
  // holds it whole.
  z_min->set_widest(520 - 16);

  StringGrid1 = new tk::TStringGrid(area, 16, 27, 505, 190, 5, 4);

  StringGrid2 = new tk::TStringGrid(area, 16, 251, 417, 62, 3, 2);
  StringGrid2->set_col_width(0, 63);

  Button1 = new tk::TButton(area, 232, 328, 75, 25, QStringLiteral("Решить"));

  StringGrid3 = new tk::TStringGrid(area, 136, 359, 385, 62, 3, 2);
  StringGrid3->set_col_width(0, 63);
  // The certified answer: selected and copied, never typed over.
  StringGrid3->set_read_only(true);

  Button_chto_esli = new tk::TButton(area, 313, 328, 105, 25, QStringLiteral("Что если ... ?"));

  Button2 =
      new tk::TButton(area, 16, 328, 201, 25, QStringLiteral("Ввод дополнительных переменных "));

  StringGrid1->setAccessibleName(QStringLiteral("Ограничения"));
  StringGrid2->setAccessibleName(QStringLiteral("Целевая функция"));
  StringGrid3->setAccessibleName(QStringLiteral("Результаты"));
  // Each number in the results' header named as the variable of the problem solved (the
  // counts of the solve that filled the grid: the settings may change them afterwards).
  StringGrid3->name_headers_by([this](const QString& number) {
    return variable_name(number, results_vars_, results_rows_);
  });
  // Tab goes through the window as it reads: the two entry grids, the commands from left to
  // right, the results.
  setTabOrder(StringGrid1, StringGrid2);
  setTabOrder(StringGrid2, Button2);
  setTabOrder(Button2, Button1);
  setTabOrder(Button1, Button_chto_esli);
  setTabOrder(Button_chto_esli, StringGrid3);
  show_situation(TSituation::started);

  MainMenu1 = new tk::TMainMenu(this);
  Option = new tk::TMenuItem(MainMenu1, QStringLiteral("Настройки"));
  auto* copy_results = new QAction(QStringLiteral("Копировать все результаты"), StringGrid3);
  StringGrid3->addAction(copy_results);  // below the cells' commands in its context menu

  Button2->on_click(this, &TForm1::Button2Click);
  Button1->on_click(this, &TForm1::Button1Click);
  Button_chto_esli->on_click(this, &TForm1::Button_chto_esliClick);
  Option->on_click(this, &TForm1::OptionClick);
  StringGrid1->on_cells_edited([this] { entry_cells_edited(); });
  StringGrid2->on_cells_edited([this] { entry_cells_edited(); });
  tk::connect_handler(copy_results, &QAction::triggered, this, &TForm1::copy_all_results);

  steps_window_ = new TStepsWindow(this, graph_menu_action(this), [this](const QWidget* above) {
    open_graph_window(this, above);
  });
  practice_window_ = new TPracticeWindow(this, [this] { return problem_entered(); });
  steps_window_->set_practice_opener([this] { open_practice(); },
                                     [this] { return problem_entered(); });
  const TResultsMenuHost menu_host{this,
                                   StringGrid3,
                                   z_min,
                                   [this] { return steps_window_->has_steps(); },
                                   [this] { open_steps(); },
                                   [this] { return problem_entered(); },
                                   [this] { open_practice(); }};
  open_graph_beside(this, steps_window_);
  results_menu_ = build_results_menu(menu_host);
  attach_results_menu(menu_host, results_menu_);

  set_engine_listener(this);
}

TForm1::~TForm1() {
  set_engine_listener(nullptr);
  // A cell's editor still open commits its text as the grids go, after this object has.
  StringGrid1->on_cells_edited({});
  StringGrid2->on_cells_edited({});
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button2Click() {
  const int rows = problem.entry_rows;  // M
  const int vars = problem.entry_vars;  // N
  if (!problem_fits(rows, vars)) {
    report(kTooLargeMessage, {MaxRowsPlusVars, rows + vars});
    return;
  }

  // Number check, row by row: each coefficient of the row followed by the objective cell of
  // the same variable, then the row's right-hand side. Nothing is changed before it passes.
  std::vector<std::vector<int>> a(rows + 1, std::vector<int>(vars + 1));
  std::vector<int> b(rows + 1);
  std::vector<int> c(vars + 1);
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= vars; ++j) {
      const std::optional<int> coefficient = tk::parse_int(StringGrid1->cell(j - 1, i));
      if (!coefficient) {
        point_at_cell(StringGrid1, j - 1, i);
        report(kCoefficientMessage, {j, i});
        return;
      }
      a[i][j] = *coefficient;
      const std::optional<int> cost = tk::parse_int(StringGrid2->cell(j - 1, 1));
      if (!cost) {
        point_at_cell(StringGrid2, j - 1, 1);
        report(kObjectiveMessage, {j});
        return;
      }
      c[j] = *cost;
    }
    const std::optional<int> rhs = tk::parse_int(StringGrid1->cell(vars + 1, i));
    if (!rhs) {
      point_at_cell(StringGrid1, vars + 1, i);
      report(kRightHandSideMessage, {i});
      return;
    }
    b[i] = *rhs;
  }

  std::vector<TRelation> relation(rows + 1);
  for (int i = 1; i <= rows; ++i) {
    const std::optional<TRelation> typed = relation_of(StringGrid1->cell(vars, i));
    if (!typed) {
      point_at_cell(StringGrid1, vars, i);
      report(kSignMessage, {i});
      return;
    }
    relation[i] = *typed;
  }

  show_situation(TSituation::problem_entered);
  // The problem is the grids as typed: the rows of what-if constraints accepted before are
  // dropped, in the grid and in the problem solved.
  StringGrid1->set_row_count(rows + 1);
  problem.tab_rows = rows;
  problem.tab_vars = vars;

  // Every row is stored as a <= row or an equality: a >= row is negated (in integers, which
  // have no -0, and in 64 bits, which hold minus the 32-bit minimum).
  for (int i = 1; i <= rows; ++i) {
    const long long sign = relation[i] == TRelation::greater_equal ? -1 : 1;
    for (int j = 1; j <= vars; ++j) problem.a_matrix[i][j] = static_cast<double>(sign * a[i][j]);
    problem.b_vector[i] = static_cast<double>(sign * b[i]);
  }
  // Rows beyond the entered ones are what-if rows to come, always of the <= kind.
  for (int i = 1; i <= MaxDim; ++i) {
    problem.equality_row[i] = i <= rows && relation[i] == TRelation::equal;
    problem.greater_equal_row[i] = i <= rows && relation[i] == TRelation::greater_equal;
  }
  for (int j = 1; j <= vars; ++j) problem.c_vector[j] = c[j];

  vvod_dop();
  ready_to_solve();
  problem_changed();
  graph_problem_changed(this);
  // Ready for Enter: the solve, not the grid's next row.
  Button1->setFocus();
}

void TForm1::point_at_cell(tk::TStringGrid* grid, int col, int row) {
  grid->setCurrentCell(row - 1, col);
  grid->setFocus();
}

void TForm1::entry_cells_edited() {
  switch (situation_) {
    case TSituation::started:
    case TSituation::settings_confirmed:
    case TSituation::entry_edited:
      return;  // no problem entered since the grids were last emptied, or since the last edit
    case TSituation::problem_entered:
    case TSituation::solution_found:
    case TSituation::what_if_accepted:
    case TSituation::unbounded:
    case TSituation::infeasible:
      break;
  }
  show_situation(TSituation::entry_edited);
  // A what-if constraint still being typed would join a problem that is no longer on screen.
  if (close_what_if) close_what_if();
  problem_changed();
  graph_problem_changed(this);
}

void TForm1::Button1Click() { solve(); }

void TForm1::Button_chto_esliClick() { open_what_if(); }

void TForm1::OptionClick() { open_settings(); }

void TForm1::open_steps() { steps_window_->open(); }

void TForm1::open_practice() { practice_window_->open(); }

void TForm1::problem_changed() {
  steps_window_->problem_changed();
  practice_window_->problem_changed();
}

void TForm1::solution_found(double z) {
  show_situation(TSituation::solution_found);
  // z as the notification carries it is a double; the caption shows the exact whole number,
  // which a double cannot hold beyond 2^53.
  (void)z;
  const QString whole = text_of(whole_number_text(exact_results.z));
  z_min->set_caption(QStringLiteral("z_min = ") + whole);
  const QString hint = text_of(exact_value_hint(exact_results.z));
  z_min->setToolTip(z_min->elided() ? whole + "\n" + hint : hint);
}

// The what-if button comes with the outcome that follows this notice: the situation of the
// solution found, or of the unbounded outcome, shows it.
void TForm1::show_what_if() {}

void TForm1::outcome_reached(TOutcome outcome) {
  graph_solve_ended(this);
  steps_window_->take_last_solve();
  practice_window_->solve_ended();
  // The results are hidden after these two outcomes, so their boxes lead to the steps.
  const auto report_with_steps = [this](const char* text) {
    tk::show_message(QString::fromUtf8(text), QString::fromUtf8(kStepsCommand),
                     [this] { open_steps(); });
  };
  switch (outcome) {
    case TOutcome::infeasible:
      show_situation(TSituation::infeasible);
      report_with_steps(kInfeasibleMessage);
      break;
    case TOutcome::unbounded:
      show_situation(TSituation::unbounded);
      report_with_steps(kUnboundedMessage);
      break;
    case TOutcome::optimum:
    case TOutcome::pending:
      break;
  }
}

void TForm1::refresh() {
  // The window is not repainted between the passes of a solve, so the grid is filled once, by
  // the refresh that follows the solve's last pass: the user sees the same, without the cost.
  if (!problem.solve_done) return;
  if (problem.outcome == TOutcome::infeasible || problem.outcome == TOutcome::unbounded) return;
  set_results_visible(true);

  // The row reserved for a what-if constraint is not part of the solved tableau.
  const int rows = problem.tab_rows - (problem.solution_found ? 1 : 0);
  const int vars = problem.tab_vars;
  const int cols = rows + vars + 1;
  StringGrid3->set_col_count(cols);
  results_vars_ = problem.tab_vars;
  results_rows_ = problem.tab_rows;
  QAbstractItemModel* cells = StringGrid3->model();
  {
    // The view hears of all cells at once: one relayout of the header, not one per column.
    const QSignalBlocker quiet(cells);
    StringGrid3->set_cell_hint(0, 1, QString());
    auto shown = std::make_shared<std::vector<int>>(cols, 0);
    for (int i = 1; i <= rows; ++i) (*shown)[i] = problem.basis_vars[i];
    for (int j = 1; j <= vars; ++j) (*shown)[rows + j] = problem.free_vars[j];
    // Each column: the number of its variable over its value as a whole number, its tooltip the
    // exact fraction and decimal. All are made when shown or read, from the certified values,
    // which stay the last solve's until the next one fills the grid again.
    const auto var_of = [shown](int col) {
      return col >= 1 && col < static_cast<int>(shown->size()) ? (*shown)[col] : 0;
    };
    StringGrid3->set_row_texts(
        0, [var_of](int col) { return var_of(col) == 0 ? QString() : tk::int_text(var_of(col)); });
    StringGrid3->set_row_texts(1, [var_of](int col) {
      return var_of(col) == 0 ? QString() : text_of(certified_whole_number(var_of(col)).get_str());
    });
    StringGrid3->set_row_hints(1, [var_of](int col) {
      if (var_of(col) == 0) return QString();
      return text_of(exact_value_hint(exact_value(var_of(col)))) + "\n" +
             QString::fromUtf8(kStepsHint);
    });
  }
  emit cells->headerDataChanged(Qt::Horizontal, 0, cols - 1);
  emit cells->dataChanged(cells->index(0, 0), cells->index(0, cols - 1));
}
