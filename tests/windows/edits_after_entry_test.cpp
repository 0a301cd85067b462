// The answer on screen belongs to the grids on screen: once a problem has been entered, an edit
// of any entry cell, by any of the user's ways, takes the window back to data entry; a new
// entry reads the grids as typed. The results grid takes no edit at all. And the focus goes
// where the next key is meant for: "Решить" after an entry, the bad cell after its message.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <functional>

#include "picture/graph_window.h"
#include "steps/steps_window.h"
#include "tests/windows/main_window_fixture.h"

namespace {

// minimise -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at x1 = 2, x2 = 3.
const std::vector<QStringList> kExample = {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}};
const QStringList kExampleObjective = {"-2", "-3"};

class EditsAfterEntry : public MainWindowTest {
 protected:
  void SetUp() override {
    activate(Form1);
    enter_and_solve(kExample, kExampleObjective);
    ASSERT_EQ(Form1->z_min->caption(), "z_min = -13");
  }

  // The situation of data entry with nothing shown that answers the grids.
  static void expect_data_entry_without_answer() {
    EXPECT_FALSE(Form1->Button2->isHidden()) << "no way to enter the edited problem";
    EXPECT_TRUE(Form1->Button1->isHidden()) << "\"Решить\" would solve the old problem";
    EXPECT_TRUE(Form1->Button_chto_esli->isHidden());
    EXPECT_TRUE(Form1->StringGrid3->isHidden()) << "the old results beside the edited grids";
    EXPECT_TRUE(Form1->Reshenie->isHidden());
    EXPECT_TRUE(Form1->z_min->isHidden());
  }

  static void expect_answer_shown() {
    EXPECT_TRUE(Form1->Button2->isHidden());
    EXPECT_FALSE(Form1->Button1->isHidden());
    EXPECT_FALSE(Form1->Button_chto_esli->isHidden());
    EXPECT_FALSE(Form1->StringGrid3->isHidden());
    EXPECT_FALSE(Form1->z_min->isHidden());
  }

  // Gives `grid` the focus with cell `col`, `row` (row 1 the first below the header) current
  // and alone selected.
  void focus_cell(tk::TStringGrid* grid, int col, int row) {
    grid->setFocus();
    grid->setCurrentCell(row - 1, col);
    ASSERT_EQ(QApplication::focusWidget(), grid);
  }
};

struct EditWay {
  const char* name;
  int grid;  // 1 constraints, 2 objective
  int col, row;
  std::function<void(MainWindowTest&)> edit;  // on the focused cell
};

void PrintTo(const EditWay& way, std::ostream* os) { *os << way.name; }

class EditOfAnEnteredProblem : public EditsAfterEntry,
                               public ::testing::WithParamInterface<EditWay> {
 public:
  // The fixture's keys, for the table's edits.
  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { press(k, modifiers); }
  void keys(const QString& text) { type(text); }
};

TEST_P(EditOfAnEnteredProblem, GoesBackToDataEntryAndTellsTheStepsAndThePicture) {
  const EditWay& way = GetParam();
  Form1->open_steps();
  open_graph_window(Form1);
  TStepsWindow* steps = Form1->steps_window();
  TGraphWindow* picture = graph_window(Form1);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(steps->notice()->isHidden());
  ASSERT_TRUE(picture->notice->isHidden());
  activate(Form1);
  tk::TStringGrid* grid = way.grid == 1 ? Form1->StringGrid1 : Form1->StringGrid2;
  focus_cell(grid, way.col, way.row);

  way.edit(*this);

  expect_data_entry_without_answer();
  EXPECT_FALSE(steps->notice()->isHidden()) << "the steps window does not say the problem changed";
  EXPECT_FALSE(picture->notice->isHidden()) << "the picture does not say the problem changed";
  EXPECT_EQ(picture->notice->text(), "задача изменена — нажмите «Решить»");
}

