// The data-entry button: the order of the checks and their messages, which texts pass as
// numbers and signs, what the accepted problem becomes in the engine's state, and that a
// refused entry changes nothing.
#include <cstring>
#include <memory>

#include "tests/windows/main_window_fixture.h"

namespace {

// A valid 3 by 3 problem: every check passes.
const std::vector<QStringList> kRows = {
    {"1", "2", "3", "<=", "10"}, {"4", "5", "6", "<=", "20"}, {"7", "8", "9", "<=", "30"}};
const QStringList kObjective = {"1", "1", "1"};

// Variables and constraints count from 1 in the messages, while grid columns count from 0: the
// cell in column 2, row 2 is reported as variable 3 of constraint 2.
QString coefficient_message(int var, int row) {
  return QString("Проверьте ячейку для %1 переменной %2 ограничения").arg(var).arg(row);
}
QString objective_message(int var) {
  return QString("Проверьте ячейку функции для %1 переменной").arg(var);
}
QString rhs_message(int row) {
  return QString("Проверьте ячейку для b переменной %1 ограничения").arg(row);
}
QString sign_message(int row) {
  return QString("Проверьте ячейку в столбце \"Знак\" %1 ограничения").arg(row);
}

// The parts of the state that an entry writes.
bool same_entry_state(const TProblemState& a, const TProblemState& b) {
  // memcmp covers the whole arrays, including entries outside the current problem, and compares
  // bits, so a 0.0 that became -0.0 counts as a change.
  return std::memcmp(a.a_matrix, b.a_matrix, sizeof a.a_matrix) == 0 &&
         std::memcmp(a.b_vector, b.b_vector, sizeof a.b_vector) == 0 &&
         std::memcmp(a.c_vector, b.c_vector, sizeof a.c_vector) == 0 &&
         std::memcmp(a.tableau, b.tableau, sizeof a.tableau) == 0 &&
         std::memcmp(a.equality_row, b.equality_row, sizeof a.equality_row) == 0 &&
         std::memcmp(a.greater_equal_row, b.greater_equal_row, sizeof a.greater_equal_row) == 0 &&
         std::memcmp(a.free_vars, b.free_vars, sizeof a.free_vars) == 0 &&
         std::memcmp(a.basis_vars, b.basis_vars, sizeof a.basis_vars) == 0 &&
         a.solution_found == b.solution_found && a.solve_done == b.solve_done &&
         a.outcome == b.outcome && a.entry_rows == b.entry_rows && a.tab_rows == b.tab_rows;
}

// Holds the two possible results of pressing the data-entry button. Both helpers compare the
// complete message list, so it must be empty before the press.
class ProblemEntry : public MainWindowTest {
 protected:
  // Presses the data-entry button and expects exactly this one message, after which the
  // state, the grids and the buttons are as they were.
  void expect_refused_with(const QString& message) {
    // The state and grid texts are taken after the test has made its edits and before the click,
    // so only changes made by the click show up.
    const auto before = std::make_unique<TProblemState>(problem);
    const QStringList constraints = grid_texts(*Form1->StringGrid1);
    const QStringList objective = grid_texts(*Form1->StringGrid2);
    Form1->Button2->click();
    EXPECT_EQ(message_texts(), QStringList{message});
    EXPECT_TRUE(same_entry_state(*before, problem));
    EXPECT_EQ(grid_texts(*Form1->StringGrid1), constraints);
    EXPECT_EQ(grid_texts(*Form1->StringGrid2), objective);
    EXPECT_FALSE(Form1->Button2->isHidden());
    EXPECT_TRUE(Form1->Button1->isHidden());
  }

