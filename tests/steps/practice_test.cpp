// The practice "Решаю сам" without widgets: the verdict on every kind of choice with its text,
// the first phase with x0 and the row w, equality rows, undo and restart, the record and its
// copy; and, on thousands of random problems, a simulated student whose every pivot the
// checker judges as exact arithmetic does (an accepted pivot keeps every b >= 0, a refused one
// breaks the method's rules or would not), who always reaches the certified outcome and z.
#include "steps/practice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "steps/pivot_rules.h"
#include "steps/steps_text.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

// The window's texts use the typographic minus U+2212, which a reader cannot easily tell from the
// ASCII one in a literal, so expected strings are typed with "-" and converted.
const std::string kMinus = "\u2212";

// "−3" as the texts write it, from "-3".
std::string typeset(std::string text) {
  // Each ASCII hyphen is replaced, so an expected text passed through here must not hold a real
  // one. The Cyrillic letters and the dash "—" pass through unchanged, because no byte of a
  // multi-byte UTF-8 character equals '-'.
  std::string out;
  for (char c : text) {
    if (c == '-') {
      out += kMinus;
    } else {
      out += c;
    }
  }
  return out;
}

// `a` is given row by row, and the sizes come from `a` and `c`, so they are read before those
// vectors are moved from. The senses come before the right-hand sides here, unlike the field order
// used where LpProblem is initialised directly.
LpProblem Lp(std::vector<std::vector<double>> a, std::vector<RowSense> sense, std::vector<double> b,
             std::vector<double> c) {
  LpProblem lp;
  lp.rows = static_cast<int>(a.size());
  lp.vars = static_cast<int>(c.size());
  lp.a = std::move(a);
  lp.sense = std::move(sense);
  lp.b = std::move(b);
  lp.c = std::move(c);
  return lp;
}

constexpr RowSense kLe = RowSense::less_equal;
constexpr RowSense kGe = RowSense::greater_equal;
constexpr RowSense kEq = RowSense::equal;

// Minimise -2 x1 - 3 x2 subject to x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at (2, 3).
LpProblem Example() { return Lp({{1, 2}, {3, 1}}, {kLe, kLe}, {8, 9}, {-2, -3}); }

// The problem as the main window enters it, solved by the engine so that its certified answer
// is there to compare with.
TExactProblem Solved(const LpProblem& lp) {
  // The solve leaves its answer in the global exact_results, which several tests read afterwards.
  // The next call overwrites it, so a test has to compare before it solves another problem.
  SolveWithEngine(lp);
  return entered_problem();
}

// The same, entered and not solved.
TExactProblem Entered(const LpProblem& lp) {
  LoadIntoEngine(lp);
  vvod_dop();
  return entered_problem();
}

// The rules' move, made: a pivot chosen, or the end stated.
TVerdict PlayRuleMove(TPractice& practice) {
  // The move is computed from the current position on every call, so it also works after the
  // student has left the rules' path. For a claim, move.var passes on the column the claim points
  // at.
  const TMove move = rule_move(practice.position());
  return move.is_claim ? practice.claim(move.claim, move.var) : practice.choose(move.var, move.row);
}

// Plays the rules to the end; the verdict on the end stated.
TVerdict PlayRulesToTheEnd(TPractice& practice) {
  // The bound turns a cycle into a test failure instead of a hang.
  for (int k = 0; k < 1000; ++k) {
    const TVerdict verdict = PlayRuleMove(practice);
    // A pivot made by the rules must be judged "rule" and an end stated by them "right". A mere
    // "valid" would mean that the checker and rule_move disagree about the method.
    EXPECT_TRUE(verdict.kind == TVerdictKind::rule || verdict.kind == TVerdictKind::right)
        << verdict.text;
    // A verdict that is not accepted leaves the tableau as it was, so going on would repeat the
    // same move until the bound.
    if (practice.ended() || !verdict.accepted()) return verdict;
  }
  ADD_FAILURE() << "the rules did not end";
  return {};
}

std::vector<std::string> Header(const TStepTableau& t) { return tableau_texts(t).header; }

std::vector<std::string> RowNames(const TStepTableau& t) {
  std::vector<std::string> names;
  // Cell 0 of each row is the basis column. The rows z and w are among them, which lets a test see
  // the current phase from the last name.
  for (const auto& row : tableau_texts(t).cells) names.push_back(row[0]);
  return names;
}

// In row 1 the ratio 8/2 = 4 is below 9/1 = 9, so x2 enters there and z falls to -12. The cost of
// x1 becomes -2 + 3/2 = -1/2 and its entry in row 2 becomes 3 - 1/2 = 5/2. With b2 = 9 - 4 = 5, x1
// enters at 5 / (5/2) = 2, which gives z = -12 - 1/2·2 = -13.
TEST(Practice, TheRulesPathOfTheExampleEndsAtTheCertifiedOptimum) {
  TPractice practice;
  practice.start(Solved(Example()));
  EXPECT_EQ(practice.stage(), TPracticeStage::second_phase);
  EXPECT_EQ(practice.heading(), "Таблица 1 · вторая фаза · z = 0");
  EXPECT_EQ(practice.choose(2, 1).text,
            "верно: вводим x2, выводим x3 (строка 1), ведущий элемент 2");
  EXPECT_EQ(practice.choose(1, 2).text,
            "верно: вводим x1, выводим x4 (строка 2), ведущий элемент 5/2");
  const TVerdict end = practice.claim(TClaim::optimum);
  EXPECT_EQ(end.kind, TVerdictKind::right);
  EXPECT_EQ(end.text, typeset("верно: все оценки ≥ 0: оптимум, z = -13"));
  EXPECT_TRUE(practice.ended());
  EXPECT_EQ(practice.tableau().z(), -13);
  // The passes count tableaux looked at, including the last one where the end is stated, so two
  // pivots make three passes.
  const std::vector<std::string> lines = practice.summary_lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], typeset("Итог: оптимум, z = -13"));
  EXPECT_EQ(lines[1], "Значения: x1 = 2, x2 = 3, x3 = 0, x4 = 0");
  EXPECT_EQ(lines[2],
            "Ваш путь: 3 прохода (шагов: 2, из них не по правилу метода: 0); отклонённых выборов: "
            "0, неверных ответов: 0, подсказок: 0, отмен: 0");
  EXPECT_EQ(lines[3], "Путь метода по его правилам: 3 прохода (шагов: 2), итог: оптимум");
  EXPECT_EQ(lines[4], typeset("Главное окно (3 прохода, ответ проверен сертификатом в точной "
                              "арифметике): оптимум, z = -13 — совпадает с вашим"));
  // The main solve's certificate follows, as the steps window states it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), typeset("z = -7/5·8 - 1/5·9 = -13")),
            lines.end());
}

