// The steps window "Ход решения" on the real windows: how it opens (the results' context
// menu by mouse and keyboard, the second button of the infeasible and unbounded messages),
// the tableaux of every pass with the pivot marked, the closing summary with the dual values,
// the copy for the clipboard, its notice when the problem changes, and the large problems it
// shows in part.
#include "steps/steps_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <cmath>

#include "engine/exact_results.h"
#include "tests/support/lp_problem.h"
#include "tests/windows/main_window_fixture.h"

namespace {

// Drives the real main window through Form1: the helpers type a problem into its grids and solve
// it, then read the steps window back block by block, as summary lines or as copied text. The
// usual order is solve, open_from_menu, compare, because the menu item stays disabled until a
// solve has ended. A block is normally one pass with its heading and tableau, but for a large
// problem the middle block is only a heading that stands for the passes left out. The
// parameterised suites further down derive from this fixture, so they share its helpers and the
// same windows.
class StepsWindow : public MainWindowTest {
 protected:
  TStepsWindow* window() const { return Form1->steps_window(); }

  // Types a problem of whole numbers into the grids and solves it.
  void solve_as_typed(const LpProblem& lp) {
    // The cast keeps every digit: QString::number on a double gives six significant digits by
    // default, so 244140625 would be typed as 2.44141e+08. It also cuts off a fraction, which is
    // why the problem must be of whole numbers.
    const auto whole = [](double v) { return QString::number(static_cast<long long>(v)); };
    std::vector<QStringList> rows;
    for (int i = 0; i < lp.rows; ++i) {
      QStringList row;
      for (double a : lp.a[i]) row << whole(a);
      // A grid row is the coefficients, then the sign, then b. Anything that is neither of the two
      // inequalities is typed as an equality.
      row << (lp.sense[i] == RowSense::less_equal      ? "<="
              : lp.sense[i] == RowSense::greater_equal ? ">="
                                                       : "=")
          << whole(lp.b[i]);
      rows.push_back(row);
    }
    QStringList objective;
    for (double c : lp.c) objective << whole(c);
    enter_and_solve(lp.rows, lp.vars, rows, objective);
  }

