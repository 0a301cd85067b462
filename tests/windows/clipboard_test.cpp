// The grids and the clipboard: blocks of tab-separated rows pasted into the entry grids with
// Ctrl+V, selected cells copied with Ctrl+C (and cut with Ctrl+X), and the results grid's
// context menu copying every result.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <string>

#include "tests/windows/main_window_fixture.h"

namespace {

// Every constraint cell filled, so that a cell the paste should not reach shows it kept.
const std::vector<QStringList> kFilled = {
    {"a", "b", "c", "<", "d"}, {"e", "f", "g", ">", "h"}, {"i", "j", "k", "=", "l"}};

class Clipboard : public MainWindowTest {
 protected:
  void SetUp() override {
    type_problem(kFilled, {"m", "n", "o"});
    activate(Form1);
  }

  static void set_clipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  static QString clipboard() { return QGuiApplication::clipboard()->text(); }
};

struct PasteCase {
  const char* name;
  bool objective;    // into the objective grid, else the constraint grid
  int col, row;      // the current cell
  const char* open;  // typed into the current cell first, leaving its editor open
  const char* block;
  QStringList grid;      // the grid afterwards
  const char* selected;  // the cells selected afterwards: what was written
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Pasting : public Clipboard, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Pasting, WritesTheBlockFromTheCurrentCellAndLeavesOutWhatFallsBeyondTheGrid) {
  const PasteCase& c = GetParam();
  tk::TStringGrid* grid = c.objective ? Form1->StringGrid2 : Form1->StringGrid1;
  tk::TStringGrid* other = c.objective ? Form1->StringGrid1 : Form1->StringGrid2;
  const QStringList other_before = grid_texts(*other);
  grid->setFocus();
  grid->setCurrentCell(c.row - 1, c.col);
  type(QString::fromUtf8(c.open));
  set_clipboard(QString::fromUtf8(c.block));
  press(Qt::Key_V, Qt::ControlModifier);

  EXPECT_EQ(grid_texts(*grid), c.grid);
  EXPECT_EQ(grid_texts(*other), other_before);
  EXPECT_EQ(grid->selected_block(), QString::fromUtf8(c.selected));
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Pasting,
    ::testing::Values(PasteCase{"TwoByThree",
                                false,
                                1,
                                1,
                                "",
                                "1\t2\t3\n4\t5\t6",
                                {"x1|x2|x3|Знак|b", "a|1|2|3|d", "e|4|5|6|h", "i|j|k|=|l"},
                                "1\t2\t3\n4\t5\t6"},
                      PasteCase{"TwoByThreeFromASpreadsheetWithLineEnds",
                                false,
                                0,
                                2,
                                "",
                                "1\t2\t<=\r\n4\t\t>=\r\n",
                                {"x1|x2|x3|Знак|b", "a|b|c|<|d", "1|2|<=|>|h", "4||>=|=|l"},
                                "1\t2\t<=\n4\t\t>="},
                      PasteCase{"TwoByThreeAtTheCorner",
                                false,
                                3,
                                3,
                                "",
                                "1\t2\t3\n4\t5\t6",
                                {"x1|x2|x3|Знак|b", "a|b|c|<|d", "e|f|g|>|h", "i|j|k|1|2"},
                                "1\t2"},
                      PasteCase{"TwoByThreeIntoTheObjectiveRow",
                                true,
                                0,
                                1,
                                "",
                                "1\t2\t3\n4\t5\t6",
                                {"x1|x2|x3", "1|2|3"},
                                "1\t2\t3"},
                      PasteCase{"TwoByThreeOverAnOpenCellEditor",
                                false,
                                0,
                                1,
                                "9",
                                "1\t2\t3\n4\t5\t6",
                                {"x1|x2|x3|Знак|b", "1|2|3|<|d", "4|5|6|>|h", "i|j|k|=|l"},
                                "1\t2\t3\n4\t5\t6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clipboard, CopiesAndCutsTheSelectedCellsAsABlock) {
  tk::TStringGrid* grid = Form1->StringGrid1;
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);  // rows 1-2, x2 to sign
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard(), "b\tc\t<\nf\tg\t>");
  EXPECT_EQ(grid_texts(*grid),
            (QStringList{"x1|x2|x3|Знак|b", "a|b|c|<|d", "e|f|g|>|h", "i|j|k|=|l"}));

  grid->clearSelection();
  grid->setCurrentCell(2, 4);  // one cell alone: its text, no line end
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard(), "l");

  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
  press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(clipboard(), "e\tf\ni\tj");
  EXPECT_EQ(grid_texts(*grid), (QStringList{"x1|x2|x3|Знак|b", "a|b|c|<|d", "||g|>|h", "||k|=|l"}));
}

TEST_F(Clipboard, TheResultsMenuCopiesEveryNumberWithItsWholeAndUnroundedValue) {
  // minimise -x1 subject to 2 x1 <= 5: x1 = 2.5, shown as 2.
  use_counts(1, 1);
  type_problem({{"2", "<=", "5"}}, {"-1"});
  Form1->Button2->click();
  Form1->Button1->click();
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -2");
  QAction* copy_all = nullptr;
  for (QAction* action : Form1->StringGrid3->actions()) {
    if (action->text() == "Копировать все результаты") copy_all = action;
  }
  ASSERT_NE(copy_all, nullptr) << "no such item in the results grid's context menu";
  copy_all->trigger();
  // z_min = -5/2 last, whole and exact, as the caption and its tooltip give it.
  EXPECT_EQ(clipboard(),
            "Переменная\t1\t2\tz_min\nЗначение\t2\t0\t-2\nБез округления\t2,5\t0\t-2,5\n"
            "Точно\t5/2\t0\t-5/2");
}

}  // namespace