  void expect_accepted() {
    Form1->Button2->click();
    EXPECT_EQ(message_texts(), QStringList{});
    // Acceptance swaps the buttons: data entry disappears and solving becomes available.
    EXPECT_TRUE(Form1->Button2->isHidden());
    EXPECT_FALSE(Form1->Button1->isHidden());
  }
};

// One cell to overwrite in the valid problem. Columns count from 0 and row 1 is the first below
// the header; in the constraint grid columns 0 to 2 are coefficients, 3 is the sign and 4 is b.
struct CellEdit {
  int grid;  // 1 constraints, 2 objective
  int col;
  int row;
  const char* text;
};

struct RefusedCase {
  const char* name;
  std::vector<CellEdit> edits;
  QString message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class EntryChecks : public ProblemEntry, public ::testing::WithParamInterface<RefusedCase> {};

// The edits go over a problem that passes every check, so with two bad cells the single message
// shows which one is checked first.
TEST_P(EntryChecks, ReportTheFirstBadCellAndChangeNothing) {
  type_problem(kRows, kObjective);
  for (const CellEdit& edit : GetParam().edits) {
    tk::TStringGrid* grid = edit.grid == 1 ? Form1->StringGrid1 : Form1->StringGrid2;
    grid->set_cell(edit.col, edit.row, QString::fromUtf8(edit.text));
  }
  expect_refused_with(GetParam().message);
}

// The cases fix this order: in row 1 the coefficient of x1, the objective cell of x1, the
// coefficient of x2 and so on, then b, then the next row. Signs come after all the numbers, so a
// bad sign in row 1 gives way to an empty b in row 3.
INSTANTIATE_TEST_SUITE_P(
    Order, EntryChecks,
    ::testing::Values(
        RefusedCase{"EmptyCoefficientInRow2UnderX3", {{1, 2, 2, ""}}, coefficient_message(3, 2)},
        RefusedCase{"ObjectiveWhileRow1IsCheckedBeforeItsB",
                    {{2, 1, 1, ""}, {1, 4, 1, "b"}},
                    objective_message(2)},
        RefusedCase{"CoefficientBeforeTheObjectiveCellOfTheSameVariable",
                    {{1, 1, 1, ""}, {2, 1, 1, ""}},
                    coefficient_message(2, 1)},
        RefusedCase{"ObjectiveBeforeTheNextVariablesCoefficient",
                    {{2, 0, 1, "x"}, {1, 1, 1, "x"}},
                    objective_message(1)},
        RefusedCase{"ObjectiveCellOfTheLastVariable", {{2, 2, 1, "1.5"}}, objective_message(3)},
        RefusedCase{"RightHandSideOfRow2", {{1, 4, 2, "abc"}}, rhs_message(2)},
        RefusedCase{
            "RightHandSideBeforeTheNextRow", {{1, 4, 1, ""}, {1, 0, 2, ""}}, rhs_message(1)},
        RefusedCase{"SignOfRow3", {{1, 3, 3, "<>"}}, sign_message(3)},
        RefusedCase{"EveryNumberBeforeAnySign", {{1, 3, 1, "?"}, {1, 4, 3, ""}}, rhs_message(3)},
        RefusedCase{"FirstBadSignFirst", {{1, 3, 2, ""}, {1, 3, 3, "=="}}, sign_message(2)}),
    [](const auto& info) { return std::string(info.param.name); });

class RefusedNumbers : public ProblemEntry, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedNumbers, AreReportedAsTheirCell) {
  type_problem(kRows, kObjective);
  Form1->StringGrid1->set_cell(0, 1, QString::fromUtf8(GetParam()));
  expect_refused_with(coefficient_message(1, 1));
}

// Whole decimal numbers only: fractions, exponents, hexadecimal forms and non-Latin digits are
// refused. A trailing blank is refused although leading blanks pass, and 2147483648 is one more
// than a signed 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedNumbers,
                         ::testing::Values("2.5", "1,5", "abc", "7 ", "$1F", "0x1F", "x1F", "", " ",
                                           "1e3", "2147483648", "- 7", "٧"));

class AcceptedNumbers : public ProblemEntry,
                        public ::testing::WithParamInterface<std::pair<const char*, double>> {};

// The same text goes into a coefficient, a b and an objective cell, because each ends up in its
// own array. Row 1 keeps its "<=" sign, so b is not negated. Grid column 0 becomes index 1 in the
// state.
TEST_P(AcceptedNumbers, AreLoadedAsTyped) {
  type_problem(kRows, kObjective);
  const QString text = QString::fromUtf8(GetParam().first);
  Form1->StringGrid1->set_cell(0, 1, text);  // x1 of row 1
  Form1->StringGrid1->set_cell(4, 1, text);  // b of row 1
  Form1->StringGrid2->set_cell(0, 1, text);  // x1 of the objective
  expect_accepted();
  EXPECT_EQ(problem.a_matrix[1][1], GetParam().second);
  EXPECT_EQ(problem.b_vector[1], GetParam().second);
  EXPECT_EQ(problem.c_vector[1], GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptedNumbers,
                         ::testing::Values(std::pair{"-7", -7.0}, std::pair{"+7", 7.0},
                                           std::pair{"  7", 7.0}, std::pair{"-1111", -1111.0},
                                           std::pair{"0", 0.0}));

// What a sign does to its row. A "greater or equal" row is multiplied by -1 to become a "less or
// equal" row: 2 x1 + 3 x2 >= 6 is stored as -2 x1 - 3 x2 <= -6. An equality keeps its numbers and
// is only flagged.
enum class Stored { as_typed, negated, equality, refused };

struct SignCase {
  const char* sign;
  Stored stored;
};

void PrintTo(const SignCase& c, std::ostream* os) { *os << '"' << c.sign << '"'; }

class Signs : public ProblemEntry, public ::testing::WithParamInterface<SignCase> {};

// Row 1 is 2 x1 + 3 x2 + 0 x3 <sign> 6.
TEST_P(Signs, MakeTheRowTheyName) {
  std::vector<QStringList> rows = kRows;
  rows[0] = {"2", "3", "0", QString::fromUtf8(GetParam().sign), "6"};
  type_problem(rows, kObjective);
  if (GetParam().stored == Stored::refused) {
    expect_refused_with(sign_message(1));
    return;
  }
  expect_accepted();
  const double sign = GetParam().stored == Stored::negated ? -1 : 1;
  EXPECT_EQ(problem.a_matrix[1][1], 2 * sign);
  EXPECT_EQ(problem.a_matrix[1][2], 3 * sign);
  EXPECT_EQ(problem.a_matrix[1][3], 0.0);
  // Negating 0.0 gives -0.0, which EXPECT_EQ treats as equal to 0.0, so the sign bit is checked
  // separately.
  EXPECT_FALSE(std::signbit(problem.a_matrix[1][3]));
  EXPECT_EQ(problem.b_vector[1], 6 * sign);
  // The flag is the only difference checked here between an equality and a row stored as typed,
  // since their numbers are the same.
  EXPECT_EQ(problem.equality_row[1], GetParam().stored == Stored::equality);
  EXPECT_EQ(problem.greater_equal_row[1], GetParam().stored == Stored::negated);
  // The other rows stay <= rows as typed.
  EXPECT_EQ(problem.a_matrix[2][1], 4);
  EXPECT_FALSE(problem.equality_row[2]);
  EXPECT_FALSE(problem.greater_equal_row[2]);
}

// The text must match one of the seven accepted spellings exactly. Unlike numbers, signs may not
// have a leading blank, and the single characters for "less or equal" and "greater or equal" are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Signs,
    ::testing::Values(SignCase{"<=", Stored::as_typed}, SignCase{"<", Stored::as_typed},
                      SignCase{"=<", Stored::as_typed}, SignCase{">=", Stored::negated},
                      SignCase{">", Stored::negated}, SignCase{"=>", Stored::negated},
                      SignCase{"=", Stored::equality}, SignCase{"<>", Stored::refused},
                      SignCase{"<<", Stored::refused}, SignCase{"==", Stored::refused},
                      SignCase{">>", Stored::refused}, SignCase{"=>=", Stored::refused},
                      SignCase{"", Stored::refused}, SignCase{" <=", Stored::refused},
                      SignCase{"<= ", Stored::refused}, SignCase{"< =", Stored::refused},
                      SignCase{"≤", Stored::refused}, SignCase{"≥", Stored::refused},
                      SignCase{"le", Stored::refused}));