  void solve_example() {
    // Minimise -2·x1 - 3·x2; both rows are tight at the optimum x1 = 2, x2 = 3, where z = -13.
    // Many tests compare literal text against this problem, so a change of one number here changes
    // their expectations too.
    enter_and_solve(2, 2, {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  }

  // The results menu's item that opens the steps, its first.
  QAction* menu_item() { return results_menu_item("Ход решения…"); }

  // The ASSERT macros return from this helper only, so a failure here is recorded but the calling
  // test goes on to its next line.
  void open_from_menu() {
    QAction* item = menu_item();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // trigger() runs the action without closing a menu, so the menu is hidden by hand on the next
    // line.
    item->trigger();
    Form1->results_menu()->hide();
    ASSERT_TRUE(window()->isVisible());
  }

  // The headings come in block order, so index 0 is the first pass.
  QStringList headings() {
    QStringList texts;
    for (int k = 0; k < window()->block_count(); ++k) texts << window()->block_heading(k);
    return texts;
  }

  // Split into lines so that contains() on the list demands a whole line; on summary_text() itself
  // it would accept any fragment.
  QStringList summary() const { return window()->summary_text().split(u'\n'); }
};

// Pass 1 takes the most negative cost, -3 of x2; the ratios 8/2 = 4 and 9/1 = 9 make row 1 leave,
// and z falls by 3·4 to -12. Pass 2 takes -1/2 of x1; the ratios 4/(1/2) = 8 and 5/(5/2) = 2 make
// row 2 leave, and z falls by 1/2·2 to -13. No negative cost is left for pass 3.
TEST_F(StepsWindow, TwoVariableExampleAsATextbookPrintsIt) {
  solve_example();
  open_from_menu();
  EXPECT_EQ(
      headings(),
      typeset(QStringList{"Проход 1 · вторая фаза · z после прохода = -12 · вводим x2, выводим x3 "
                          "(строка 1), ведущий элемент 2",
                          "Проход 2 · вторая фаза · z после прохода = -13 · вводим x1, выводим x4 "
                          "(строка 2), ведущий элемент 5/2",
                          "Проход 3 · вторая фаза · z = -13 · оптимум"}));
  // Each string is one grid row with its cells joined by bars. An entering variable takes over the
  // row of the one that leaves, so x2 stands first and x1 second at the end, and the corner cell
  // goes 0, 12, 13 as z goes 0, -12, -13.
  const QStringList tableaux[] = {
      {"Базис|x1|x2|x3|x4|b", "x3|1|2|1|0|8", "x4|3|1|0|1|9", "z|-2|-3|0|0|0"},
      {"Базис|x1|x2|x3|x4|b", "x2|1/2|1|1/2|0|4", "x4|5/2|0|-1/2|1|5", "z|-1/2|0|3/2|0|12"},
      {"Базис|x1|x2|x3|x4|b", "x2|0|1|3/5|-1/5|3", "x1|1|0|-1/5|2/5|2", "z|0|0|7/5|1/5|13"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(table_texts(window()->block_table(k)), typeset(tableaux[k])) << "pass " << k + 1;
  }
  const QStringList lines = summary();
  // The dual values are the slacks' reduced costs with the sign turned: 7/5 of x3 gives -7/5 for
  // row 1. They reproduce z, as -56/5 - 9/5 = -13. The loop asks only that each line is present,
  // not in which order.
  for (const char* line :
       {"Итог: оптимум, z = -13", "x1 = 2", "x2 = 3", "строка 1 (≤ 8): -7/5",
        "строка 2 (≤ 9): -1/5", "z = -7/5·8 - 1/5·9 = -13", "x3: 7/5", "x4: 1/5"}) {
    EXPECT_TRUE(lines.contains(typeset(QString::fromUtf8(line)))) << line;
  }
  // Both nonbasic reduced costs, 7/5 and 1/5, are above zero, so no other vertex gives the same z
  // and the note on further optima must be absent.
  EXPECT_FALSE(window()->summary_text().contains("не единственным"));
}

// Grid column 0 holds the basis names, so xj is in grid column j and b is in the last one; the
// objective row follows the two constraint rows as grid row 2.
TEST_F(StepsWindow, MarksTheEnteringColumnTheLeavingRowAndThePivot) {
  solve_example();
  open_from_menu();
  // Pass 1: x2 (grid column 2) enters, row 1 (grid row 0) leaves.
  const QTableWidget* table = window()->block_table(0);
  const QTableWidgetItem* pivot = table->item(0, 2);
  EXPECT_TRUE(pivot->font().bold());
  EXPECT_TRUE(table->horizontalHeaderItem(2)->font().bold());
  EXPECT_TRUE(table->item(0, 0)->font().bold());
  // The two samples are taken away from the crossing: the first lies in the entering column but
  // not in the leaving row, the second the other way round. The pivot lies in both and needs a
  // third colour of its own.
  const QColor entering = table->item(2, 2)->background().color();
  const QColor leaving = table->item(0, 4)->background().color();
  EXPECT_NE(pivot->background().color(), entering);
  EXPECT_NE(pivot->background().color(), leaving);
  EXPECT_NE(entering, leaving);
  // This cell is in neither the entering column nor the leaving row, so it shows that the marking
  // does not spill over.
  EXPECT_FALSE(table->item(1, 1)->font().bold());
  EXPECT_EQ(table->item(1, 1)->background().style(), Qt::NoBrush);
  // Slacks name their rows; the objective row's b holds -z.
  EXPECT_EQ(table->horizontalHeaderItem(3)->toolTip(), "дополнительная переменная строки 1");
  EXPECT_EQ(table->horizontalHeaderItem(4)->toolTip(), "дополнительная переменная строки 2");
  EXPECT_EQ(table->item(2, 5)->toolTip(), typeset("-z: минус текущее значение z"));
  // The optimum's tableau has no pivot.
  const QTableWidget* last = window()->block_table(2);
  // Every cell is checked, because a mark left anywhere would suggest one more exchange after the
  // optimum.
  for (int r = 0; r < last->rowCount(); ++r) {
    for (int c = 0; c < last->columnCount(); ++c) {
      EXPECT_EQ(last->item(r, c)->background().style(), Qt::NoBrush);
    }
  }
}

// The whole text is pinned, so any change of wording, order or blank lines in the problem, passes,
// summary or sensitivity tables shows up here.
TEST_F(StepsWindow, CopiesEveryTableauAsTabSeparatedText) {
  solve_example();
  open_from_menu();
  window()->copy_button()->click();
  // In the sensitivity part, the final basis gives x2 = 3/5·b1 - 1/5·b2 and x1 = -1/5·b1 + 2/5·b2.
  // With b2 = 9, x2 reaches 0 at b1 = 3 and x1 reaches 0 at b1 = 18, which gives the range and the
  // leaving variables of row 1. At those ends z is -13 + 7/5·5 = -6 and -13 - 7/5·10 = -27. A
  // fraction with a finite decimal is followed by an equals sign, and the repeating -2/3 by the
  // approximate one.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Ход решения\n"
            "\n"
            "Задача:\n"
            "z = -2·x1 - 3·x2 → min\n"
            "строка 1: x1 + 2·x2 ≤ 8\n"
            "строка 2: 3·x1 + x2 ≤ 9\n"
            "x1, x2 ≥ 0\n"
            "Дополнительные переменные: x3 — остаток строки 1, x4 — остаток строки 2.\n"
            "В строке z столбец b содержит -z, минус текущее значение z.\n"
            "\n"
            "Проход 1 · вторая фаза · z после прохода = -12 · вводим x2, выводим x3 (строка 1), "
            "ведущий элемент 2\n"
            "Базис\tx1\tx2\tx3\tx4\tb\n"
            "x3\t1\t2\t1\t0\t8\n"
            "x4\t3\t1\t0\t1\t9\n"
            "z\t-2\t-3\t0\t0\t0\n"
            "\n"
            "Проход 2 · вторая фаза · z после прохода = -13 · вводим x1, выводим x4 (строка 2), "
            "ведущий элемент 5/2\n"
            "Базис\tx1\tx2\tx3\tx4\tb\n"
            "x2\t1/2\t1\t1/2\t0\t4\n"
            "x4\t5/2\t0\t-1/2\t1\t5\n"
            "z\t-1/2\t0\t3/2\t0\t12\n"
            "\n"
            "Проход 3 · вторая фаза · z = -13 · оптимум\n"
            "Базис\tx1\tx2\tx3\tx4\tb\n"
            "x2\t0\t1\t3/5\t-1/5\t3\n"
            "x1\t1\t0\t-1/5\t2/5\t2\n"
            "z\t0\t0\t7/5\t1/5\t13\n"
            "\n"
            "Итог: оптимум, z = -13\n"
            "Значения переменных:\n"
            "x1 = 2\n"
            "x2 = 3\n"
            "x3 = 0\n"
            "x4 = 0\n"
            "Двойственные оценки (теневые цены) ограничений:\n"
            "строка 1 (≤ 8): -7/5\n"
            "строка 2 (≤ 9): -1/5\n"
            "Двойственная оценка показывает, на сколько изменится z, если b ограничения "
            "увеличить на единицу (пока итоговый базис остаётся оптимальным).\n"
            "z = -7/5·8 - 1/5·9 = -13\n"
            "Приведённые стоимости небазисных переменных:\n"
            "x3: 7/5\n"
            "x4: 1/5\n"
            "\n"
            "Анализ чувствительности\n"
            "Правые части b: диапазоны, в которых итоговый базис остаётся оптимальным\n"
            "Строка\tb\tДвойственная оценка\tb от\tb до\tz при b от\tz при b до\tУходит при b от\t"
            "Уходит при b до\n"
            "1 (≤)\t8\t-7/5 = -1,4\t3\t18\t-6\t-27\tx2\tx1\n"
            "2 (≤)\t9\t-1/5 = -0,2\t4\t24\t-12\t-16\tx1\tx2\n"
            "Коэффициенты целевой функции c: диапазоны, в которых итоговый базис остаётся "
            "оптимальным\n"
            "Переменная\tc\tПриведённая стоимость\tc от\tc до\tz при c от\tz при c до\tВходит при "
            "c от\tВходит при c до\n"
            "x1\t-2\tв базисе\t-9\t-3/2 = -1,5\t-27\t-12\tx3\tx4\n"
            "x2\t-3\tв базисе\t-4\t-2/3 ≈ -0,6666666667\t-16\t-6\tx4\tx3\n"
            "Пока число остаётся в своём диапазоне (концы включительно), итоговый базис остаётся "
            "оптимальным: z и значения переменных меняются линейно, без нового решения. За концом "
            "диапазона указанная переменная уходит из базиса (для b) или входит в него (для c), и "
            "базис меняется.\n");
}

// Entries from 1 to 7e5 in one tableau: the floating-point loop sees a tie of the ratio test
// as a difference and lets another row leave than the rule does in exact arithmetic. The
// pass says so; no other pass does.
TEST_F(StepsWindow, APivotOffTheRulesInExactArithmeticSaysSoInItsHeading) {
  // The initialiser is positional: rows, variables, a, b, c, then the senses, so the four right
  // sides come before the two costs.
  const LpProblem lp{
      4,
      2,
      {{5, -400000}, {-60000, -700000}, {60, -100000}, {400000, 500000}},
      {-399996, -700000, -100003, 500000},
      {4, 3},
      {RowSense::less_equal, RowSense::equal, RowSense::greater_equal, RowSense::greater_equal}};
  solve_as_typed(lp);
  // An infeasible or unbounded end would have raised a message, so an empty list shows that the
  // solve ran through to an optimum.
  ASSERT_EQ(message_texts(), QStringList{});
  open_from_menu();
  const QString words = QStringLiteral(
      "цикл с плавающей точкой отошёл от правила: в точной "
      "арифметике отношения строк ");
  int off_rule = 0;
  // Each bool adds 0 or 1, so the sum counts the headings with these words; a count above one
  // fails as surely as none.
  for (const QString& heading : headings()) off_rule += heading.contains(words);
  EXPECT_EQ(off_rule, 1) << headings().join(u'\n').toStdString();
  EXPECT_TRUE(window()->plain_text().contains(words));
}

// The row is held as -x1 - x2 + x3 - x0 = -2, whose negative b means that x3 alone is no feasible
// start. Pivoting on the -1 of x0 gives x0 = 2, the second pass drives x0 out, and the third
// tableau is the optimum.
TEST_F(StepsWindow, AGreaterOrEqualRowTakesAFirstPhaseAndItsDualValueIsForBAsTyped) {
  // minimise x1 + x2 with x1 + x2 >= 2: one more unit of b costs one more unit of z.
  enter_and_solve(1, 2, {{"1", "1", ">=", "2"}}, {"1", "1"});
  open_from_menu();
  ASSERT_EQ(window()->block_count(), 3);
  EXPECT_TRUE(window()->block_heading(0).startsWith(
      typeset("Проход 1 · первая фаза · z после прохода = 0, x0 = 2 · вводим x0, выводим x3 "
              "(строка 1), ведущий элемент -1: начало первой фазы")));
  EXPECT_EQ(table_texts(window()->block_table(0)),
            typeset({"Базис|x1|x2|x3|x0|b", "x3|-1|-1|1|-1|-2", "z|1|1|0|0|0", "w|0|0|0|1|0"}));
  EXPECT_TRUE(window()->block_heading(1).contains("x0 ушла из базиса, конец первой фазы"));
  // With the first phase over, the column of x0 and the row w are gone from the tableau.
  EXPECT_EQ(table_texts(window()->block_table(2)),
            typeset({"Базис|x1|x2|x3|b", "x2|1|1|-1|2", "z|0|0|1|-2"}));
  const QStringList lines = summary();
  // The row was negated inside the tableau, yet its dual value is shown for the row as typed:
  // raising b from 2 to 3 raises z from 2 to 3, hence +1 and not -1.
  EXPECT_TRUE(lines.contains("строка 1 (≥ 2): 1"));
  EXPECT_TRUE(lines.contains("z = 1·2 = 2"));
  EXPECT_TRUE(window()->summary_text().contains("оптимум может быть не единственным"));
}

// Above the passes: the problem as solved, a what-if row marked, and what each additional
// variable is of its row; the first phase's x0 and w named only where there is one.
TEST_F(StepsWindow, NamesTheProblemItsAdditionalVariablesAndWhatTheObjectiveRowsBHolds) {
  enter_and_solve(3, 2, {{"1", "1", ">=", "2"}, {"1", "-1", "=", "0"}, {"1", "0", "<=", "5"}},
                  {"1", "1"});
  // The extra row is x2 <= 4. The optimum x1 = x2 = 1 already meets it, so the solve started by
  // the next click still gives 2.
  accept_what_if({"0", "1", "4"});
  Form1->Button1->click();
  ASSERT_EQ(Form1->z_min->caption(), "z_min = 2");
  open_from_menu();
  // An equality row gets an additional variable too, one that must equal 0, so the numbering runs
  // x3 to x6 over the four rows without a gap. The closing line on x0 and w is there because the
  // >= row calls for a first phase.
  EXPECT_EQ(window()->problem_text().split(u'\n'),
            typeset(QStringList{
                "Задача:", "z = x1 + x2 → min", "строка 1: x1 + x2 ≥ 2", "строка 2: x1 - x2 = 0",
                "строка 3: x1 ≤ 5", "строка 4 (что если): x2 ≤ 4", "x1, x2 ≥ 0",
                "Дополнительные переменные: x3 — избыток строки 1, x4 — остаток строки 2, "
                "равный 0, x5 — остаток строки 3, x6 — остаток строки 4.",
                "В строке z столбец b содержит -z, минус текущее значение z.",
                "В первой фазе x0 — вспомогательная переменная, а строка w — её цель w = x0 → "
                "min, с -w в столбце b."}));
  // The copy starts with the same lines.
  EXPECT_TRUE(
      window()->plain_text().startsWith("Ход решения\n\nЗадача:\nz = x1 + x2 → min\n"
                                        "строка 1: x1 + x2 ≥ 2\n"));
}

struct ZeroCostCase {
  const char* name;
  std::vector<QStringList> constraints;
  QStringList objective;
  const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const ZeroCostCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies the windows and helpers, and WithParamInterface adds GetParam() without a
// second test base.
class ZeroReducedCosts : public StepsWindow, public testing::WithParamInterface<ZeroCostCase> {};

TEST_P(ZeroReducedCosts, AreSaidInOneSentenceOfRussian) {
  const ZeroCostCase& c = GetParam();
  enter_and_solve(c.constraints, c.objective);
  open_from_menu();
  EXPECT_TRUE(summary().contains(QString::fromUtf8(c.line)))
      << window()->summary_text().toStdString();
}

// The two cases cover the singular and the plural sentence. The lambda turns each name into part
// of the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Counts, ZeroReducedCosts,
    testing::Values(
        // minimise x1 + x2 with x1 + x2 >= 2: x2 at 2, x1 may enter at no cost.
        ZeroCostCase{"One",
                     {{"1", "1", ">=", "2"}},
                     {"1", "1"},
                     "Приведённая стоимость небазисной переменной x1 равна 0: её ввод в базис не "
                     "меняет z, оптимум может быть не единственным."},
        // minimise -x1 - x2 - x3 with x1 + x2 + x3 <= 4: x3 at 4, x1 and x2 at no cost.
        ZeroCostCase{"Two",
                     {{"1", "1", "1", "<=", "4"}},
                     {"-1", "-1", "-1"},
                     "Приведённые стоимости небазисных переменных x1, x2 равны 0: ввод любой из "
                     "них в базис не меняет z, оптимум может быть не единственным."}),
    [](const auto& info) { return std::string(info.param.name); });

// The summary holds lines that must each be present, not the complete text. A mark of -1 matches
// no grid index, so the checks then demand that nothing of that kind is bold.
struct FailedCase {
  const char* name;
  std::vector<QStringList> constraints;
  QStringList objective;
  const char* last_heading_ends;
  std::vector<const char*> summary;
  int marked_row;     // the grid row of the last tableau marked as proving it, or -1
  int marked_column;  // the grid column marked as unbounded, or -1
};

void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.name; }

class WithoutAMinimum : public StepsWindow, public testing::WithParamInterface<FailedCase> {};

TEST_P(WithoutAMinimum, TheMessageLeadsToTheStepsAndTheirProof) {
  const FailedCase& c = GetParam();
  enter_and_solve(static_cast<int>(c.constraints.size()), 2, c.constraints, c.objective);
  // An ASSERT, because the lines below index messages[0].
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].action_caption, "Ход решения…");
  ASSERT_TRUE(messages[0].action);
  // Calling the stored action stands in for pressing the message's second button; the context menu
  // plays no part in this route.
  messages[0].action();
  ASSERT_TRUE(window()->isVisible());
  EXPECT_TRUE(window()
                  ->block_heading(window()->block_count() - 1)
                  .endsWith(typeset(QString::fromUtf8(c.last_heading_ends))));
  for (const char* line : c.summary) {
    EXPECT_TRUE(summary().contains(typeset(QString::fromUtf8(line)))) << line;
  }
  const QTableWidget* last = window()->block_table(window()->block_count() - 1);
  // Bold is compared on every row, the objective rows included, so exactly the expected row is
  // marked, or none.
  for (int r = 0; r < last->rowCount(); ++r) {
    EXPECT_EQ(last->item(r, 0)->font().bold(), r == c.marked_row) << "row " << r;
  }
  // Starts at 1 because column 0 holds the basis names and can never be the unbounded column.
  for (int col = 1; col < last->columnCount(); ++col) {
    EXPECT_EQ(last->horizontalHeaderItem(col)->font().bold(), col == c.marked_column)
        << "column " << col;
  }
}

