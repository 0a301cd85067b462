// The windows driven by the keyboard alone: Tab through and out of the grids, Enter as in a
// spreadsheet, Enter and Escape in the what-if and settings windows, Delete and Backspace on
// cells, and the Up and Down keys on the settings' spin buttons.
#include <QApplication>
#include <QTest>
#include <map>
#include <string>

#include "tests/windows/main_window_fixture.h"

namespace {

// minimise -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at x1 = 2, x2 = 3.
const std::vector<QStringList> kExample = {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}};
const QStringList kExampleObjective = {"-2", "-3"};

class Keyboard : public MainWindowTest {
 protected:
  // Gives `grid` the focus with cell `col`, `row` (row 1 the first below the header) current.
  void focus_cell(tk::TStringGrid* grid, int col, int row) {
    grid->setFocus();
    grid->setCurrentCell(row - 1, col);
  }

  // The current cell of `grid` as "col,row".
  static std::string current_cell(const tk::TStringGrid* grid) {
    return std::to_string(grid->currentColumn()) + "," + std::to_string(grid->currentRow() + 1);
  }

  void solve_example() {
    use_counts(2, 2);
    type_problem(kExample, kExampleObjective);
    Form1->Button2->click();
    Form1->Button1->click();
    ASSERT_EQ(Form1->z_min->caption(), "z_min = -13");
  }
};

