// Problems typed into the main window and solved with its two buttons: the minimum, the
// results grid with its tooltips, the messages of problems without a minimum, and that
// pressing "Решить" again changes nothing.
#include <gmpxx.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exact/exact_texts.h"
#include "tests/windows/main_window_fixture.h"

namespace {

const QString kInfeasible = "Система ограничений несовместна: допустимых решений нет";
const QString kUnbounded = "Целевая функция не ограничена снизу: минимума нет";

struct Variable {
  QString number;  // the header
  QString value;   // the cell
  QString hint;    // the tooltip
};

struct SolvedCase {
  const char* name;
  int rows;
  int vars;
  std::vector<QStringList> constraints;
  QStringList objective;
  QString z_caption;
  int columns;
  // Columns 1.. of the results grid in order; empty when the order is the engine's choice.
  std::vector<Variable> in_order;
  // Variables to find by their number wherever the engine puts them.
  std::vector<Variable> anywhere;
};

class Solving : public MainWindowTest {
 protected:
  // A second press of "Решить" leaves the window and the state as they are.
  void expect_second_solve_changes_nothing() {
    const QStringList shown = window_snapshot();
    const auto before = std::make_unique<TProblemState>(problem);
    const size_t message_count = messages.size();
    Form1->Button1->click();
    EXPECT_EQ(window_snapshot(), shown);
    EXPECT_EQ(messages.size(), message_count);
    EXPECT_EQ(std::memcmp(before->tableau, problem.tableau, sizeof problem.tableau), 0);
    EXPECT_EQ(before->tab_rows, problem.tab_rows);
  }

  // The results-grid column whose header is `number`, or -1.
  int column_of(const QString& number) const {
    for (int col = 1; col < Form1->StringGrid3->col_count(); ++col) {
      if (Form1->StringGrid3->cell(col, 0) == number) return col;
    }
    return -1;
  }

  void expect_variable_in_column(const Variable& v, int col) {
    SCOPED_TRACE("variable " + v.number.toStdString());
    ASSERT_GE(col, 1);
    EXPECT_EQ(Form1->StringGrid3->cell(col, 0), v.number);
    EXPECT_EQ(Form1->StringGrid3->cell(col, 1), v.value);
    EXPECT_EQ(Form1->StringGrid3->cell_hint(col, 1), results_hint(v.hint));
  }
};

void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.name; }

class SolvedProblems : public Solving, public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(SolvedProblems, ShowTheMinimumAndEveryVariable) {
  const SolvedCase& c = GetParam();
  enter_and_solve(c.rows, c.vars, c.constraints, c.objective);
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(
      window_snapshot().mid(0, 7),
      (QStringList{"Reshenie visible", "z_min visible", "StringGrid3 visible", "Button1 visible",
                   "Button2 hidden", "Button_chto_esli visible", "Решение найдено: "}));
  EXPECT_EQ(Form1->z_min->caption(), c.z_caption);
  // The whole caption is readable, however wide the font draws it.
  EXPECT_GE(Form1->z_min->width(), Form1->z_min->fontMetrics().horizontalAdvance(c.z_caption));
  ASSERT_EQ(Form1->StringGrid3->col_count(), c.columns);
  EXPECT_EQ(Form1->StringGrid3->cell(0, 0), "");
  EXPECT_EQ(Form1->StringGrid3->cell(0, 1), "");
  for (size_t k = 0; k < c.in_order.size(); ++k) {
    expect_variable_in_column(c.in_order[k], static_cast<int>(k) + 1);
  }
  for (const Variable& v : c.anywhere) expect_variable_in_column(v, column_of(v.number));
  expect_second_solve_changes_nothing();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SolvedProblems,
    ::testing::Values(
        // minimise -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at x1 = 2, x2 = 3.
        SolvedCase{"TwoVariableExample",
                   2,
                   2,
                   {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}},
                   {"-2", "-3"},
                   "z_min = -13",
                   5,
                   {{"2", "3", "3"}, {"1", "2", "2"}, {"4", "0", "0"}, {"3", "0", "0"}},
                   {}},
        // minimise x1 + x2, x1 + x2 >= 2: z = 2.
        SolvedCase{"GreaterOrEqualRow",
                   1,
                   2,
                   {{"1", "1", ">=", "2"}},
                   {"1", "1"},
                   "z_min = 2",
                   4,
                   {},
                   {{"3", "0", "0"}}},
        // minimise -x1 - 2 x2, x1 <= 4, x2 <= 3, x1 + x2 <= 5: z = -8 at x1 = 2, x2 = 3, with
        // three basic variables before the two non-basic ones.
        SolvedCase{"ThreeRowsTwoVariables",
                   3,
                   2,
                   {{"1", "0", "<=", "4"}, {"0", "1", "<=", "3"}, {"1", "1", "<=", "5"}},
                   {"-1", "-2"},
                   "z_min = -8",
                   6,
                   {},
                   {{"1", "2", "2"}, {"2", "3", "3"}, {"3", "2", "2"}}},
        // minimise -x1 - x2, 3 x1 <= 1, 2 x2 <= 5: x1 = 1/3, x2 = 2.5, z = -17/6.
        SolvedCase{"FractionalOptimum",
                   2,
                   2,
                   {{"3", "0", "<=", "1"}, {"0", "2", "<=", "5"}},
                   {"-1", "-1"},
                   "z_min = -3",
                   5,
                   {},
                   {{"1", "0", "1/3 ≈ 0,3333333333"}, {"2", "2", "5/2 = 2,5"}, {"3", "0", "0"}}},
        // minimise x1 + x2 with x1 + x2 <= 4: the origin is already optimal.
        SolvedCase{"OptimalAtTheStart",
                   1,
                   2,
                   {{"1", "1", "<=", "4"}},
                   {"1", "1"},
                   "z_min = 0",
                   4,
                   {{"3", "4", "4"}, {"1", "0", "0"}, {"2", "0", "0"}},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solving, FractionalMinimumKeepsItsExactValueInTheTooltip) {
  enter_and_solve(2, 2, {{"3", "0", "<=", "1"}, {"0", "2", "<=", "5"}}, {"-1", "-1"});
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -3");
  EXPECT_EQ(Form1->z_min->toolTip(), "-17/6 ≈ -2,833333333");
}

struct FailedCase {
  const char* name;
  int rows;
  int vars;
  std::vector<QStringList> constraints;
  QStringList objective;
  QString message;
  bool what_if_shown;
};

void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.name; }