// Entering x1 first is slower but allowed: its cost -2 is negative and row 2 has the smaller
// ratio, 3 against 8. It gives z = -2·3 = -6. Then x2, with cost -3 + 2/3 = -7/3, enters at level
// 3 and adds -7, reaching -13 again.
TEST(Practice, AValidPathOffTheRulesReachesTheSameOptimum) {
  TPractice practice;
  practice.start(Solved(Example()));
  const TVerdict first = practice.choose(1, 2);
  EXPECT_EQ(first.kind, TVerdictKind::valid);
  EXPECT_EQ(first.text, "допустимо; правило самой отрицательной оценки выбрало бы x2");
  EXPECT_EQ(practice.tableau().z(), -6);
  EXPECT_EQ(practice.choose(2, 1).kind, TVerdictKind::rule);
  EXPECT_EQ(practice.claim(TClaim::optimum).kind, TVerdictKind::right);
  EXPECT_EQ(practice.tableau().z(), -13);
  EXPECT_EQ(practice.tableau().value(1), 2);
  EXPECT_EQ(practice.tableau().value(2), 3);
  EXPECT_NE(practice.summary_lines()[2].find("из них не по правилу метода: 1"), std::string::npos);
}

// The numbers are those of the shown cells: 0 is the names' column, 1 to 4 the variables, 5 the
// column b, and row 3 is z. A negative_row of 0 means that the refusal names no b that would fall
// below 0.
struct WrongChoice {
  const char* name;
  int var;
  int row;
  const char* text;  // with ASCII minus signs
  int negative_row;
  int negative_b;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const WrongChoice& c, std::ostream* os) { *os << c.name; }

class WrongChoicesOnTheExample : public testing::TestWithParam<WrongChoice> {};

