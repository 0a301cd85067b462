// The grids and the clipboard: blocks of tab-separated rows pasted into the entry grids with
// Ctrl+V, selected cells copied with Ctrl+C (and cut with Ctrl+X), and the results grid's
// context menu copying every result.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <atomic>
#include <cstddef>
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
                                "1\t2\t3\n4\t5\t6"},
                      PasteCase{"LineEndsOfEveryKindAndEmptyCells",
                                false,
                                0,
                                1,
                                "",
                                "1\r\r\n3\t\n",
                                {"x1|x2|x3|Знак|b", "1|b|c|<|d", "|f|g|>|h", "3||k|=|l"},
                                "1\tb\n\tf\n3\t"}),
    [](const auto& info) { return std::string(info.param.name); });

// Allocations made on the heap while `work` runs, counted through AddressSanitizer's hooks,
// which see Qt's allocations too (QString and QList allocate with malloc, not operator new).
struct HeapUse {
  long allocations = 0;
  long long bytes = 0;
};

#if defined(__SANITIZE_ADDRESS__)
#define SIMPLEX_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIMPLEX_HEAP_HOOKS 1
#endif
#endif

#ifdef SIMPLEX_HEAP_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

std::atomic<bool> counting_heap{false};
std::atomic<long> heap_allocations{0};
std::atomic<long long> heap_bytes{0};

void on_malloc(const volatile void*, std::size_t size) {
  if (!counting_heap) return;
  ++heap_allocations;
  heap_bytes += static_cast<long long>(size);
}
void on_free(const volatile void*) {}

template <typename Work>
HeapUse heap_use_of(Work&& work) {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
  EXPECT_TRUE(installed);
  heap_allocations = 0;
  heap_bytes = 0;
  counting_heap = true;
  work();
  counting_heap = false;
  return {heap_allocations, heap_bytes};
}
#endif

// A block of 10,000 rows of 100 cells pasted at the first cell of the constraint grid costs
// the heap what a block of the grid's own size costs: the rows and cells beyond the grid are
// never split out of the clipboard's text.
TEST_F(Clipboard, AHugeBlockIsReadOnlyAsFarAsTheGridTakesIt) {
#ifndef SIMPLEX_HEAP_HOOKS
  GTEST_SKIP() << "counts the heap through AddressSanitizer";
#else
  QString row;
  for (int j = 0; j < 100; ++j) row += QString::number(j % 10) + u'\t';
  row.back() = u'\n';
  const QString huge = row.repeated(10'000);
  QString fitting;
  for (int i = 0; i < 3; ++i) fitting += row.first(9) + u'\n';  // "0\t1\t2\t3\t4"
  const QStringList pasted = {"x1|x2|x3|Знак|b", "0|1|2|3|4", "0|1|2|3|4", "0|1|2|3|4"};

  tk::TStringGrid* grid = Form1->StringGrid1;
  grid->setFocus();
  const auto paste = [&](const QString& block) {
    set_clipboard(block);
    grid->clearSelection();
    grid->setCurrentCell(0, 0);
    return heap_use_of([this] { press(Qt::Key_V, Qt::ControlModifier); });
  };
  paste(fitting);  // the first paste fills Qt's caches of shortcuts and the like
  type_problem(kFilled, {"m", "n", "o"});
  const HeapUse of_fitting = paste(fitting);
  ASSERT_EQ(grid_texts(*grid), pasted);
  type_problem(kFilled, {"m", "n", "o"});
  const HeapUse of_huge = paste(huge);
  EXPECT_EQ(grid_texts(*grid), pasted);
  EXPECT_EQ(grid->selected_block(), fitting.chopped(1));
  // A few allocations and a few hundred bytes of slack for Qt's own bookkeeping.
  EXPECT_LE(of_huge.allocations, of_fitting.allocations + 10)
      << "the paste split out cells beyond the grid";
  EXPECT_LE(of_huge.bytes, of_fitting.bytes + 1024) << "the paste copied the clipboard's text";
#endif
}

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
