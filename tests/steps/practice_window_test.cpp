// The practice window "Решаю сам" on the real windows, offscreen: opened from the results'
// context menu and from the steps window, the example solved by the rules with clicks and off
// them with the keyboard, the verdict on each kind of wrong choice, undo and restart, the copy;
// a first-phase, an unbounded and an infeasible problem played to their ends with the hints;
// the window's place, its keys and its accessible names.
#include "steps/practice_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include "steps/steps_window.h"
#include "tests/windows/main_window_fixture.h"

namespace {

const QString kMinus = QStringLiteral("\u2212");

// The table as the window writes it, minus signs and all.
QStringList practice_table_texts(const QTableWidget* table) { return typeset(table_texts(table)); }

class PracticeWindow : public MainWindowTest {
 protected:
  TPracticeWindow* window() const { return Form1->practice_window(); }
  QTableWidget* table() const { return window()->table(); }

  void solve_example() {
    enter_and_solve(2, 2, {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  }

  // The results' context menu, opened by a right click on the grid, and its item "Решаю сам…".
  QAction* menu_item() { return results_menu_item("Решаю сам…"); }

  void open_from_menu() {
    QAction* item = menu_item();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Form1->results_menu()->hide();
    ASSERT_TRUE(window()->isVisible());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  }

  // A click on the cell of tableau column `var` (0: the names) in tableau row `row`.
  void click_cell(int var, int row) {
    const QPoint cell = window()->grid_cell(var, row);
    ASSERT_GE(cell.x(), 0) << "no cell x" << var << ", row " << row;
    QTableWidgetItem* item = table()->item(cell.y(), cell.x());
    table()->scrollToItem(item);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table()->visualItemRect(item).center());
  }

  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  QString verdict() const { return window()->verdict()->text(); }
  QString journal() const { return window()->journal()->toPlainText(); }

  // Plays the method's moves to the end with the keyboard: "Подсказка" puts the cursor on the
  // rules' pivot, Enter makes it; an end the hint names is stated with its button.
  void play_hints_to_the_end() {
    for (int k = 0; k < 50 && !window()->practice().ended(); ++k) {
      window()->hint_button()->click();
      const TMove move = rule_move(window()->practice().position());
      if (move.is_claim) {
        QPushButton* button = move.claim == TClaim::optimum     ? window()->optimum_button()
                              : move.claim == TClaim::unbounded ? window()->unbounded_button()
                                                                : window()->infeasible_button();
        button->click();
        break;
      }
      ASSERT_EQ(table()->currentItem(), table()->item(window()->grid_cell(move.var, move.row).y(),
                                                      window()->grid_cell(move.var, move.row).x()));
      ASSERT_EQ(QApplication::focusWidget(), table());
      key(Qt::Key_Return);
      ASSERT_TRUE(verdict().startsWith("Выбор: ")) << verdict().toStdString();
      ASSERT_TRUE(verdict().contains(" — верно: ")) << verdict().toStdString();
    }
    ASSERT_TRUE(window()->practice().ended());
  }
};

TEST_F(PracticeWindow, TheExampleByTheRulesWithClicks) {
  solve_example();
  open_from_menu();
  EXPECT_EQ(window()->windowTitle(), "Решаю сам");
  EXPECT_EQ(window()->heading()->text(), "Таблица 1 · вторая фаза · z = 0");
  EXPECT_EQ(practice_table_texts(table()),
            typeset("Базис|x1|x2|x3|x4|b\nx3|1|2|1|0|8\nx4|3|1|0|1|9\n"
                    "z|-2|-3|0|0|0")
                .split(u'\n'));
  EXPECT_FALSE(window()->undo_button()->isEnabled());
  click_cell(2, 1);
  EXPECT_EQ(verdict(),
            "Выбор: x2, строка 1 — верно: вводим x2, выводим x3 (строка 1), ведущий элемент 2");
  EXPECT_EQ(practice_table_texts(table()), typeset("Базис|x1|x2|x3|x4|b\nx2|1/2|1|1/2|0|4\n"
                                                   "x4|5/2|0|-1/2|1|5\nz|-1/2|0|3/2|0|12")
                                               .split(u'\n'));
  EXPECT_EQ(window()->heading()->text(), typeset("Таблица 2 · вторая фаза · z = -12"));
  click_cell(1, 2);
  EXPECT_EQ(verdict(),
            "Выбор: x1, строка 2 — верно: вводим x1, выводим x4 (строка 2), ведущий элемент 5/2");
  window()->optimum_button()->click();
  EXPECT_EQ(verdict(), typeset("Ответ: «оптимум» — верно: все оценки ≥ 0: оптимум, z = -13"));
  EXPECT_EQ(window()->heading()->text(),
            typeset("Таблица 3 · вторая фаза · z = -13 · конец: оптимум"));
  EXPECT_FALSE(window()->optimum_button()->isEnabled());
  EXPECT_FALSE(window()->hint_button()->isEnabled());
  for (const QString& line :
       {typeset("Итог: оптимум, z = -13"), QString("Значения: x1 = 2, x2 = 3, x3 = 0, x4 = 0"),
        QString("Путь метода по его правилам: 3 прохода (шагов: 2), итог: оптимум"),
        typeset("Главное окно (3 прохода, ответ проверен сертификатом в точной арифметике): "
                "оптимум, z = -13 — совпадает с вашим")}) {
    EXPECT_TRUE(journal().split(u'\n').contains(line)) << line.toStdString();
  }
}

TEST_F(PracticeWindow, TheExampleOffTheRulesWithTheKeyboard) {
  solve_example();
  open_from_menu();
  ASSERT_EQ(QApplication::focusWidget(), table());
  // The cursor starts on x1 of row 1; x1 enters at row 2 first.
  ASSERT_EQ(table()->currentRow(), 0);
  ASSERT_EQ(table()->currentColumn(), 1);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(verdict(),
            "Выбор: x1, строка 2 — допустимо; правило самой отрицательной оценки выбрало бы x2");
  EXPECT_EQ(window()->heading()->text(), typeset("Таблица 2 · вторая фаза · z = -6"));
  key(Qt::Key_Up);
  key(Qt::Key_Right);
  key(Qt::Key_Enter);
  EXPECT_EQ(verdict(),
            "Выбор: x2, строка 1 — верно: вводим x2, выводим x3 (строка 1), ведущий элемент 5/3");
  window()->optimum_button()->click();
  EXPECT_TRUE(window()->practice().ended());
  EXPECT_EQ(window()->practice().tableau().z(), -13);
  EXPECT_TRUE(journal().contains(typeset("Итог: оптимум, z = -13")));
  EXPECT_TRUE(journal().contains("из них не по правилу метода: 1"));
  EXPECT_TRUE(journal().contains("— совпадает с вашим"));
  // Ctrl+Z takes back the end, then each pivot.
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(window()->practice().ended());
  EXPECT_TRUE(window()->optimum_button()->isEnabled());
  EXPECT_FALSE(journal().contains("Итог:"));
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window()->heading()->text(), "Таблица 1 · вторая фаза · z = 0");
  EXPECT_EQ(verdict(), "Отменён шаг: снова таблица 1");
  EXPECT_FALSE(window()->undo_button()->isEnabled());
  key(Qt::Key_Z, Qt::ControlModifier);  // nothing more to take back
  EXPECT_EQ(window()->heading()->text(), "Таблица 1 · вторая фаза · z = 0");
}

struct WrongCell {
  const char* name;
  int var;
  int row;
  const char* verdict;  // ASCII minus signs
};

void PrintTo(const WrongCell& c, std::ostream* os) { *os << c.name; }

class WrongCells : public PracticeWindow, public testing::WithParamInterface<WrongCell> {};

TEST_P(WrongCells, AreRefusedWithTheirReasonAndMarked) {
  const WrongCell& c = GetParam();
  solve_example();
  open_from_menu();
  const QStringList before = practice_table_texts(table());
  click_cell(c.var, c.row);
  EXPECT_EQ(verdict(), typeset(QString::fromUtf8(c.verdict)));
  EXPECT_EQ(practice_table_texts(table()), before);
  EXPECT_EQ(window()->practice().table_number(), 1);
  const QPoint cell = window()->grid_cell(c.var, c.row);
  EXPECT_TRUE(table()->item(cell.y(), cell.x())->font().bold());
  EXPECT_TRUE(journal().endsWith(verdict()));
  EXPECT_EQ(window()->verdict()->accessibleDescription(), verdict());
}

INSTANTIATE_TEST_SUITE_P(
    OnTheExample, WrongCells,
    testing::Values(
        WrongCell{"RatioNotTheSmallest", 1, 1,
                  "Выбор: x1, строка 1 — в строке 2 отношение 9/3 = 3 меньше, чем 8/1 = 8: после "
                  "такого шага b2 станет -15"},
        WrongCell{"BasicColumn", 4, 2,
                  "Выбор: x4, строка 2 — x4 уже в базисе (строка 2): вводят небазисную переменную"},
        WrongCell{"ColumnB", 5, 2,
                  "Выбор: b, строка 2 — столбец b — правые части, а не переменная: в базис вводят "
                  "переменную"},
        WrongCell{"RowZ", 1, 3,
                  "Выбор: x1, строка z — ведущий элемент выбирают в строке ограничения, а не в "
                  "строке z"},
        WrongCell{"NamesColumn", 0, 2,
                  "Выбор: «Базис», строка 2 — в столбце «Базис» — имена базисных переменных: "
                  "выберите число в таблице"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PracticeWindow, WrongEndsAndCostsAreExplained) {
  solve_example();
  open_from_menu();
  window()->optimum_button()->click();
  EXPECT_EQ(verdict(), typeset("Ответ: «оптимум» — оценка x2 равна -3 < 0: z ещё можно уменьшить"));
  window()->infeasible_button()->click();
  EXPECT_EQ(verdict(),
            "Ответ: «допустимых решений нет» — все b ≥ 0: текущее базисное решение допустимо");
  // "Минимума нет" speaks of the column under the cursor, x1.
  window()->unbounded_button()->click();
  EXPECT_EQ(verdict(),
            typeset("Ответ: «минимума нет» — в столбце x1 (оценка -2) есть "
                    "положительный элемент 1 в строке 1: строка 1 ограничивает рост x1"));
  EXPECT_FALSE(window()->practice().ended());
  click_cell(2, 1);
  click_cell(3, 2);
  EXPECT_EQ(verdict(), "Выбор: x3, строка 2 — оценка x3 равна 3/2 ≥ 0: z не уменьшится");
}

TEST_F(PracticeWindow, StartsAgainAndCopiesTheWholeAttempt) {
  solve_example();
  open_from_menu();
  click_cell(1, 1);  // refused
  click_cell(2, 1);
  window()->restart_button()->click();
  EXPECT_EQ(window()->heading()->text(), "Таблица 1 · вторая фаза · z = 0");
  EXPECT_EQ(verdict(), "Начать заново: снова таблица 1");
  window()->hint_button()->click();
  EXPECT_EQ(verdict(),
            "Подсказка: самая отрицательная оценка, затем наименьшее отношение: "
            "вводим x2, выводим x3 (строка 1), ведущий элемент 2");
  // The hint marks the rules' pivot as the steps window does and puts the cursor on it.
  const QPoint pivot = window()->grid_cell(2, 1);
  EXPECT_EQ(table()->currentRow(), pivot.y());
  EXPECT_EQ(table()->currentColumn(), pivot.x());
  EXPECT_TRUE(table()->item(pivot.y(), pivot.x())->font().bold());
  window()->copy_button()->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(
      copied.startsWith("Решаю сам\n\nТаблица 1 · вторая фаза · z = 0\n"
                        "Базис\tx1\tx2\tx3\tx4\tb\nx3\t1\t2\t1\t0\t8\n"));
  EXPECT_FALSE(copied.contains(kMinus));
  for (const char* line :
       {"Выбор: x1, строка 1 — в строке 2 отношение 9/3 = 3 меньше, чем 8/1 = 8: после такого шага "
        "b2 станет -15\n",
        "Выбор: x2, строка 1 — верно: вводим x2, выводим x3 (строка 1), ведущий элемент 2\n\n"
        "Таблица 2 · вторая фаза · z = -12\nБазис\tx1\tx2\tx3\tx4\tb\nx2\t1/2\t1\t1/2\t0\t4\n",
        "Начать заново: снова таблица 1\nПодсказка: "}) {
    EXPECT_TRUE(copied.contains(QString::fromUtf8(line))) << line;
  }
}

TEST_F(PracticeWindow, FirstPhaseWithX0AndTheRowWToTheEnd) {
  // Minimise x1 + x2 subject to x1 >= 1, x2 >= 3, x1 + x2 <= 10: z = 4.
  enter_and_solve(3, 2, {{"1", "0", ">=", "1"}, {"0", "1", ">=", "3"}, {"1", "1", "<=", "10"}},
                  {"1", "1"});
  open_from_menu();
  EXPECT_EQ(practice_table_texts(table()).value(0), "Базис|x1|x2|x3|x4|x5|x0|b");
  EXPECT_EQ(practice_table_texts(table()).value(4), "z|1|1|0|0|0|0|0");
  EXPECT_EQ(practice_table_texts(table()).value(5), "w|0|0|0|0|0|1|0");
  EXPECT_EQ(window()->heading()->text(), "Таблица 1 · первая фаза · z = 0, x0 = 0");
  click_cell(7, 1);
  EXPECT_EQ(verdict(), typeset("Выбор: x0, строка 1 — в строке 2 b2 = -3 меньше, чем b1 = -1: "
                               "после такого шага b2 станет -2"));
  play_hints_to_the_end();
  EXPECT_EQ(window()->practice().end(), TClaim::optimum);
  EXPECT_EQ(window()->practice().tableau().z(), 4);
  EXPECT_EQ(practice_table_texts(table()).value(0), "Базис|x1|x2|x3|x4|x5|b");  // x0 gone
  EXPECT_TRUE(journal().contains("оптимум, z = 4 — совпадает с вашим"));
  EXPECT_TRUE(window()->plain_text().contains("\tx0\tb\n"));
  EXPECT_TRUE(window()->plain_text().contains("\nw\t"));
}

TEST_F(PracticeWindow, AnUnboundedProblemToTheEnd) {
  // Minimise -x1 - x2 subject to x1 - x2 <= 1.
  enter_and_solve(1, 2, {{"1", "-1", "<=", "1"}}, {"-1", "-1"});
  ASSERT_EQ(message_texts().size(), 1);
  // The results are hidden after this outcome: the practice opens from the steps window.
  Form1->open_steps();
  QPushButton* practice = Form1->steps_window()->practice_button();
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(practice->text(), "Решаю сам…");
  ASSERT_TRUE(practice->isEnabled());
  practice->click();
  ASSERT_TRUE(window()->isVisible());
  QApplication::setActiveWindow(window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  click_cell(2, 1);
  EXPECT_EQ(verdict(),
            "Выбор: x2, строка 1 — в столбце x2 нет положительных элементов: ни одна "
            "строка не ограничивает рост x2 — что это значит?");
  play_hints_to_the_end();
  EXPECT_EQ(verdict(), typeset("Ответ: «минимума нет» — верно: оценка x2 равна -1 < 0, а "
                               "положительных элементов в столбце x2 нет: z убывает без предела, "
                               "минимума нет"));
  EXPECT_TRUE(journal().contains("минимума нет — совпадает с вашим"));
}

TEST_F(PracticeWindow, AnInfeasibleProblemToTheEnd) {
  // Minimise x1 subject to x1 + x2 <= 1, x1 + x2 >= 3.
  enter_and_solve(2, 2, {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "0"});
  Form1->open_steps();
  Form1->steps_window()->practice_button()->click();
  ASSERT_TRUE(window()->isVisible());
  QApplication::setActiveWindow(window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  play_hints_to_the_end();
  EXPECT_EQ(verdict(),
            "Ответ: «допустимых решений нет» — верно: в строке w нет отрицательных "
            "оценок, а x0 = 2 > 0: допустимых решений нет");
  EXPECT_TRUE(journal().contains("допустимых решений нет — совпадает с вашим"));
  EXPECT_TRUE(journal().contains("Множители строк"));  // the main solve's certificate
}

TEST_F(PracticeWindow, TheProblemLastEnteredSolvedOrNot) {
  QMenu* menu = Form1->results_menu();
  // Before a problem is entered there is nothing to practise on.
  QAction* item = menu_item();
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  menu->hide();
  solve_example();
  open_from_menu();
  // A new problem entered and not solved: the attempt goes on with a notice until it starts
  // again, on the new problem.
  type_problem({{"1", "2", "<=", "8"}, {"3", "1", "<=", "12"}}, {"-2", "-3"});
  Form1->Button2->click();
  EXPECT_TRUE(window()->notice()->isVisibleTo(window()));
  EXPECT_EQ(window()->notice()->text(), "задача изменена — «Начать заново» возьмёт новую");
  EXPECT_EQ(practice_table_texts(table()).value(2), "x4|3|1|0|1|9");
  window()->restart_button()->click();
  EXPECT_FALSE(window()->notice()->isVisibleTo(window()));
  // The rows the engine solves: a new entry drops the row the last solve reserved for a
  // what-if constraint, as it drops every what-if row.
  EXPECT_EQ(practice_table_texts(table()).value(2), "x4|3|1|0|1|12");
  EXPECT_EQ(practice_table_texts(table()).value(3), "z|−2|−3|0|0|0");
  play_hints_to_the_end();
  EXPECT_TRUE(journal().contains("Проверенного ответа главного окна пока нет"));
  Form1->Button1->click();  // "Решить": the attempt's end now compares with the solve
  EXPECT_TRUE(journal().contains("— совпадает с вашим"));
  // After the settings have discarded the problem, neither the menu nor the steps offer it.
  use_counts(2, 2);
  item = menu_item();
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  menu->hide();
  EXPECT_FALSE(Form1->steps_window()->practice_button()->isEnabled());
}

TEST_F(PracticeWindow, ADialogOfTheMainWindowBesideItInsideTheScreen) {
  solve_example();
  open_from_menu();
  EXPECT_EQ(window()->windowType(), Qt::Dialog);
  EXPECT_EQ(window()->parentWidget(), Form1);
  ASSERT_NE(window()->windowHandle(), nullptr);
  EXPECT_EQ(window()->windowHandle()->transientParent(), Form1->windowHandle());
  EXPECT_EQ(window()->windowModality(), Qt::NonModal);
  EXPECT_EQ(window()->font().pixelSize(), 11);
  const QRect screen = Form1->screen()->availableGeometry();
  const QRect placed = window()->frameGeometry();
  EXPECT_TRUE(screen.contains(placed))
      << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  EXPECT_EQ(placed.left(),
            std::min(Form1->frameGeometry().right() + 1, screen.right() + 1 - placed.width()));
  EXPECT_EQ(placed.top(), std::clamp(Form1->frameGeometry().top(), screen.top(),
                                     screen.bottom() + 1 - placed.height()));
  // The steps window's size, as far as the screen allows.
  EXPECT_EQ(window()->width(), std::min(720, screen.width()));
  // Escape closes it.
  key(Qt::Key_Escape);
  EXPECT_FALSE(window()->isVisible());
}

TEST_F(PracticeWindow, TheTableauAndTheVerdictHaveAccessibleNames) {
  solve_example();
  open_from_menu();
  const auto accessible = [](QWidget* widget, QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(widget)->text(text);
  };
  EXPECT_EQ(accessible(table(), QAccessible::Name), "Симплекс-таблица");
  EXPECT_EQ(accessible(window()->verdict(), QAccessible::Name), "Вердикт");
  EXPECT_EQ(accessible(window()->journal(), QAccessible::Name), "Ход попытки");
  const QPoint cell = window()->grid_cell(2, 1);
  EXPECT_EQ(table()->item(cell.y(), cell.x())->data(Qt::AccessibleTextRole).toString(),
            "x3, x2: 2");
  click_cell(2, 1);
  EXPECT_EQ(accessible(window()->verdict(), QAccessible::Description), verdict());
}

}  // namespace