// Infeasible: x1 + x2 reaches at most 1 of the 3 that row 2 needs, which leaves x0 = 2, and row 2
// is grid row 1. Unbounded: x1 enters first and gives the point x1 = 1, x2 = 0; then x2 has a
// negative cost but only -1 in its column, so no row stops it. A step t along the ray gives x1 = 1
// + t, x2 = t and z = -1 - t.
INSTANTIATE_TEST_SUITE_P(
    Examples, WithoutAMinimum,
    testing::Values(
        // x1 + x2 <= 1 and x1 + x2 >= 3: the two rows added give 0 <= -2.
        FailedCase{
            "Infeasible",
            {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}},
            {"1", "1"},
            "x0 = 2 > 0: допустимых решений нет",
            {"строка 1: 1", "строка 2: 1", "Сумма строк с этими множителями: 0·x1 + 0·x2 ≤ -2"},
            1,
            -1},
        // minimise -x1 with x1 - x2 <= 1: along x1 = x2 + 1 z falls without limit.
        FailedCase{"Unbounded",
                   {{"1", "-1", "<=", "1"}},
                   {"-1", "0"},
                   "ни одна строка не ограничивает x2: минимума нет",
                   {"Допустимая точка x: x1 = 1, x2 = 0", "Луч r: x1 = 1, x2 = 1"},
                   -1,
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// With x1 <= 1 the optimum moves to x1 = 1, x2 = 7/2, so z = -2 - 21/2 = -25/2. The steps window
// stays open throughout, which shows that a new solve refreshes it in place.
TEST_F(StepsWindow, AWhatIfSolveShowsTheEnlargedProblem) {
  solve_example();
  open_from_menu();
  Form1->Button_chto_esli->click();
  const QStringList x1_at_most_1 = {"1", "0", "1"};
  // set_cell takes the column first and then the row, so this fills row 1 from left to right: two
  // coefficients and b.
  for (int col = 0; col < 3; ++col) Form2->Chto_esli->set_cell(col, 1, x1_at_most_1[col]);
  Form2->Button1->click();  // x1 <= 1
  // Accepting the row does not solve, so the window still shows the earlier passes and has to say
  // so. isVisibleTo asks whether the notice itself is hidden inside its window, whatever the state
  // of the window on the screen.
  EXPECT_TRUE(window()->notice()->isVisibleTo(window()));
  Form1->Button1->click();
  EXPECT_FALSE(window()->notice()->isVisibleTo(window()));
  EXPECT_EQ(table_texts(window()->block_table(0)),
            typeset({"Базис|x1|x2|x3|x4|x5|b", "x3|1|2|1|0|0|8", "x4|3|1|0|1|0|9", "x5|1|0|0|0|1|1",
                     "z|-2|-3|0|0|0|0"}));
  EXPECT_TRUE(window()
                  ->block_heading(window()->block_count() - 1)
                  .endsWith(typeset("z = -25/2 · оптимум")));
  EXPECT_TRUE(summary().contains(typeset("Итог: оптимум, z = -25/2 = -12,5")));
}

// What changes the problem after a solve: the window says so until the next solve ends.
enum class Change { data_entry, settings_ok, what_if_accept };

class ProblemChanges : public StepsWindow, public testing::WithParamInterface<Change> {
 protected:
  // Each branch only starts its change and does not solve afterwards, since a finished solve would
  // take the notice away again before the test looks.
  void make(Change change) {
    switch (change) {
      case Change::data_entry:
        Form1->Button2->click();
        break;
      case Change::settings_ok:
        // These are the counts the example already has, so the notice is expected even when the
        // size of the problem stays the same.
        use_counts(2, 2);
        break;
      case Change::what_if_accept:
        Form1->Button_chto_esli->click();
        // One in all three cells makes the extra row x1 + x2 <= 1.
        for (int col = 0; col < 3; ++col) Form2->Chto_esli->set_cell(col, 1, "1");
        Form2->Button1->click();
        break;
    }
  }
};

TEST_P(ProblemChanges, TheWindowSaysItShowsTheLastSolve) {
  solve_example();
  open_from_menu();
  // Checked before the change too, so that the notice seen later must come from the change.
  EXPECT_FALSE(window()->notice()->isVisibleTo(window()));
  make(GetParam());
  EXPECT_TRUE(window()->notice()->isVisibleTo(window()));
  EXPECT_EQ(window()->notice()->text(), "задача изменена — нажмите «Решить»");
  EXPECT_EQ(window()->block_count(), 3);  // still the last solve's passes
}

// The last case leaves the switch for the final return, so every path returns a name. A new
// enumerator needs a case of its own: falling through would give it the name WhatIfAccept as well,
// and GoogleTest demands unique names.
std::string ChangeName(const testing::TestParamInfo<Change>& info) {
  switch (info.param) {
    case Change::data_entry:
      return "DataEntry";
    case Change::settings_ok:
      return "SettingsOk";
    case Change::what_if_accept:
      break;
  }
  return "WhatIfAccept";
}

INSTANTIATE_TEST_SUITE_P(Changes, ProblemChanges,
                         testing::Values(Change::data_entry, Change::settings_ok,
                                         Change::what_if_accept),
                         ChangeName);

// Every way the context menu opens, and its item disabled until a solve has ended.
struct OpeningCase {
  const char* name;
  // A plain function pointer, so only lambdas without captures fit. They reach Form1 when called,
  // not when the table of cases is built, which is before the fixture has set up its windows.
  void (*open)();
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class MenuOpenings : public StepsWindow, public testing::WithParamInterface<OpeningCase> {};

TEST_P(MenuOpenings, OpenTheStepsFirstAndOnlyAfterASolve) {
  QMenu* menu = Form1->results_menu();
  GetParam().open();
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->actions().value(0)->text(), "Ход решения…");
  EXPECT_FALSE(menu->actions().value(0)->isEnabled());
  // Hidden before the second opening; otherwise the later visibility check could pass on the menu
  // left from the first.
  menu->hide();
  solve_example();
  GetParam().open();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_TRUE(menu->actions().value(0)->isEnabled());
  menu->actions().value(0)->trigger();
  menu->hide();
  EXPECT_TRUE(window()->isVisible());
}

// sendEvent delivers the event before it returns, so the event may live on the stack and the menu
// can be checked right after. The local and the global position name the same point of the widget.
void SendContextMenu(QWidget* widget, QContextMenuEvent::Reason reason) {
  QContextMenuEvent request(reason, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(widget, &request);
}

// In a Qt scroll area the mouse acts on the viewport while the keyboard focus belongs to the grid
// itself, so the two requests go to different widgets. The Shift+F10 case sends only the key press
// and so also covers the step from that key to the menu.
INSTANTIATE_TEST_SUITE_P(
    Ways, MenuOpenings,
    testing::Values(
        OpeningCase{
            "RightClickOnTheGrid",
            [] { SendContextMenu(Form1->StringGrid3->viewport(), QContextMenuEvent::Mouse); }},
        OpeningCase{"MenuKeyOnTheGrid",
                    [] { SendContextMenu(Form1->StringGrid3, QContextMenuEvent::Keyboard); }},
        OpeningCase{"ShiftF10OnTheGrid",
                    [] { QTest::keyClick(Form1->StringGrid3, Qt::Key_F10, Qt::ShiftModifier); }},
        OpeningCase{"RightClickOnZMin",
                    [] { SendContextMenu(Form1->z_min, QContextMenuEvent::Mouse); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepsWindow, IsANonModalDialogOfTheMainWindowAtItsRightInsideTheScreen) {
  solve_example();
  open_from_menu();
  EXPECT_EQ(window()->windowTitle(), "Ход решения");
  EXPECT_EQ(window()->windowType(), Qt::Dialog);
  EXPECT_EQ(window()->parentWidget(), Form1);
  // A widget has no window handle until its native window exists, and the next line dereferences
  // it.
  ASSERT_NE(window()->windowHandle(), nullptr);
  EXPECT_EQ(window()->windowHandle()->transientParent(), Form1->windowHandle());
  EXPECT_EQ(window()->windowModality(), Qt::NonModal);
  EXPECT_EQ(window()->font().pixelSize(), 11);
  const QRect screen = Form1->screen()->availableGeometry();
  const QRect placed = window()->frameGeometry();
  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
  // QRect::right() is the last pixel inside, so adding 1 gives the first one beyond. The dialog
  // starts right beside the main window unless it would leave the screen: with a screen from 0 to
  // 1919 and a dialog 600 wide, its left edge is at most 1320.
  EXPECT_EQ(placed.left(),
            std::min(Form1->frameGeometry().right() + 1, screen.right() + 1 - placed.width()));
  // The results grid beside it stays read-only: its values are the certified answer.
  EXPECT_EQ(Form1->StringGrid3->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The Klee-Minty cube of Klee and Minty (1972) with 12 variables: minimise
// -sum 2^(12-j) x_j subject to sum_{j<i} 2^(i-j+1) x_j + x_i <= 5^i. The most negative cost
// visits all 4,096 vertices; z = -5^12 at x12 = 5^12.
TEST_F(StepsWindow, KleeMintyCubeShowsItsFirstAndLastTableaux) {
  // Twelve rows and variables are still within the size limit; the 4096 passes exceed the limit of
  // 500. The first and last are shown, and one heading between them stands for the other 4094.
  constexpr int n = 12;
  solve_as_typed(KleeMintyCube(n));
  open_from_menu();
  ASSERT_EQ(window()->block_count(), 3);
  EXPECT_EQ(window()->block_heading(1),
            "… ещё 4094 прохода между первой и последней таблицами: целиком ход решения "
            "показывается до 12 строк и 12 переменных и до 500 проходов");
  const QStringList first = table_texts(window()->block_table(0));
  EXPECT_EQ(first.value(1), "x13|1|0|0|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|0|0|0|0|5");
  EXPECT_EQ(first.value(13), typeset("z|-2048|-1024|-512|-256|-128|-64|-32|-16|-8|-4|-2|-1|"
                                     "0|0|0|0|0|0|0|0|0|0|0|0|0"));
  EXPECT_TRUE(window()->block_heading(2).startsWith(
      typeset("Проход 4096 · вторая фаза · z = -244140625 · оптимум")));
  EXPECT_TRUE(window()->block_heading(2).endsWith("таблица вычислена по итоговому базису"));
  // At the optimum x12 = 5^12 = 244140625 is in the last constraint row, and the objective row's b
  // holds the same number because it is -z.
  const QStringList last = table_texts(window()->block_table(2));
  EXPECT_TRUE(last.value(12).startsWith("x12|")) << last.value(12).toStdString();
  EXPECT_TRUE(last.value(12).endsWith("|244140625"));
  EXPECT_TRUE(last.value(13).endsWith("|244140625"));
}

// A cube of 8 variables takes 256 passes: every tableau is shown, each built only when it
// scrolls into view.
TEST_F(StepsWindow, BuildsEachTableauWhenItScrollsIntoView) {
  // Eight variables give 2^8 = 256 passes, below the limit of 500, so no pass is left out.
  constexpr int n = 8;
  solve_as_typed(KleeMintyCube(n));
  open_from_menu();
  ASSERT_EQ(window()->block_count(), 256);
  EXPECT_TRUE(window()->block_built(0));
  EXPECT_FALSE(window()->block_built(255));
  QScrollBar* bar = window()->findChild<QScrollArea*>()->verticalScrollBar();
  // Setting the bar's value scrolls at once, so the built state can be read on the next line.
  bar->setValue(window()->block_top(255));
  EXPECT_TRUE(window()->block_built(255));
  // A jump to the end builds what comes into view, not the blocks it passes over.
  EXPECT_FALSE(window()->block_built(128));
  EXPECT_TRUE(window()->block_heading(255).endsWith(typeset("z = -390625 · оптимум")));
}

// On differential problems typed into the real windows, the steps end where the main window
// does: each basic variable of the results grid, with its exact value, is basic in the last
// tableau with that value in b.
TEST_F(StepsWindow, EndWhereTheMainWindowDoesOnTheDifferentialProblems) {
  // Counts the problems actually compared. The others are skipped, so without the check after the
  // loops a run with no optimum at all would pass.
  int optima = 0;
  for (int rows = 1; rows <= kSmallProblemsMaxRows; ++rows) {
    for (int k = 0; k < 24; ++k) {
      const LpProblem lp = RandomProblem(SmallDifferentialRecipe(rows, k));
      std::vector<QStringList> constraints;
      for (int i = 0; i < lp.rows; ++i) {
        QStringList row;
        // The checks below compare the steps with the main window's own results, never with lp, so
        // both sides rest on the same typed text even where it is rounded.
        for (double a : lp.a[i]) row << QString::number(a);
        row << (lp.sense[i] == RowSense::less_equal      ? "<="
                : lp.sense[i] == RowSense::greater_equal ? ">="
                                                         : "=");
        row << QString::number(lp.b[i]);
        constraints.push_back(row);
      }
      QStringList objective;
      for (double c : lp.c) objective << QString::number(c);
      // The list would otherwise keep the messages of earlier infeasible or unbounded problems in
      // this loop.
      messages.clear();
      enter_and_solve(lp.rows, lp.vars, constraints, objective);
      if (problem.outcome != TOutcome::optimum) continue;
      ++optima;
      const std::optional<TStepTableau> last = window()->steps().final_tableau_from_basis();
      const TStepTableau* shown = window()->steps().final_tableau();
      ASSERT_NE(shown, nullptr);
      // The tableau derived from the final basis must agree cell by cell with the one the steps
      // end on. The optional is tested first because reading an empty one is undefined.
      ASSERT_TRUE(last && last->cells == shown->cells) << Describe(lp);
      const tk::TStringGrid& grid = *Form1->StringGrid3;
      for (int col = 1; col <= lp.rows; ++col) {
        // Row 0 of the results grid holds the variable's number and row 1 its value. Grid columns
        // and basis both count from 1, so the same index also checks the order of the basic
        // variables.
        const int var = grid.cell(col, 0).toInt();
        EXPECT_EQ(shown->basis[col], var) << Describe(lp);
        EXPECT_EQ(results_hint(QString::fromStdString(exact_value_hint(shown->value(var)))),
                  grid.cell_hint(col, 1))
            << Describe(lp);
      }
      // The corner cell holds -z, so it is negated before the exact comparison.
      EXPECT_EQ(-shown->at(shown->z_row(), shown->b_col()), exact_results.z);
    }
  }
  EXPECT_GT(optima, 0);
}

}  // namespace
