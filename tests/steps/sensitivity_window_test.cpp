// "Анализ чувствительности" in the steps window, on the real windows offscreen: the tables of
// the ranges after an optimum (checked against the exact ranges of the certified basis), none
// before the first solve or after an infeasible or unbounded one, the note on a degenerate
// optimum, and the what-if check typed as in the what-if window.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "engine/exact_results.h"
#include "exact/exact_texts.h"
#include "steps/sensitivity.h"
#include "steps/sensitivity_panel.h"
#include "steps/steps_window.h"
#include "tests/support/lp_problem.h"
#include "tests/windows/main_window_fixture.h"

namespace {

class SensitivityWindow : public MainWindowTest {
 protected:
  TStepsWindow* window() const { return Form1->steps_window(); }
  TSensitivityPanel* panel() const { return window()->sensitivity_panel(); }

  void solve_example() {
    enter_and_solve(2, 2, {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  }

  void open_steps() {
    QAction* item = results_menu_item("Ход решения…");
    ASSERT_NE(item, nullptr);
    item->trigger();
    Form1->results_menu()->hide();
    ASSERT_TRUE(window()->isVisible());
  }

  // Picks the number, types the value into the field and presses Enter there.
  QString check(const QString& number, const QString& value) {
    panel()->which()->setCurrentText(number);
    panel()->value_edit()->setText(value);
    QTest::keyClick(panel()->value_edit(), Qt::Key_Return);
    return panel()->answer_text();
  }
};

TEST_F(SensitivityWindow, TheExampleShowsItsRangesAsExactFractionsAndDecimals) {
  solve_example();
  open_steps();
  ASSERT_TRUE(panel()->isVisibleTo(window()));
  EXPECT_EQ(
      table_texts(panel()->rhs_table()),
      typeset({"Строка|b|Двойственная оценка|b от|b до|z при b от|z при b до|Уходит при b от|"
               "Уходит при b до",
               "1 (≤)|8|-7/5 = -1,4|3|18|-6|-27|x2|x1", "2 (≤)|9|-1/5 = -0,2|4|24|-12|-16|x1|x2"}));
  EXPECT_EQ(table_texts(panel()->cost_table()),
            typeset({"Переменная|c|Приведённая стоимость|c от|c до|z при c от|z при c до|Входит "
                     "при c от|Входит при c до",
                     "x1|-2|в базисе|-9|-3/2 = -1,5|-27|-12|x3|x4",
                     "x2|-3|в базисе|-4|-2/3 ≈ -0,6666666667|-16|-6|x4|x3"}));
  EXPECT_FALSE(panel()->notes_text().contains("вырожден"));
  // Below the summary, inside the scrolled content.
  EXPECT_GT(panel()->y(), window()->block_top(window()->block_count() - 1));
  QStringList numbers;
  for (int k = 0; k < panel()->which()->count(); ++k) numbers << panel()->which()->itemText(k);
  EXPECT_EQ(numbers, QStringList({"b1", "b2", "c1", "c2"}));
}

TEST_F(SensitivityWindow, TheCopyHasTheTablesAfterTheSummary) {
  solve_example();
  open_steps();
  window()->copy_button()->click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.endsWith(
      "Анализ чувствительности\n"
      "Правые части b: диапазоны, в которых итоговый базис остаётся оптимальным\n"
      "Строка\tb\tДвойственная оценка\tb от\tb до\tz при b от\tz при b до\tУходит при b от\t"
      "Уходит при b до\n"
      "1 (≤)\t8\t-7/5 = -1,4\t3\t18\t-6\t-27\tx2\tx1\n"
      "2 (≤)\t9\t-1/5 = -0,2\t4\t24\t-12\t-16\tx1\tx2\n"
      "Коэффициенты целевой функции c: диапазоны, в которых итоговый базис остаётся "
      "оптимальным\n"
      "Переменная\tc\tПриведённая стоимость\tc от\tc до\tz при c от\tz при c до\tВходит при c "
      "от\tВходит при c до\n"
      "x1\t-2\tв базисе\t-9\t-3/2 = -1,5\t-27\t-12\tx3\tx4\n"
      "x2\t-3\tв базисе\t-4\t-2/3 ≈ -0,6666666667\t-16\t-6\tx4\tx3\n" +
      panel()->notes_text() + "\n"))
      << text.toStdString();
}

TEST_F(SensitivityWindow, TheRangesAreWorkedOutWhenTheWindowShowsThemNeverOnASolveClick) {
  solve_example();
  EXPECT_FALSE(panel()->has_ranges());
  open_steps();
  ASSERT_TRUE(panel()->has_ranges());
  EXPECT_EQ(panel()->rhs_table()->item(0, 1)->text(), "8");
  // Closed, the window leaves the next solve alone: its ranges wait until it is shown.
  window()->hide();
  enter_and_solve(2, 2, {{"1", "2", "<=", "10"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  EXPECT_EQ(panel()->rhs_table()->item(0, 1)->text(), "8");
  open_steps();
  EXPECT_EQ(panel()->rhs_table()->item(0, 1)->text(), "10");
}

TEST_F(SensitivityWindow, NothingBeforeAnOptimum) {
  EXPECT_FALSE(panel()->isVisibleTo(window()));
  // Infeasible, then unbounded: the message leads to the steps, which show no ranges.
  for (const std::vector<QStringList>& rows :
       {std::vector<QStringList>{{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}},
        std::vector<QStringList>{{"1", "-1", "<=", "1"}, {"0", "0", "<=", "0"}}}) {
    messages.clear();
    enter_and_solve(2, 2, rows, {"-1", "0"});
    ASSERT_EQ(messages.size(), 1u);
    messages[0].action();
    ASSERT_TRUE(window()->isVisible());
    EXPECT_FALSE(panel()->isVisibleTo(window()));
    EXPECT_FALSE(window()->plain_text().contains("Анализ чувствительности"));
  }
}

TEST_F(SensitivityWindow, ADegenerateOptimumSaysAnotherBasisMayGiveOtherRanges) {
  // min x1 + x2 with x1 + x2 >= 2: x1 has reduced cost 0.
  enter_and_solve(1, 2, {{"1", "1", ">=", "2"}}, {"1", "1"});
  open_steps();
  ASSERT_TRUE(panel()->isVisibleTo(window()));
  EXPECT_TRUE(
      panel()->notes_text().contains("другой оптимальный базис может дать другие диапазоны"));
  EXPECT_EQ(table_texts(panel()->rhs_table()).value(1), "1 (≥)|2|1|0|+∞|0|—|x2|не ограничено");
}

TEST_F(SensitivityWindow, TheWhatIfCheckAnswersInsideTheRangeAndNamesTheEndOutsideIt) {
  solve_example();
  open_steps();
  EXPECT_EQ(check("b1", "10"),
            typeset("b1 = 10: в диапазоне от 3 до 18, базис тот же. z = -79/5 = -15,8; x1 = 8/5 "
                    "= 1,6, x2 = 21/5 = 4,2, x3 = 0, x4 = 0."));
  // Typed as in the what-if window: a decimal comma, exactly the decimal typed.
  EXPECT_EQ(check("b1", "18,5"),
            typeset("b1 = 37/2: вне диапазона от 3 до 18. При b1 > 18 из базиса уходит x1: базис "
                    "меняется, новые z и значения даст только решение заново."));
  EXPECT_EQ(check("c2", "-1"),
            typeset("c2 = -1: в диапазоне от -4 до -2/3, базис и значения те же. z = -7; x1 = 2, "
                    "x2 = 3, x3 = 0, x4 = 0."));
  // The button does the same as Enter; a row clicked in a table picks its number.
  QTest::mouseClick(
      panel()->cost_table()->viewport(), Qt::LeftButton, {},
      panel()->cost_table()->visualItemRect(panel()->cost_table()->item(0, 1)).center());
  EXPECT_EQ(panel()->which()->currentText(), "c1");
  panel()->value_edit()->setText("-10");
  panel()->check_button()->click();
  EXPECT_TRUE(panel()->answer_text().startsWith(
      typeset("c1 = -10: вне диапазона от -9 до -3/2. При c1 < -9 в базис входит x3")));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SensitivityWindow, AValueThatIsNotANumberEndsTheCheckWithTheConversionError) {
  solve_example();
  open_steps();
  check("b2", "10");
  const QString answer = panel()->answer_text();
  check("b2", "1/2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, tk::TMessageKind::error);
  EXPECT_EQ(messages[0].text, "'1/2' is not a valid floating point value");
  EXPECT_EQ(panel()->answer_text(), answer);
}

// What the window shows is what the exact ranges of the certified basis say, on problems of
// the largest size too, where only the first and last tableaux are shown.
TEST_F(SensitivityWindow, TheTablesAreThoseOfTheCertifiedBasis) {
  for (const RandomRecipe& recipe :
       {RandomRecipe{41, 5, 4, RandomFamily::hidden_feasible_point, true, true},
        RandomRecipe{7, 13, 14, RandomFamily::hidden_feasible_point, true, true}}) {
    SCOPED_TRACE(Describe(recipe));
    const LpProblem lp = RandomProblem(recipe);
    std::vector<QStringList> rows;
    for (int i = 0; i < lp.rows; ++i) {
      QStringList row;
      for (double a : lp.a[i]) row << QString::number(a);
      row << (lp.sense[i] == RowSense::less_equal      ? "<="
              : lp.sense[i] == RowSense::greater_equal ? ">="
                                                       : "=")
          << QString::number(lp.b[i]);
      rows.push_back(row);
    }
    QStringList objective;
    for (double c : lp.c) objective << QString::number(c);
    enter_and_solve(lp.rows, lp.vars, rows, objective);
    ASSERT_EQ(problem.outcome, TOutcome::optimum);
    open_steps();
    // The certified basis, its tableau worked out afresh from the problem as solved.
    TStepTableau lists = starting_tableau(certified_problem());
    lists.basis.assign(problem.basis_vars, problem.basis_vars + lp.rows + 1);
    std::copy(problem.free_vars, problem.free_vars + lp.vars + 1, lists.free_vars.begin());
    const std::optional<TStepTableau> t = tableau_of_basis(certified_problem(), lists);
    ASSERT_TRUE(t);
    std::vector<bool> greater_equal(lp.rows + 1, false);
    for (int i = 1; i <= lp.rows; ++i) greater_equal[i] = problem.greater_equal_row[i];
    const std::optional<TSensitivity> s = sensitivity(certified_problem(), *t, greater_equal);
    ASSERT_TRUE(s);
    const auto end_text = [](const TRangeEnd& end, const char* none) {
      return end.finite ? typeset(QString::fromStdString(exact_value_hint(end.value)))
                        : QString::fromUtf8(none);
    };
    const QTableWidget* rhs = panel()->rhs_table();
    ASSERT_EQ(rhs->rowCount(), lp.rows);
    for (int i = 0; i < lp.rows; ++i) {
      EXPECT_EQ(rhs->item(i, 3)->text(), end_text(s->rows[i].low, "−∞")) << "b" << i + 1;
      EXPECT_EQ(rhs->item(i, 4)->text(), end_text(s->rows[i].high, "+∞")) << "b" << i + 1;
    }
    const QTableWidget* costs = panel()->cost_table();
    ASSERT_EQ(costs->rowCount(), lp.vars);
    for (int j = 0; j < lp.vars; ++j) {
      EXPECT_EQ(costs->item(j, 3)->text(), end_text(s->costs[j].low, "−∞")) << "c" << j + 1;
      EXPECT_EQ(costs->item(j, 4)->text(), end_text(s->costs[j].high, "+∞")) << "c" << j + 1;
    }
  }
}

}  // namespace