TEST_F(ProblemEntry, LoadsTheProblemBuildsTheTableauAndReadiesTheSolve) {
  // As after an earlier solve.
  problem.solution_found = problem.solve_done = true;
  problem.outcome = TOutcome::optimum;
  // Row 4 lies outside the 3 rows entered, so this shows that flags left by a larger problem are
  // cleared too.
  problem.equality_row[4] = true;
  std::vector<QStringList> rows = kRows;
  rows[1][3] = ">=";
  type_problem(rows, kObjective);
  expect_accepted();
  EXPECT_FALSE(problem.solution_found);
  EXPECT_FALSE(problem.solve_done);
  EXPECT_EQ(problem.outcome, TOutcome::pending);
  EXPECT_FALSE(problem.equality_row[4]);
  // Constraint rows with their slacks and b, then the objective row.
  const double expected[4][7] = {{1, 2, 3, 1, 0, 0, 10},
                                 {-4, -5, -6, 0, 1, 0, -20},
                                 {7, 8, 9, 0, 0, 1, 30},
                                 {1, 1, 1, 0, 0, 0, 0}};
  // Indices in the tableau start at 1. With 3 rows and 3 variables, the slack of row i is in
  // column 3 + i and b is in column 7. Row 2 was typed with ">=", so its coefficients and b are
  // negated, but its slack stays +1 in column 5.
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 7; ++j) {
      EXPECT_EQ(problem.tableau[i][j], expected[i - 1][j - 1]) << "row " << i << " col " << j;
    }
  }
}

TEST_F(ProblemEntry, RefusesAProblemBeyondTheCapacityBeforeAnythingChanges) {
  // The two counts add up to exactly MaxRowsPlusVars, even when it is odd: a limit of 7 would give
  // 3 rows and 4 variables. One row more is then the smallest excess.
  const int largest_rows = MaxRowsPlusVars / 2;
  const int vars = MaxRowsPlusVars - largest_rows;
  for (int rows : {largest_rows + 1, largest_rows}) {
    SCOPED_TRACE(rows);
    // The refused round leaves its message in the list, which would fail the accepted round's
    // check for no messages.
    messages.clear();
    force_counts(rows, vars);
    for (int i = 1; i <= rows; ++i) {
      // Every cell gets a valid text, so the size is the only possible reason for a refusal.
      for (int j = 0; j < vars; ++j) Form1->StringGrid1->set_cell(j, i, "1");
      Form1->StringGrid1->set_cell(vars, i, "<=");
      Form1->StringGrid1->set_cell(vars + 1, i, "1");
    }
    for (int j = 0; j < vars; ++j) Form1->StringGrid2->set_cell(j, 1, "1");
    if (rows + vars > MaxRowsPlusVars) {
      expect_refused_with(QString("Задача слишком велика: ограничений и переменных вместе "
                                  "должно быть не больше %1, а задано %2")
                              .arg(MaxRowsPlusVars)
                              .arg(rows + vars));
    } else {
      expect_accepted();
    }
  }
}

}  // namespace