TEST_P(WrongChoicesOnTheExample, AreRefusedWithTheirReason) {
  const WrongChoice& c = GetParam();
  TPractice practice;
  practice.start(Entered(Example()));
  const TVerdict verdict = practice.choose(c.var, c.row);
  EXPECT_EQ(verdict.kind, TVerdictKind::refused);
  EXPECT_EQ(verdict.text, typeset(c.text));
  EXPECT_EQ(verdict.negative_row, c.negative_row);
  if (c.negative_row != 0) {
    EXPECT_EQ(verdict.negative_b, c.negative_b);
    // The pivot itself, made on a copy, leaves that b negative.
    TStepTableau t = practice.tableau();
    // This checks the explanation against real arithmetic. For x1 in row 1 the level is 8/1 = 8,
    // so b2 becomes 9 - 3·8 = -15; for x2 in row 2 the level is 9, so b1 becomes 8 - 2·9 = -10.
    ASSERT_TRUE(pivot_tableau(t, t.slot_of(c.var), c.row));
    EXPECT_EQ(t.at(c.negative_row, t.b_col()), c.negative_b);
  }
  EXPECT_EQ(practice.table_number(), 1);  // nothing was pivoted
  // A refused choice still enters the record, although the table number stays the same.
  ASSERT_EQ(practice.record().size(), 1u);
  // rfind with position 0 can match only at the start of the string, so this is a "begins with"
  // test.
  EXPECT_EQ(practice.entry_line(practice.record()[0]).rfind("Выбор: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongChoicesOnTheExample,
    testing::Values(
        WrongChoice{"RatioNotTheSmallest", 1, 1,
                    "в строке 2 отношение 9/3 = 3 меньше, чем 8/1 = 8: после такого шага b2 "
                    "станет -15",
                    2, -15},
        WrongChoice{"RatioNotTheSmallestInX2", 2, 2,
                    "в строке 1 отношение 8/2 = 4 меньше, чем 9/1 = 9: после такого шага b1 "
                    "станет -10",
                    1, -10},
        WrongChoice{"BasicColumn", 3, 1, "x3 уже в базисе (строка 1): вводят небазисную переменную",
                    0, 0},
        WrongChoice{"ColumnB", 5, 1,
                    "столбец b — правые части, а не переменная: в базис вводят переменную", 0, 0},
        WrongChoice{"RowZ", 2, 3, "ведущий элемент выбирают в строке ограничения, а не в строке z",
                    0, 0},
        WrongChoice{"NamesColumn", 0, 1,
                    "в столбце «Базис» — имена базисных переменных: выберите число в таблице", 0,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Practice, AColumnWhoseCostIsNotNegativeCannotEnter) {
  TPractice practice;
  practice.start(Entered(Example()));
  // Row 1 is divided by 2 and added three times to the row z, so x3 gets 3·1/2 = 3/2 and x1 gets
  // -2 + 3/2 = -1/2. As a negative cost remains, the refusal below ends without the closing
  // question.
  practice.choose(2, 1);
  // x3 left with cost 3/2; x1 still has -1/2.
  EXPECT_EQ(practice.choose(3, 2).text, "оценка x3 равна 3/2 ≥ 0: z не уменьшится");
  practice.choose(1, 2);
  // At the optimum no cost is negative, and the window asks what that means.
  EXPECT_EQ(practice.choose(4, 2).text,
            "оценка x4 равна 1/5 ≥ 0: z не уменьшится; отрицательных оценок нет — что это "
            "значит?");
}

TEST(Practice, ARowWhoseEntryIsNotPositiveCannotLeave) {
  // Minimise -x1 subject to -x1 + x2 <= 2, x1 <= 3.
  TPractice practice;
  // Dividing row 1 by its entry -1 would turn b1 = 2 into -2. That is why the refusal names the
  // leaving row itself as the one that goes negative.
  practice.start(Entered(Lp({{-1, 1}, {1, 0}}, {kLe, kLe}, {2, 3}, {-1, 0})));
  const TVerdict negative = practice.choose(1, 1);
  EXPECT_EQ(negative.text, typeset("в строке 1 элемент столбца x1 равен -1 ≤ 0: строка 1 не может "
                                   "выйти, после такого шага b1 станет -2"));
  EXPECT_EQ(negative.negative_row, 1);
  EXPECT_EQ(negative.negative_b, -2);
  // Minimise -x1 - x2 subject to x2 <= 2, x1 + x2 <= 3: x1 has 0 in row 1.
  practice.start(Entered(Lp({{0, 1}, {1, 1}}, {kLe, kLe}, {2, 3}, {-1, -1})));
  // With a 0 entry there is no pivot to make at all, so the text speaks of division and predicts
  // no b.
  EXPECT_EQ(practice.choose(1, 1).text,
            "в строке 1 элемент столбца x1 равен 0 ≤ 0: строка 1 не может выйти, на 0 её не "
            "разделить");
}

TEST(Practice, WrongEndsAreExplained) {
  TPractice practice;
  practice.start(Entered(Example()));
  // Without a column given, the explanation falls on x2, whose cost -3 is the most negative. The
  // claim of an unbounded z below can be given a column, and then x1 is explained instead.
  EXPECT_EQ(practice.claim(TClaim::optimum).text,
            typeset("оценка x2 равна -3 < 0: z ещё можно уменьшить"));
  EXPECT_EQ(practice.claim(TClaim::unbounded).text,
            typeset("в столбце x2 (оценка -3) есть положительный элемент 2 в строке 1: строка 1 "
                    "ограничивает рост x2"));
  // The column pointed at is the one explained.
  EXPECT_EQ(practice.claim(TClaim::unbounded, 1).text,
            typeset("в столбце x1 (оценка -2) есть положительный элемент 1 в строке 1: строка 1 "
                    "ограничивает рост x1"));
  EXPECT_EQ(practice.claim(TClaim::infeasible).text,
            "все b ≥ 0: текущее базисное решение допустимо");
  // Wrong answers are recorded but change nothing else: the practice goes on from the same
  // tableau, as the two pivots below show.
  for (const TPracticeEntry& entry : practice.record()) {
    EXPECT_EQ(entry.verdict.kind, TVerdictKind::wrong);
  }
  EXPECT_FALSE(practice.ended());
  practice.choose(2, 1);
  practice.choose(1, 2);
  EXPECT_EQ(practice.claim(TClaim::unbounded).text,
            "все оценки ≥ 0: z не убывает ни по одному столбцу");
}

TEST(Practice, UndoTakesBackAnyNumberOfPivotsAndTheEnd) {
  TPractice practice;
  practice.start(Entered(Example()));
  // Copies are taken because the practice's own tableau changes with each pivot; the undo steps
  // are compared with them cell by cell.
  const TStepTableau start = practice.tableau();
  practice.choose(1, 2);
  const TStepTableau second = practice.tableau();
  practice.choose(2, 1);
  practice.claim(TClaim::optimum);
  ASSERT_TRUE(practice.ended());
  EXPECT_TRUE(practice.undo());  // the end
  EXPECT_FALSE(practice.ended());
  // Stating the end made no new tableau, so taking it back leaves table 3 in place. Only the next
  // undo returns to table 2.
  EXPECT_EQ(practice.table_number(), 3);
  EXPECT_TRUE(practice.undo());
  EXPECT_EQ(practice.tableau().cells, second.cells);
  EXPECT_TRUE(practice.undo());
  EXPECT_EQ(practice.tableau().cells, start.cells);
  EXPECT_EQ(practice.tableau().basis, start.basis);
  // At the first tableau there is nothing to take back. The refused undo also adds no entry, as
  // the list of eight lines below confirms.
  EXPECT_FALSE(practice.undo());
  // Another path from there.
  EXPECT_EQ(practice.choose(2, 1).kind, TVerdictKind::rule);
  // Undo and restart append to the record instead of erasing from it, so the lines below tell the
  // whole history, including the steps taken back.
  practice.restart();
  EXPECT_EQ(practice.table_number(), 1);
  EXPECT_EQ(practice.tableau().cells, start.cells);
  std::vector<std::string> lines;
  for (const TPracticeEntry& entry : practice.record()) lines.push_back(practice.entry_line(entry));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Выбор: x1, строка 2 — допустимо; правило самой отрицательной оценки "
                       "выбрало бы x2",
                       "Выбор: x2, строка 1 — верно: вводим x2, выводим x3 (строка 1), ведущий "
                       "элемент 5/3",
                       "Ответ: «оптимум» — " + typeset("верно: все оценки ≥ 0: оптимум, z = -13"),
                       "Отменён ответ «оптимум»", "Отменён шаг: снова таблица 2",
                       "Отменён шаг: снова таблица 1",
                       "Выбор: x2, строка 1 — верно: вводим x2, выводим x3 (строка 1), ведущий "
                       "элемент 2",
                       "Начать заново: снова таблица 1"}));
}

// Covers one entry of each kind that the copy has to hold: a refused choice, a hint, accepted
// pivots and the end. The hint makes no move, so x2 still has to be chosen after it.
TEST(Practice, TheCopyHoldsEveryTableauChoiceAndVerdict) {
  TPractice practice;
  practice.start(Solved(Example()));
  practice.choose(1, 1);
  practice.hint();
  practice.choose(2, 1);
  practice.choose(1, 2);
  practice.claim(TClaim::optimum);
  const std::string text = practice.plain_text();
  // The copy uses ASCII minus signs, so its parts below are written without typeset.
  EXPECT_EQ(text.find("\u2212"), std::string::npos);
  // Each part is searched for on its own, so the order is checked only inside a part. The long
  // first part fixes the tab-separated layout and the blank line after the title.
  for (const char* part :
       {"Решаю сам\n\nТаблица 1 · вторая фаза · z = "
        "0\nБазис\tx1\tx2\tx3\tx4\tb\nx3\t1\t2\t1\t0\t8\n"
        "x4\t3\t1\t0\t1\t9\nz\t-2\t-3\t0\t0\t0\n",
        "Выбор: x1, строка 1 — в строке 2 отношение 9/3 = 3 меньше, чем 8/1 = 8: после такого "
        "шага b2 станет -15\n",
        "Подсказка: самая отрицательная оценка, затем наименьшее отношение: вводим x2, выводим x3 "
        "(строка 1), ведущий элемент 2\n",
        "\nТаблица 2 · вторая фаза · z = -12\nБазис\tx1\tx2\tx3\tx4\tb\nx2\t1/2\t1\t1/2\t0\t4\n",
        "\nТаблица 3 · вторая фаза · z = -13\n", "x1\t1\t0\t-1/5\t2/5\t2\n",
        "Ответ: «оптимум» — верно: все оценки ≥ 0: оптимум, z = -13\n\nИтог: оптимум, z = -13\n",
        "совпадает с вашим"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

TEST(Practice, AnUnsolvedProblemWaitsForTheMainSolveToCompare) {
  TPractice practice;
  practice.start(Entered(Example()));
  PlayRulesToTheEnd(practice);
  ASSERT_TRUE(practice.ended());
  // The practice has ended, but no solve of this problem exists yet, so there is nothing to take
  // and the last summary line asks for one.
  EXPECT_FALSE(practice.take_main_solve());
  EXPECT_NE(practice.summary_lines().back().find("После «Решить»"), std::string::npos);
  solve();  // the same problem, solved now in the state
  EXPECT_TRUE(practice.take_main_solve());
  const std::vector<std::string> lines = practice.summary_lines();
  EXPECT_NE(lines[4].find("совпадает с вашим"), std::string::npos) << lines[4];
  // A solve of another problem is not this one's.
  SolveWithEngine(Lp({{1, 2}, {3, 1}}, {kLe, kLe}, {8, 10}, {-2, -3}));
  // The second b is 10 instead of 9. One changed number is enough for the solve to be another
  // problem's, even though an earlier solve has already been taken.
  EXPECT_FALSE(practice.take_main_solve());
}

// The >= rows are negated, so b starts as -1, -3, 10. Variable numbers run x1 to x5, then 6 for b
// and 7 for x0, although the window shows x0 before b; hence choose(7, row) enters x0.
TEST(Practice, AFirstPhaseLaysOutX0AndTheRowW) {
  // Minimise x1 + x2 subject to x1 >= 1, x2 >= 3, x1 + x2 <= 10.
  const LpProblem lp = Lp({{1, 0}, {0, 1}, {1, 1}}, {kGe, kGe, kLe}, {1, 3, 10}, {1, 1});
  TPractice practice;
  practice.start(Solved(lp));
  EXPECT_EQ(practice.stage(), TPracticeStage::first_phase_start);
  EXPECT_EQ(Header(practice.tableau()),
            (std::vector<std::string>{"Базис", "x1", "x2", "x3", "x4", "x5", "x0", "b"}));
  EXPECT_EQ(RowNames(practice.tableau()), (std::vector<std::string>{"x3", "x4", "x5", "z", "w"}));
  EXPECT_EQ(practice.heading(), "Таблица 1 · первая фаза · z = 0, x0 = 0");
  EXPECT_EQ(practice.choose(1, 2).text,
            "есть отрицательные b: первая фаза начинается с ввода x0 в строку с самой "
            "отрицательной правой частью");
  EXPECT_EQ(practice.choose(7, 3).text,
            "в строке 3 нет x0: b3 = 10 ≥ 0, а первая фаза ослабляет только строки с "
            "отрицательными b");
  // Row 1 would set x0 = 1, which lifts b2 only to -3 + 1 = -2. Row 2 sets x0 = 3, and then b1 =
  // -1 + 3 = 2, so the most negative row is the one that repairs the others.
  const TVerdict less_negative = practice.choose(7, 1);
  EXPECT_EQ(less_negative.text, typeset("в строке 2 b2 = -3 меньше, чем b1 = -1: после такого "
                                        "шага b2 станет -2"));
  EXPECT_EQ(less_negative.negative_b, -2);
  EXPECT_EQ(practice.claim(TClaim::infeasible).text,
            "есть отрицательные b: идёт первая фаза, сначала вводят x0");
  EXPECT_EQ(practice.choose(7, 2).text,
            typeset("верно: вводим x0, выводим x4 (строка 2), ведущий элемент -1: начало первой "
                    "фазы"));
  EXPECT_EQ(practice.stage(), TPracticeStage::first_phase);
  EXPECT_EQ(practice.claim(TClaim::unbounded).text,
            "в первой фазе минимум есть всегда: w = x0 не бывает меньше 0");
  EXPECT_EQ(PlayRulesToTheEnd(practice).kind, TVerdictKind::right);
  EXPECT_EQ(practice.end(), TClaim::optimum);
  // exact_results still holds the answer of the solve made in this test, and the literal 4 = 1 + 3
  // checks both against a hand-worked value.
  EXPECT_EQ(practice.tableau().z(), exact_results.z);
  EXPECT_EQ(practice.tableau().z(), 4);
  EXPECT_FALSE(practice.tableau().first_phase);
  // The first phase's passes were shown with x0 and w, and the second's without.
  bool saw_w = false;
  for (const TPracticeEntry& entry : practice.record()) {
    // tableau_after may be absent from an entry, so it is tested before use. Finding w in a
    // recorded tableau shows that the record keeps the first phase's tables as they were, although
    // the current one has dropped x0 and w.
    if (entry.tableau_after) saw_w = saw_w || RowNames(*entry.tableau_after).back() == "w";
  }
  EXPECT_TRUE(saw_w);
  EXPECT_EQ(RowNames(practice.tableau()).back(), "z");
  EXPECT_NE(practice.summary_lines()[4].find("совпадает с вашим"), std::string::npos);
}

// Both costs are -1 and the rule takes x2, whose entry -1 bounds nothing, so its own path ends
// without a pivot. The student may still enter x1; then the cost of x2 becomes -1 - 1 = -2 and its
// column is again without a positive entry.
TEST(Practice, AnUnboundedProblemEndsOnAColumnNothingBounds) {
  // Minimise -x1 - x2 subject to x1 - x2 <= 1.
  TPractice practice;
  practice.start(Solved(Lp({{1, -1}}, {kLe}, {1}, {-1, -1})));
  EXPECT_EQ(practice.choose(2, 1).text,
            "в столбце x2 нет положительных элементов: ни одна строка не ограничивает рост x2 — "
            "что это значит?");
  EXPECT_EQ(practice.choose(1, 1).text,
            "допустимо; правило самой отрицательной оценки выбрало бы x2");
  EXPECT_EQ(practice.claim(TClaim::optimum).text,
            typeset("оценка x2 равна -2 < 0: z ещё можно уменьшить"));
  const TVerdict end = practice.claim(TClaim::unbounded);
  EXPECT_EQ(end.text, typeset("верно: оценка x2 равна -2 < 0, а положительных элементов в столбце "
                              "x2 нет: z убывает без предела, минимума нет"));
  EXPECT_EQ(practice.end(), TClaim::unbounded);
  // With no optimum there is no line of values, so each later line stands one place earlier than
  // in the optimal case: the method's path is at 2 and the main solve at 3.
  const std::vector<std::string> lines = practice.summary_lines();
  EXPECT_EQ(lines[0], "Итог: минимума нет");
  EXPECT_EQ(lines[1].rfind("Ваш путь: 2 прохода", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "Путь метода по его правилам: 1 проход (шагов: 0), итог: минимума нет");
  EXPECT_NE(lines[3].find("минимума нет — совпадает с вашим"), std::string::npos) << lines[3];
}

// x0 enters row 2 at 3. The variable x2 can then rise only to 1, because row 1 has the smaller
// ratio, 1 against 3. So x0 stops at 3 - 1 = 2, the amount by which the two constraints contradict
// each other.
TEST(Practice, AnInfeasibleProblemEndsWithX0AboveZero) {
  // Minimise x1 subject to x1 + x2 <= 1, x1 + x2 >= 3.
  TPractice practice;
  practice.start(Solved(Lp({{1, 1}, {1, 1}}, {kLe, kGe}, {1, 3}, {1, 0})));
  EXPECT_EQ(practice.choose(6, 2).kind, TVerdictKind::rule);  // x0 into row 2
  EXPECT_EQ(practice.claim(TClaim::infeasible).text,
            typeset("оценка x2 в строке w равна -1 < 0: x0 ещё можно уменьшить"));
  EXPECT_EQ(practice.claim(TClaim::optimum).text,
            typeset("оценка x2 в строке w равна -1 < 0: x0 ещё можно уменьшить"));
  const TVerdict end = PlayRulesToTheEnd(practice);
  EXPECT_EQ(end.text,
            "верно: в строке w нет отрицательных оценок, а x0 = 2 > 0: допустимых "
            "решений нет");
  EXPECT_EQ(practice.end(), TClaim::infeasible);
  EXPECT_NE(practice.summary_lines()[3].find("допустимых решений нет — совпадает с вашим"),
            std::string::npos);
}

// The slack of an equality must be 0, so it is pivoted out before any cost is looked at, and
// claims are put off too. The student enters x2, leaving z = 8 - x1; the bound x1 <= 3 then gives
// 5.
TEST(Practice, EqualityRowsLoseTheirSlacksFirst) {
  // Minimise x1 + 2 x2 subject to x1 + x2 = 4, x1 <= 3: z = 5 at (3, 1).
  TPractice practice;
  practice.start(Solved(Lp({{1, 1}, {1, 0}}, {kEq, kLe}, {4, 3}, {1, 2})));
  EXPECT_EQ(practice.stage(), TPracticeStage::equalities);
  EXPECT_EQ(practice.heading(), "Таблица 1 · равенства · z = 0");
  EXPECT_EQ(practice.choose(1, 2).text,
            "сначала из базиса выводят дополнительные переменные равенств: x3 (строка 1)");
  EXPECT_EQ(practice.claim(TClaim::optimum).text,
            "сначала из базиса выводят дополнительные переменные равенств: x3 (строка 1)");
  EXPECT_EQ(practice.choose(2, 1).text,
            "допустимо; метод взял бы наибольший по модулю элемент "
            "строки 1: x1");
  // Letting x3 back in would allow x1 + x2 to differ from 4, so it is barred even though its
  // column is still shown.
  EXPECT_EQ(practice.choose(3, 2).text,
            "x3 — дополнительная переменная равенства (строка 1): она всегда равна 0 и в базис не "
            "входит");
  EXPECT_EQ(PlayRulesToTheEnd(practice).kind, TVerdictKind::right);
  EXPECT_EQ(practice.tableau().z(), 5);
  // An equality row that reads 0 = 3 can never hold.
  practice.start(Solved(Lp({{0, 0}, {1, 1}}, {kEq, kLe}, {3, 4}, {1, 1})));
  EXPECT_EQ(practice.choose(1, 2).text,
            "строка 1 (равенство) читается 0 = 3: шагов больше нет — что это значит?");
  EXPECT_EQ(practice.claim(TClaim::infeasible).text,
            "верно: строка 1 (равенство) читается 0 = 3, равенство не выполнить: допустимых "
            "решений нет");
  EXPECT_EQ(exact_results.certificate.outcome, TOutcome::infeasible);
}

// After x0 enters, rows 1 and 2 both have b = 1 and entry 1 under x1. Taking row 2 sets x1 = 1 and
// leaves row 1 as x0 - x3 - x4 = 0, so x0 stays basic at level 0.
TEST(Practice, X0LeftAtZeroInTheBasisLeavesOnAnyNonzeroEntry) {
  // Minimise x1 subject to x1 >= 1, x1 <= 1. When x1 enters, rows 1 (x0's) and 2 tie; the
  // method takes x0 out, the student keeps it at 0 in the basis.
  TPractice practice;
  practice.start(Solved(Lp({{1, 0}, {1, 0}}, {kGe, kLe}, {1, 1}, {1, 0})));
  ASSERT_EQ(practice.choose(6, 1).kind, TVerdictKind::rule);
  EXPECT_EQ(practice.choose(1, 2).text,
            "допустимо; в первой фазе при равных отношениях выводят x0: строка 1");
  ASSERT_EQ(practice.stage(), TPracticeStage::x0_out);
  EXPECT_EQ(practice.choose(3, 2).text,
            "x0 = 0 осталась в базисе (строка 1): её выводят, ведущий элемент — любой ненулевой "
            "элемент строки 1");
  EXPECT_EQ(practice.choose(2, 1).text,
            "в строке 1 элемент столбца x2 равен 0: на 0 строку не "
            "разделить");
  EXPECT_EQ(practice.claim(TClaim::infeasible).text,
            "x0 = 0: допустимое решение найдено, осталось вывести x0 из базиса (строка 1)");
  // A negative pivot is allowed here: the level is 0 / -1 = 0, so no b changes. The entries of x3
  // and x4 are both -1, and the method's tie goes to x4.
  EXPECT_EQ(practice.choose(3, 1).text,
            "допустимо; метод взял бы наибольший по модулю элемент строки 1: x4");
  EXPECT_FALSE(practice.tableau().first_phase);
  // Returns to the tableau with x0 still basic, so that the method's own choice can be judged from
  // the same position.
  practice.undo();
  EXPECT_EQ(practice.choose(4, 1).text,
            typeset("верно: вводим x4, выводим x0 (строка 1), ведущий элемент -1: x0 = 0 уходит "
                    "из базиса, конец первой фазы"));
  EXPECT_EQ(practice.stage(), TPracticeStage::second_phase);
  EXPECT_EQ(PlayRulesToTheEnd(practice).kind, TVerdictKind::right);
  EXPECT_EQ(practice.tableau().z(), 1);
}

// The rows at level 0 that bound column `var`, lowest first.
std::vector<int> RowsAtZero(const TStepTableau& t, int var) {
  // While every b is >= 0, no ratio can be below 0, so when this list is not empty it is the whole
  // tie for the smallest ratio. Rows are numbered from 1.
  std::vector<int> rows;
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, var)) > 0 && sgn(t.at(r, t.b_col())) == 0) rows.push_back(r);
  }
  return rows;
}

TEST(Practice, TheLexicographicRuleLeavesTheCycleOfTheLowerRow) {
  // From the slack basis the most negative cost cycles on this problem for ever when ties at
  // level 0 go to the lower row, in exact arithmetic too; the optimum is -19/5.
  const LpProblem lp{4,
                     6,
                     {{2, 28, -16, -21, 1, -16},
                      {23, -12, -13, 3, -7, -24},
                      {-11, 6, 10, 29, 5, -6},
                      {8, 6, 8, 5, 8, 0}},
                     {0, 0, 0, 6},
                     {8, 1, -4, -8, 7, 1},
                     {kLe, kLe, kLe, kLe}};
  TPractice practice;
  practice.start(Solved(lp));
  {
    // The lower row among ties: a basis comes back.
    TStepTableau t = practice.tableau();
    // The entering choice depends only on the problem and the tableau, and the row choice on the
    // tableau. A basis that comes back in the same row order therefore brings the same pivots
    // again, which is what a cycle means.
    std::vector<std::vector<int>> seen{t.basis};
    bool cycled = false;
    for (int k = 0; k < 100 && !cycled; ++k) {
      const int v = rule_entering_var(practice.problem(), t);
      ASSERT_NE(v, 0);
      const std::vector<int> tied = RowsAtZero(t, v);
      // Each pivot up to the repeat must be degenerate. One at a positive level would lower z, and
      // the earlier basis could not come back.
      ASSERT_FALSE(tied.empty());
      ASSERT_TRUE(pivot_tableau(t, t.slot_of(v), tied.front()));
      cycled = std::find(seen.begin(), seen.end(), t.basis) != seen.end();
      seen.push_back(t.basis);
    }
    EXPECT_TRUE(cycled);
  }
  // The rules' path as the practice works it out by itself. The loop below replays it move by
  // move, and the final check asks for the same number of pivots.
  const TPractice::TRulePath& path = practice.rule_path();
  ASSERT_TRUE(path.finished);
  EXPECT_EQ(path.end, TClaim::optimum);
  bool lexicographic_seen = false;
  bool differs_seen = false;
  for (int k = 0; k < 1000 && !practice.ended(); ++k) {
    const TMove move = rule_move(practice.position());
    if (move.lexicographic && !lexicographic_seen) {
      lexicographic_seen = true;
      EXPECT_NE(practice.hint_text(move).find("лексикографически меньшая"), std::string::npos);
    }
    // Where the lower row of the tie is not the rule's, it is still a valid pivot, which the
    // lexicographic rule would not choose.
    const std::vector<int> tied =
        move.is_claim ? std::vector<int>{} : RowsAtZero(practice.tableau(), move.var);
    if (move.lexicographic && !tied.empty() && tied.front() != move.row && !differs_seen) {
      differs_seen = true;
      // check_pivot only judges, so the rule's move can still be played from the same position
      // afterwards.
      EXPECT_EQ(check_pivot(practice.position(), move.var, tied.front()).text,
                "допустимо; при нулевых отношениях выводят лексикографически меньшую строку "
                "(её элементы в столбцах базиса, с которого начались вырожденные шаги, "
                "делённые на ведущий элемент): строка " +
                    std::to_string(move.row));
    }
    PlayRuleMove(practice);
  }
  EXPECT_TRUE(lexicographic_seen);
  EXPECT_TRUE(differs_seen);
  EXPECT_EQ(practice.end(), TClaim::optimum);
  EXPECT_EQ(practice.tableau().z(), mpq_class(-19, 5));
  EXPECT_EQ(practice.pivots(), path.pivots);
}

// The simulated student's dice.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  // A number from 0 to n - 1; n must be positive, as the remainder divides by it. The SplitMix64
  // step is written out so that a seed gives the same plays with every standard library, which
  // std::uniform_int_distribution does not promise.
  int below(int n) {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<int>((z ^ (z >> 31)) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_;
};

bool EqualitySlack(const TExactProblem& p, int v) {
  // Slacks follow the problem's variables: with 2 variables and 2 rows, x3 reads equality[0] and
  // x4 reads equality[1]. The numbers of b and x0 lie above vars + rows and give false.
  return v > p.vars && v <= p.vars + p.rows && p.equality[v - p.vars - 1];
}

// Whether the method may make the pivot, from its definition rather than the checker's steps:
// the stage's row and column, and (outside the equality rows, whose pivots may leave a b
// below 0 for the first phase) every b of the next tableau >= 0, worked out here.
bool MethodMayMake(const TExactProblem& p, const TStepTableau& t, TPracticeStage stage, int var,
                   int row) {
  // x0 has the highest number and b the one just below it, so the range admits b and the last test
  // has to take it out.
  if (row < 1 || row > t.rows || var < 1 || var > t.x0() || var == t.b_col()) return false;
  const int slot = t.slot_of(var);
  // A slot of 0 means that the variable is not in a free column, as when it is basic. The slot
  // vars + 1 exists for choice only while the first phase is on.
  if (slot == 0 || slot > (t.first_phase ? t.vars + 1 : t.vars)) return false;
  const mpq_class& e = t.at(row, var);
  if (sgn(e) == 0) return false;
  bool b_stays = true;
  const mpq_class level = t.at(row, t.b_col()) / e;  // of the entering variable
  for (int i = 1; i <= t.rows; ++i) {
    // The entering variable takes the level in its row, and each other b loses its entry times
    // that level. No ratios are compared, so this stays independent of the checker's reasoning.
    const mpq_class next = i == row ? level : t.at(i, t.b_col()) - t.at(i, var) * level;
    b_stays = b_stays && sgn(next) >= 0;
  }
  switch (stage) {
    case TPracticeStage::equalities:
      // b_stays is left out on purpose, since a pivot here may push a b below 0. The nonzero entry
      // checked above is the only demand on the element.
      return EqualitySlack(p, t.basis[row]) && may_enter(p, var);
    case TPracticeStage::first_phase_start:
      // The entry may be negative here, because rows with a negative b hold -1 under x0. Requiring
      // every new b to be >= 0 is what singles out the most negative row.
      return var == t.x0() && b_stays;
    case TPracticeStage::x0_out: {
      if (t.basis[row] != t.x0()) return false;
      // x0 has to leave in any case. A variable that normally may not enter is accepted only if no
      // permitted one has a nonzero entry in the row.
      bool other = false;  // a variable that may enter has a nonzero entry in the row
      for (int j = 1; j <= t.vars + 1; ++j) {
        const int v = t.free_vars[j];
        other = other || (v != 0 && may_enter(p, v) && sgn(t.at(row, v)) != 0);
      }
      EXPECT_TRUE(b_stays);  // x0's row is at level 0
      return may_enter(p, var) || !other;
    }
    case TPracticeStage::first_phase:
    case TPracticeStage::second_phase:
      // The sign of the entry is needed besides b_stays. In a row with b = 0 a negative entry
      // gives level 0 and keeps every b, yet such a row does not bound the entering variable. The
      // cost is read from cost_row, so one condition serves both phases.
      return may_enter(p, var) && sgn(t.at(t.cost_row(), var)) < 0 && sgn(e) > 0 && b_stays;
  }
  return false;
}

struct Cell {
  int var;
  int row;
};

// Every cell the window shows: the names' column, the variables (x0's while the first phase is
// on), b; the constraint rows, z and w.
std::vector<Cell> ShownCells(const TStepTableau& t) {
  std::vector<Cell> cells;
  const TTableauTexts texts = tableau_texts(t);
  for (int row : texts.rows) {
    cells.push_back({0, row});
    for (int col : texts.columns) cells.push_back({col, row});
  }
  return cells;
}

// TOutcome::pending has no claim that matches it, which is why the caller first makes sure that
// the outcome is settled.
TOutcome OutcomeOf(TClaim claim) {
  return claim == TClaim::optimum     ? TOutcome::optimum
         : claim == TClaim::unbounded ? TOutcome::unbounded
                                      : TOutcome::infeasible;
}

struct Shape {
  int rows;
  int vars;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.rows << "x" << s.vars; }

class SimulatedStudent : public testing::TestWithParam<Shape> {};

// There are 36 shapes, so this makes 36·80 = 2880 problems.
constexpr int kProblemsPerShape = 80;

// Plays one problem with random valid pivots (the rules' own once a run of degenerate pivots
// is long enough to be a cycle), judging every cell and every claim on the way.
void PlayProblem(const LpProblem& lp, std::uint64_t seed) {
  TPractice practice;
  practice.start(Solved(lp));
  const TOutcome certified = exact_results.certificate.outcome;
  // A fatal assertion leaves only this function, so the caller has to look for a failure before it
  // goes on.
  ASSERT_NE(certified, TOutcome::pending);
  Dice dice(seed);
  constexpr int kRunThatMayCycle = 50;
  int degenerate_run = 0;
  for (int step = 0; step < 3000 && !practice.ended(); ++step) {
    const TStepTableau& t = practice.tableau();
    // Taken before the pivot, because the check on b after it depends on the stage in which the
    // choice was made.
    const TPracticeStage stage = practice.stage();
    const TPracticePosition at = practice.position();
    std::vector<Cell> valid;
    for (const Cell& cell : ShownCells(t)) {
      const TVerdict verdict = check_pivot(at, cell.var, cell.row);
      // Both directions count: refusing a pivot that the method allows fails the test just as
      // accepting a forbidden one does.
      ASSERT_EQ(verdict.accepted(), MethodMayMake(practice.problem(), t, stage, cell.var, cell.row))
          << "x" << cell.var << ", row " << cell.row << ", stage " << static_cast<int>(stage)
          << ": " << verdict.text;
      EXPECT_FALSE(verdict.text.empty());
      if (verdict.accepted()) valid.push_back(cell);
      if (verdict.negative_row != 0) {
        // The b named is the one the pivot would leave below 0.
        TStepTableau next = t;
        ASSERT_TRUE(pivot_tableau(next, next.slot_of(cell.var), cell.row));
        EXPECT_EQ(next.at(verdict.negative_row, next.b_col()), verdict.negative_b);
        EXPECT_LT(sgn(verdict.negative_b), 0);
      }
    }
    std::vector<TClaim> right;
    for (TClaim claim : {TClaim::optimum, TClaim::unbounded, TClaim::infeasible}) {
      const TVerdict verdict = check_claim(at, claim);
      EXPECT_FALSE(verdict.text.empty());
      if (verdict.kind == TVerdictKind::right) right.push_back(claim);
    }
    // Two right answers would contradict each other. One may be right while valid pivots remain,
    // as when one column is unbounded and another can still enter.
    ASSERT_LE(right.size(), 1u);
    const TMove rule = rule_move(at);
    if (rule.is_claim) {
      // Where the rules stop, exactly their claim must be right.
      ASSERT_EQ(right, std::vector<TClaim>{rule.claim});
    } else {
      EXPECT_EQ(check_pivot(at, rule.var, rule.row).kind, TVerdictKind::rule);
    }
    // With no pivot left the end must be stated. If both are possible, a coin decides, so paths
    // that pass by an early end are played too.
    if (valid.empty() || (!right.empty() && dice.below(2) == 0)) {
      ASSERT_FALSE(right.empty()) << "no pivot and no end";
      practice.claim(right[0]);
      break;
    }
    // Random pivots at level 0 may return to an old basis without end. After 50 in a row the
    // rules' move is taken until a pivot at a positive level resets the count; if the rules would
    // claim an end, the choice stays random.
    const bool cycling = degenerate_run >= kRunThatMayCycle && !rule.is_claim;
    const Cell chosen =
        cycling ? Cell{rule.var, rule.row}
                : valid[static_cast<size_t>(dice.below(static_cast<int>(valid.size())))];
    const bool descent =
        stage == TPracticeStage::first_phase || stage == TPracticeStage::second_phase;
    // Must be worked out before choose, since it reads b in the row of the tableau being left.
    // Equality pivots and the entry of x0 reset the run, as they are not part of a descent on the
    // cost row.
    degenerate_run = descent && sgn(t.at(chosen.row, t.b_col())) == 0 ? degenerate_run + 1 : 0;
    ASSERT_TRUE(practice.choose(chosen.var, chosen.row).accepted());
    if (stage != TPracticeStage::equalities) {
      // The tableau is asked for again because the pivot has replaced the one judged above. After
      // an equality pivot the check is skipped, since a negative b is then left to the first
      // phase.
      for (int r = 1; r <= practice.tableau().rows; ++r) {
        ASSERT_GE(sgn(practice.tableau().at(r, practice.tableau().b_col())), 0);
      }
    }
  }
  ASSERT_TRUE(practice.ended()) << "the student did not finish";
  EXPECT_EQ(OutcomeOf(*practice.end()), certified);
  if (certified == TOutcome::optimum) {
    // Only z is compared: different paths may end at different optimal points, but the minimum is
    // the same.
    EXPECT_EQ(practice.tableau().z(), exact_results.z);
  }
  EXPECT_EQ(OutcomeOf(practice.rule_path().end), certified);
  const std::vector<std::string> lines = practice.summary_lines();
  // The line is searched for because its place depends on the outcome: the line of values appears
  // only with an optimum.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("— совпадает с вашим") != std::string::npos;
  }));
}