INSTANTIATE_TEST_SUITE_P(
    EditWays, EditOfAnEnteredProblem,
    ::testing::Values(
        EditWay{"TypingACoefficient", 1, 0, 1,
                [](MainWindowTest& t) {
                  auto& test = static_cast<EditOfAnEnteredProblem&>(t);
                  test.keys("5");
                  test.key(Qt::Key_Return);
                }},
        EditWay{"TypingIntoTheObjectiveWithF2", 2, 1, 1,
                [](MainWindowTest& t) {
                  auto& test = static_cast<EditOfAnEnteredProblem&>(t);
                  test.key(Qt::Key_F2);
                  test.keys("0");
                  test.key(Qt::Key_Tab);
                }},
        EditWay{
            "DeleteOnASign", 1, 2, 2,
            [](MainWindowTest& t) { static_cast<EditOfAnEnteredProblem&>(t).key(Qt::Key_Delete); }},
        EditWay{"BackspaceOnTheRightHandSide", 1, 3, 1,
                [](MainWindowTest& t) {
                  static_cast<EditOfAnEnteredProblem&>(t).key(Qt::Key_Backspace);
                }},
        EditWay{"PastingABlock", 1, 0, 2,
                [](MainWindowTest& t) {
                  QApplication::clipboard()->setText("4\t1");
                  static_cast<EditOfAnEnteredProblem&>(t).key(Qt::Key_V, Qt::ControlModifier);
                }},
        EditWay{"CuttingTheObjective", 2, 0, 1,
                [](MainWindowTest& t) {
                  static_cast<EditOfAnEnteredProblem&>(t).key(Qt::Key_X, Qt::ControlModifier);
                }},
        EditWay{"TheMenusDelete", 1, 1, 1,
                [](MainWindowTest&) {
                  QMenu menu;
                  Form1->StringGrid1->add_edit_actions(&menu);
                  const QList<QAction*> items = menu.actions();
                  const QString text = QCoreApplication::translate("QLineEdit", "Delete");
                  const auto erase = std::find_if(items.begin(), items.end(), [&text](QAction* a) {
                    return a->text() == text;
                  });
                  ASSERT_NE(erase, items.end()) << "no item Delete in the cells' menu";
                  (*erase)->trigger();
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditsAfterEntry, AnEditThatLeavesEveryTextAsItWasChangesNothing) {
  focus_cell(Form1->StringGrid1, 3, 1);
  press(Qt::Key_F2);
  press(Qt::Key_Return);  // "8" committed as it was
  QApplication::clipboard()->setText("1\t2");
  focus_cell(Form1->StringGrid1, 0, 1);
  press(Qt::Key_V, Qt::ControlModifier);  // the same texts over the same cells
  expect_answer_shown();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -13");
}

TEST_F(EditsAfterEntry, ANewEntryAfterAnEditSolvesTheGridsAsTyped) {
  // b1 from 8 to 10: x1 + 2 x2 <= 10 and 3 x1 + x2 <= 9 meet at (8/5, 21/5), z = -79/5.
  focus_cell(Form1->StringGrid1, 3, 1);
  type("10");
  press(Qt::Key_Return);
  expect_data_entry_without_answer();
  Form1->Button2->click();
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_DOUBLE_EQ(problem.b_vector[1], 10.0);
  Form1->Button1->click();
  expect_answer_shown();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -16");
  EXPECT_EQ(Form1->z_min->toolTip(), "-79/5 = -15,8");
}

TEST_F(EditsAfterEntry, ANewEntryDropsTheWhatIfRows) {
  // x2 <= 1 on top of the example: x1 = 8/3, z = -25/3, shown as -8.
  accept_what_if({"0", "1", "1"});
  Form1->Button1->click();
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -8");
  ASSERT_EQ(Form1->StringGrid1->row_count(), 4);  // the header, two rows, the what-if's row
  activate(Form1);
  focus_cell(Form1->StringGrid1, 3, 1);
  type("10");
  press(Qt::Key_Return);
  expect_data_entry_without_answer();

  Form1->Button2->click();
  EXPECT_EQ(Form1->StringGrid1->row_count(), 3) << "the what-if row is still in the grid";
  EXPECT_EQ(problem.tab_rows, 2) << "the what-if row is still in the problem";
  Form1->Button1->click();
  // Without x2 <= 1: -79/5, shown as -16; with it, -8 would be shown.
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -16");
  EXPECT_EQ(Form1->StringGrid1->row_count(), 3);
}

TEST_F(EditsAfterEntry, ClosesAWhatIfWindowStillOpenForTheOldProblem) {
  Form1->Button_chto_esli->click();
  ASSERT_FALSE(Form2->isHidden());
  activate(Form1);
  focus_cell(Form1->StringGrid2, 0, 1);
  press(Qt::Key_Delete);
  EXPECT_TRUE(Form2->isHidden());
  expect_data_entry_without_answer();
}

TEST_F(EditsAfterEntry, AfterAnInfeasibleOrUnboundedOutcomeToo) {
  // x1 >= 2 with x1 <= 1: infeasible; the what-if and results were hidden, "Решить" shown.
  enter_and_solve({{"1", ">=", "2"}, {"1", "<=", "1"}}, {"1"});
  ASSERT_FALSE(Form1->Button1->isHidden());
  activate(Form1);
  focus_cell(Form1->StringGrid1, 2, 1);
  type("1");
  press(Qt::Key_Return);
  expect_data_entry_without_answer();
  Form1->Button2->click();
  Form1->Button1->click();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = 1");  // min x1 with 1 <= x1 <= 1
}

class EditsBeforeEntry : public MainWindowTest {};

TEST_F(EditsBeforeEntry, ChangeNothingWhileNoProblemHasBeenEntered) {
  activate(Form1);
  tk::TStringGrid* grid = Form1->StringGrid1;
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  type("7");
  press(Qt::Key_Return);
  EXPECT_EQ(Form1->situation(), TSituation::started);
  EXPECT_FALSE(Form1->Button2->isHidden());

  // The settings keep the results of the earlier solve on screen, and an edit keeps them too.
  enter_and_solve(kExample, kExampleObjective);
  use_counts(2, 2);
  ASSERT_FALSE(Form1->z_min->isHidden());
  activate(Form1);
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  type("7");
  press(Qt::Key_Return);
  EXPECT_EQ(Form1->situation(), TSituation::settings_confirmed);
  EXPECT_FALSE(Form1->z_min->isHidden());
  EXPECT_FALSE(Form1->StringGrid3->isHidden());
  EXPECT_EQ(grid->cell(0, 1), "7");
}

// ---------------------------------------------------------------------------------------------
// The results grid: selected and copied, never changed.

TEST_F(EditsAfterEntry, TheResultsGridTakesNoEdit) {
  tk::TStringGrid* results = Form1->StringGrid3;
  const QStringList shown = grid_texts(*results);
  ASSERT_EQ(shown, (QStringList{"|2|1|4|3", "|3|2|0|0"}));
  activate(Form1);
  results->setFocus();
  results->setCurrentCell(0, 1);

  press(Qt::Key_Delete);
  press(Qt::Key_Backspace);
  type("999");
  press(Qt::Key_Return);
  press(Qt::Key_F2);
  type("5");
  press(Qt::Key_Tab);
  QApplication::clipboard()->setText("7\t7\t7");
  results->setCurrentCell(0, 1);
  press(Qt::Key_V, Qt::ControlModifier);
  results->setCurrentCell(0, 2);
  press(Qt::Key_X, Qt::ControlModifier);
  const QRect cell = results->visualRect(results->model()->index(0, 3));
  QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, cell.center());
  type("6");
  press(Qt::Key_Return);
  EXPECT_EQ(grid_texts(*results), shown);
  EXPECT_EQ(results->cell_hint(1, 1), results_hint("3"));
  expect_answer_shown();

  // Copy stays.
  results->setCurrentCell(0, 1);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "3");
}

TEST_F(EditsAfterEntry, TheResultsMenuOffersOnlyWhatLeavesTheCellsAsTheyAre) {
  tk::TStringGrid* results = Form1->StringGrid3;
  const QStringList shown = grid_texts(*results);
  QApplication::clipboard()->setText("7");
  results->setCurrentCell(0, 1);
  QMenu* menu = Form1->results_menu();
  emit menu->aboutToShow();
  QStringList enabled;
  for (QAction* item : menu->actions()) {
    if (!item->isSeparator() && item->isEnabled()) enabled << item->text().section(u'\t', 0, 0);
    item->trigger();  // a disabled item does nothing
  }
  // "График…", the steps and the practice lead elsewhere; of the cells' items only copying is
  // left.
  EXPECT_EQ(enabled, (QStringList{"Ход решения…", "График…", "Решаю сам…",
                                  QCoreApplication::translate("QLineEdit", "&Copy"),
                                  "Копировать все результаты"}));
  QApplication::processEvents();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != Form1 && window->isVisible()) window->close();
  }
  EXPECT_EQ(grid_texts(*results), shown);
}