class ProblemsWithoutMinimum : public Solving, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(ProblemsWithoutMinimum, SayWhyAndHideTheResults) {
  const FailedCase& c = GetParam();
  enter_and_solve(c.rows, c.vars, c.constraints, c.objective);
  EXPECT_EQ(message_texts(), QStringList{c.message});
  EXPECT_EQ(
      window_snapshot().mid(0, 6),
      (QStringList{"Reshenie hidden", "z_min hidden", "StringGrid3 hidden", "Button1 visible",
                   "Button2 hidden",
                   c.what_if_shown ? "Button_chto_esli visible" : "Button_chto_esli hidden"}));
  expect_second_solve_changes_nothing();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ProblemsWithoutMinimum,
    ::testing::Values(
        FailedCase{"Infeasible",
                   2,
                   2,
                   {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}},
                   {"1", "1"},
                   kInfeasible,
                   false},
        FailedCase{"InfeasibleEqualities",
                   2,
                   2,
                   {{"1", "1", "=", "1"}, {"1", "1", "=", "2"}},
                   {"1", "1"},
                   kInfeasible,
                   false},
        // minimise -x1 with x1 - x2 <= 1: x1 = 1 + x2 grows without limit.
        FailedCase{"Unbounded", 1, 2, {{"1", "-1", "<=", "1"}}, {"-1", "0"}, kUnbounded, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The results grid against exact values worked out by hand: every variable 1..n+m once, each
// with its value as a whole number and its exact value in the tooltip.
void expect_grid_shows(const std::vector<mpq_class>& values) {
  const tk::TStringGrid& grid = *Form1->StringGrid3;
  ASSERT_EQ(grid.col_count(), static_cast<int>(values.size()) + 1);
  std::vector<bool> seen(values.size() + 1, false);
  for (int col = 1; col < grid.col_count(); ++col) {
    const int var = grid.cell(col, 0).toInt();
    ASSERT_GE(var, 1);
    ASSERT_LE(var, static_cast<int>(values.size()));
    EXPECT_FALSE(seen[var]) << "x" << var << " twice";
    seen[var] = true;
    const mpq_class& value = values[var - 1];
    SCOPED_TRACE("x" + std::to_string(var) + " = " + value.get_str());
    EXPECT_EQ(grid.cell(col, 1).toStdString(), whole_number_text(value));
    EXPECT_EQ(grid.cell_hint(col, 1),
              results_hint(QString::fromStdString(exact_value_hint(value))));
  }
}

// A solve whose floating-point loop makes no pass (its equality step proposes "infeasible",
// and the exact finish finds the optimum) still fills the grid with its own values, not with
// those of the problem solved before.
TEST_F(Solving, AnOptimumFoundWithoutAPassShowsItsOwnValues) {
  enter_and_solve(3, 2, {{"1", "0", "<=", "5"}, {"0", "1", "<=", "5"}, {"1", "1", "<=", "7"}},
                  {"-1", "-1"});
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -7");
  enter_and_solve(
      3, 2,
      {{"-3", "-7015256", "=", "-18890855"}, {"52538828", "-3", ">=", "0"}, {"0", "2", "=", "0"}},
      {"2", "1"});
  ASSERT_EQ(message_texts(), QStringList{});
  // Row 3 gives x2 = 0, row 1 then x1 = 18890855/3; the slack of the ">=" row 2 is what its
  // left side exceeds 0 by; the equality rows' slacks are 0.
  const mpq_class x1(18890855, 3);
  const mpq_class x4 = 52538828 * x1;
  EXPECT_EQ(Form1->z_min->caption().toStdString(), "z_min = " + whole_number_text(2 * x1));
  EXPECT_EQ(Form1->z_min->caption(), "z_min = 12593903");
  expect_grid_shows({x1, 0, 0, x4, 0});
}

// The same after a what-if row: x2 = 1/2 of the first solve breaks the new row, and the grid
// shows the optimum where both rows are tight.
TEST_F(Solving, AWhatIfSolveWithoutAPassShowsItsOwnValues) {
  enter_and_solve(1, 2, {{"2", "2", ">=", "1"}}, {"1", "0"});
  ASSERT_EQ(Form1->z_min->caption(), "z_min = 0");
  accept_what_if({"1e-12", "1e9", "0,1"});
  Form1->Button1->click();
  ASSERT_EQ(message_texts(), QStringList{});
  // 2 x1 + 2 x2 = 1 and x1 / 10^12 + 10^9 x2 = 1/10, by Cramer's rule.
  const mpq_class a(1, mpz_class("1000000000000")), b(1000000000), tenth(1, 10);
  const mpq_class determinant = 2 * b - 2 * a;
  const mpq_class x1 = (b - 2 * tenth) / determinant;
  const mpq_class x2 = (2 * tenth - a) / determinant;
  ASSERT_GT(x1, 0);
  ASSERT_GT(x2, 0);
  EXPECT_EQ(Form1->z_min->caption().toStdString(), "z_min = " + whole_number_text(x1));
  expect_grid_shows({x1, x2, 0, 0});
}

TEST_F(Solving, ASecondProblemEnteredAfterASolveIsSolved) {
  enter_and_solve(2, 2, {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -13");
  enter_and_solve(1, 2, {{"1", "1", ">=", "2"}}, {"1", "1"});
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(Form1->z_min->caption(), "z_min = 2");
  EXPECT_EQ(Form1->StringGrid3->col_count(), 4);
}

// The tooltips of the values are made when asked for, from the certified values, which stay
// those of the last solve until the next: entering another problem leaves them as they were.
TEST_F(Solving, ValueTooltipsStayTheSolvesUntilTheNextSolve) {
  enter_and_solve(2, 2, {{"3", "0", "<=", "1"}, {"0", "2", "<=", "5"}}, {"-1", "-1"});
  const tk::TStringGrid& results = *Form1->StringGrid3;
  QStringList solved;
  for (int col = 0; col < results.col_count(); ++col) solved << results.cell_hint(col, 1);
  ASSERT_EQ(solved.size(), 5);
  EXPECT_EQ(solved[0], "");
  EXPECT_TRUE(solved.contains(results_hint("1/3 ≈ 0,3333333333")))
      << solved.join(" | ").toStdString();
  EXPECT_TRUE(solved.contains(results_hint("5/2 = 2,5"))) << solved.join(" | ").toStdString();
  type_problem({{"1", "1", "<=", "4"}, {"1", "0", "<=", "3"}}, {"-1", "-2"});
  Form1->Button2->click();
  for (int col = 0; col < results.col_count(); ++col) {
    EXPECT_EQ(results.cell_hint(col, 1), solved[col]) << "column " << col;
  }
  Form1->Button1->click();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -8");
  EXPECT_TRUE(results.cell_hint(1, 1) != solved[1] || results.cell_hint(2, 1) != solved[2]);
}

}  // namespace