struct TabCase {
  const char* name;
  bool what_if;        // in the what-if window (3 variables), else the main window
  int grid;            // 1: StringGrid1 or Chto_esli, 2: StringGrid2
  int col, row;        // the current cell when the key is pressed
  const char* typed;   // typed into the cell first, which opens its editor
  bool back;           // Shift+Tab, else Tab
  const char* focus;   // the control that has the focus afterwards
  const char* landed;  // its current cell, when it is a grid
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabKey : public Keyboard, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabKey, MovesFromCellToCellAndOutOfTheGridAtItsEnds) {
  const TabCase& c = GetParam();
  const std::map<std::string, QWidget*> controls = {
      {"StringGrid1", Form1->StringGrid1}, {"StringGrid2", Form1->StringGrid2},
      {"Button2", Form1->Button2},         {"Chto_esli", Form2->Chto_esli},
      {"Принять", Form2->Button1},         {"Отмена", Form2->Button2}};
  tk::TStringGrid* grid = c.what_if     ? Form2->Chto_esli
                          : c.grid == 1 ? Form1->StringGrid1
                                        : Form1->StringGrid2;
  if (c.what_if) {
    Form2->open();
    activate(Form2);
  } else {
    activate(Form1);
  }
  focus_cell(grid, c.col, c.row);
  type(QString::fromUtf8(c.typed));
  press(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);

  QWidget* expected = controls.at(c.focus);
  EXPECT_EQ(QApplication::focusWidget(), expected)
      << "focus on "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "nothing");
  if (auto* landed = dynamic_cast<tk::TStringGrid*>(expected)) {
    EXPECT_EQ(current_cell(landed), c.landed);
  }
  EXPECT_EQ(grid->cell(c.col, c.row), QString::fromUtf8(c.typed));  // committed, not lost
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TabKey,
    ::testing::Values(
        TabCase{"ToTheNextCell", false, 1, 1, 1, "", false, "StringGrid1", "2,1"},
        TabCase{"FromARowsEndToTheNextRow", false, 1, 4, 1, "", false, "StringGrid1", "0,2"},
        TabCase{"FromTheLastCellToTheObjective", false, 1, 4, 3, "", false, "StringGrid2", "0,1"},
        TabCase{"FromTheLastCellsEditorToTheObjective", false, 1, 4, 3, "5", false, "StringGrid2",
                "0,1"},
        TabCase{"BackFromTheObjectiveToTheLastConstraintCell", false, 2, 0, 1, "", true,
                "StringGrid1", "4,3"},
        TabCase{"FromTheObjectiveToTheDataEntryButton", false, 2, 2, 1, "-1", false, "Button2", ""},
        TabCase{"FromTheWhatIfGridToAccept", true, 1, 3, 1, "7", false, "Принять", ""},
        TabCase{"BackFromTheWhatIfGridsFirstCell", true, 1, 0, 1, "", true, "Отмена", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnterCase {
  const char* name;
  int col, row;         // where typing starts in the constraint grid (3 by 3)
  QStringList typed;    // cells typed one after another, Tab between them
  bool shift;           // Shift+Enter after the last
  const char* current;  // the current cell afterwards
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKey : public Keyboard, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKey, CommitsTheCellAndMovesOnAsInASpreadsheet) {
  const EnterCase& c = GetParam();
  activate(Form1);
  focus_cell(Form1->StringGrid1, c.col, c.row);
  for (int k = 0; k < c.typed.size(); ++k) {
    if (k > 0) press(Qt::Key_Tab);
    type(c.typed[k]);
  }
  press(Qt::Key_Return, c.shift ? Qt::ShiftModifier : Qt::NoModifier);

  EXPECT_EQ(QApplication::focusWidget(), Form1->StringGrid1);
  EXPECT_EQ(current_cell(Form1->StringGrid1), c.current);
  for (int k = 0; k < c.typed.size(); ++k) {
    EXPECT_EQ(Form1->StringGrid1->cell(c.col + k, c.row), c.typed[k]);
  }
  EXPECT_TRUE(Form1->Button1->isHidden());  // Enter in a grid runs no command
  EXPECT_EQ(message_texts(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cells, EnterKey,
    ::testing::Values(EnterCase{"DownOneRow", 1, 1, {"7"}, false, "1,2"},
                      EnterCase{
                          "BackToWhereTabbingBegan", 0, 1, {"1", "2", "0", "<="}, false, "0,2"},
                      EnterCase{"ShiftUpOneRow", 2, 2, {"4"}, true, "2,1"},
                      EnterCase{"StaysInTheLastRow", 3, 3, {">="}, false, "3,3"}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Ending { accepted, cancelled, open };

// One key, or a text typed character by character when `text` is given.
struct Stroke {
  int key = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  const char* text = nullptr;
};

const Stroke kTab{Qt::Key_Tab};
const Stroke kShiftTab{Qt::Key_Tab, Qt::ShiftModifier};
const Stroke kEnter{Qt::Key_Return};
const Stroke kEscape{Qt::Key_Escape};
Stroke typed(const char* text) { return Stroke{0, Qt::NoModifier, text}; }

// In the what-if grid: x1 <= 1, cell by cell, the last cell's editor left open.
const std::vector<Stroke> kBound = {typed("1"), kTab, typed("0"), kTab, typed("1")};

std::vector<Stroke> operator+(std::vector<Stroke> strokes, const std::vector<Stroke>& more) {
  strokes.insert(strokes.end(), more.begin(), more.end());
  return strokes;
}

struct DialogCase {
  const char* name;
  bool settings;  // the settings window, else the what-if window after a solve
  std::vector<Stroke> strokes;
  Ending ending;
  const char* b_cell;  // the what-if window's b cell afterwards
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DialogKeys : public Keyboard, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeys, EnterAcceptsAndEscapeCancelsAsTheirButtonsDo) {
  const DialogCase& c = GetParam();
  tk::TForm* dialog = c.settings ? static_cast<tk::TForm*>(FormOption) : Form2;
  if (c.settings) {
    activate(Form1);
    Form1->Option->trigger();
  } else {
    solve_example();
    activate(Form1);
    Form1->Button_chto_esli->click();
  }
  activate(dialog);
  for (const Stroke& stroke : c.strokes) {
    if (stroke.text) {
      type(QString::fromUtf8(stroke.text));
    } else {
      press(stroke.key, stroke.modifiers);
    }
  }

  EXPECT_EQ(dialog->isHidden(), c.ending != Ending::open);
  const bool accepted = c.ending == Ending::accepted;
  if (c.settings) {
    // The keys moved the number of constraints to 4; OK applies it.
    EXPECT_EQ(problem.entry_rows, accepted ? 4 : 3);
    EXPECT_EQ(Form1->StringGrid1->row_count(), accepted ? 5 : 4);
  } else {
    EXPECT_EQ(Form2->Chto_esli->cell(2, 1), QString::fromUtf8(c.b_cell));
    // Accepting stores x1 <= 1 in the reserved row 3 and hides the old results.
    EXPECT_EQ(Form1->StringGrid3->isHidden(), accepted);
    EXPECT_EQ(problem.solve_done, !accepted);
    if (accepted) {
      EXPECT_EQ(problem.a_matrix[3][1], 1.0);
      EXPECT_EQ(problem.a_matrix[3][2], 0.0);
      EXPECT_EQ(problem.b_vector[3], 1.0);
    }
  }
  EXPECT_EQ(message_texts(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    ::testing::Values(
        DialogCase{"WhatIfEnterInTheCellEditorCommitsAndAccepts", false,
                   kBound + std::vector{kEnter}, Ending::accepted, "1"},
        DialogCase{"WhatIfKeypadEnterOnTheGridAccepts", false,
                   kBound + std::vector{kShiftTab, Stroke{Qt::Key_Enter, Qt::KeypadModifier}},
                   Ending::accepted, "1"},
        DialogCase{"WhatIfEscapeCancels", false, kBound + std::vector{kShiftTab, kEscape},
                   Ending::cancelled, "1"},
        DialogCase{"WhatIfEscapeInTheCellEditorCancelsOnlyTheEdit", false,
                   kBound + std::vector{kEscape}, Ending::open, ""},
        DialogCase{"WhatIfEnterOnTheFocusedCancelButtonCancels", false,
                   kBound + std::vector{kTab, kTab, kEnter}, Ending::cancelled, "1"},
        DialogCase{
            "SettingsEnterAccepts", true, {Stroke{Qt::Key_Up}, kEnter}, Ending::accepted, ""},
        DialogCase{
            "SettingsEscapeCancels", true, {Stroke{Qt::Key_Up}, kEscape}, Ending::cancelled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClearCase {
  const char* name;
  int key;
  bool editing;  // the key goes to an open cell editor holding "12"
  QStringList grid;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearingKeys : public Keyboard, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingKeys, EmptyTheSelectedCells) {
  const ClearCase& c = GetParam();
  type_problem({{"1", "2", "3", "<=", "4"}, {"5", "6", "7", ">=", "8"}}, {"9", "9", "9"});
  activate(Form1);
  tk::TStringGrid* grid = Form1->StringGrid1;
  focus_cell(grid, 1, 1);
  if (c.editing) {
    type("12");
  } else {
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);  // x2, x3 of rows 1, 2
  }
  press(c.key);
  if (c.editing) press(Qt::Key_Return);
  EXPECT_EQ(grid_texts(*grid), c.grid);
  EXPECT_EQ(grid_texts(*Form1->StringGrid2), (QStringList{"x1|x2|x3", "9|9|9"}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClearingKeys,
    ::testing::Values(ClearCase{"Delete",
                                Qt::Key_Delete,
                                false,
                                {"x1|x2|x3|Знак|b", "1|||<=|4", "5|||>=|8", "||||"}},
                      ClearCase{"Backspace",
                                Qt::Key_Backspace,
                                false,
                                {"x1|x2|x3|Знак|b", "1|||<=|4", "5|||>=|8", "||||"}},
                      ClearCase{"BackspaceInTheEditorErasesACharacter",
                                Qt::Key_Backspace,
                                true,
                                {"x1|x2|x3|Знак|b", "1|1|3|<=|4", "5|6|7|>=|8", "||||"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
  const char* name;
  int start;  // both counts
  bool rows;  // the constraints' spin button (focused on opening), else the variables'
  int key;
  int expected;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinKeys : public Keyboard, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinKeys, UpAndDownRunTheArrowsClickHandlers) {
  const SpinCase& c = GetParam();
  activate(Form1);
  Form1->Option->trigger();
  move_spins_to(c.start, c.start);
  activate(FormOption);
  EXPECT_EQ(QApplication::focusWidget(), FormOption->UpDown1);
  if (!c.rows) press(Qt::Key_Tab);
  tk::TUpDown* spin = c.rows ? FormOption->UpDown1 : FormOption->UpDown2;
  ASSERT_EQ(QApplication::focusWidget(), spin);
  press(c.key);
  EXPECT_EQ(spin->position(), c.expected);
  const QString caption = c.rows ? "Количество уравнений " : "Количество переменных ";
  EXPECT_EQ((c.rows ? FormOption->Label1 : FormOption->Label2)->caption(),
            caption + tk::int_text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SpinKeys,
    ::testing::Values(SpinCase{"ConstraintsUp", 3, true, Qt::Key_Up, 4},
                      SpinCase{"ConstraintsDownStopsAtOne", 1, true, Qt::Key_Down, 1},
                      SpinCase{"VariablesUpStopsAtHundred", 100, false, Qt::Key_Up, 100},
                      SpinCase{"VariablesDown", 3, false, Qt::Key_Down, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, TabGoesThroughEachWindowAsItReads) {
  solve_example();
  const std::vector<std::pair<tk::TForm*, std::vector<QWidget*>>> windows = {
      {Form1,
       {Form1->StringGrid1, Form1->StringGrid2, Form1->Button1, Form1->Button_chto_esli,
        Form1->StringGrid3}},
      {FormOption, {FormOption->UpDown1, FormOption->UpDown2, FormOption->Ok, FormOption->Cancel}}};
  for (const auto& [window, chain] : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    if (window == FormOption) Form1->Option->trigger();
    activate(window);
    chain.front()->setFocus(Qt::TabFocusReason);
    for (size_t k = 1; k <= chain.size(); ++k) {
      // Through every cell of a grid, then on; the last control leads back to the first.
      if (auto* grid = dynamic_cast<tk::TStringGrid*>(QApplication::focusWidget())) {
        for (int cells = grid->rowCount() * grid->columnCount(); cells > 1; --cells) {
          press(Qt::Key_Tab);
        }
      }
      press(Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), chain[k % chain.size()]) << "after control " << k;
    }
  }
}

}  // namespace