TEST_P(SimulatedStudent, ReachesTheCertifiedOutcomeOnEveryValidPath) {
  const Shape shape = GetParam();
  const RandomFamily families[] = {RandomFamily::any_sense, RandomFamily::inequalities_only,
                                   RandomFamily::feasible_origin,
                                   RandomFamily::hidden_feasible_point};
  for (int k = 0; k < kProblemsPerShape; ++k) {
    RandomRecipe recipe;
    // The shape's part lies between 101 and 606, less than one step of 7919, so no two problems
    // share a seed. For 2x3 and k = 1 it is 7919 + 203 = 8122. The same seed also drives the
    // student's dice.
    recipe.seed = 7919u * static_cast<std::uint64_t>(k) +
                  static_cast<std::uint64_t>(100 * shape.rows + shape.vars);
    recipe.rows = shape.rows;
    recipe.vars = shape.vars;
    recipe.family = families[k % 4];
    // Every fifth problem has nonnegative costs. As 4 and 5 have no common factor, the choice
    // falls on each family in turn: k = 4, 9, 14 and 19 meet families 0, 1, 2 and 3.
    recipe.nonnegative_costs = k % 5 == 4;
    const LpProblem lp = RandomProblem(recipe);
    // Adds the recipe to any failure message, so the random problem can be built again from it.
    SCOPED_TRACE(Describe(recipe));
    PlayProblem(lp, recipe.seed);
    // Stops at the first problem that fails fatally, so its message is not followed by those of
    // later ones.
    if (HasFatalFailure()) return;
  }
}

std::vector<Shape> AllShapes() {
  std::vector<Shape> shapes;
  for (int rows = 1; rows <= 6; ++rows) {
    for (int vars = 1; vars <= 6; ++vars) shapes.push_back({rows, vars});
  }
  return shapes;
}

INSTANTIATE_TEST_SUITE_P(UpToSixBySix, SimulatedStudent, testing::ValuesIn(AllShapes()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence a
                           // plain "x" between the sizes, as in 2x3.
                           return std::to_string(info.param.rows) + "x" +
                                  std::to_string(info.param.vars);
                         });

}  // namespace