// ---------------------------------------------------------------------------------------------
// The focus after an entry.

class Focus : public MainWindowTest {};

TEST_F(Focus, AfterASuccessfulEntryIsOnSolveSoThatEnterSolves) {
  use_counts(2, 2);
  type_problem(kExample, kExampleObjective);
  activate(Form1);
  Form1->StringGrid2->setFocus();
  Form1->StringGrid2->setCurrentCell(0, 1);
  press(Qt::Key_Tab);  // past the objective's last cell, on to the data-entry button
  ASSERT_EQ(QApplication::focusWidget(), Form1->Button2);
  press(Qt::Key_Return);
  ASSERT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
  press(Qt::Key_Return);
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -13");
}

struct BadCell {
  const char* name;
  int grid;  // 1 constraints, 2 objective
  int col, row;
  const char* text;
};

void PrintTo(const BadCell& c, std::ostream* os) { *os << c.name; }

class FocusOnTheBadCell : public MainWindowTest, public ::testing::WithParamInterface<BadCell> {};

TEST_P(FocusOnTheBadCell, AfterItsMessageTheCellIsCurrentAndFocused) {
  const BadCell& c = GetParam();
  use_counts(2, 2);
  type_problem(kExample, kExampleObjective);
  tk::TStringGrid* grid = c.grid == 1 ? Form1->StringGrid1 : Form1->StringGrid2;
  grid->set_cell(c.col, c.row, QString::fromUtf8(c.text));
  activate(Form1);
  Form1->Button2->setFocus();
  Form1->StringGrid1->setCurrentCell(0, 0);
  Form1->StringGrid2->setCurrentCell(0, 0);
  press(Qt::Key_Return);
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentColumn(), c.col);
  EXPECT_EQ(grid->currentRow() + 1, c.row);
  EXPECT_EQ(grid->selectedItems().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cells, FocusOnTheBadCell,
                         ::testing::Values(BadCell{"Coefficient", 1, 1, 2, "x"},
                                           BadCell{"Objective", 2, 1, 1, ""},
                                           BadCell{"RightHandSide", 1, 3, 2, "2,5"},
                                           BadCell{"Sign", 1, 2, 2, "<>"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
