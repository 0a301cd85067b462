// The settings window: its layout, the two counts moved with the spin buttons, what confirming
// does to the main window's entry grids and buttons, cancelling, and the refusal of counts too
// large for the engine.
#include <cstring>
#include <memory>
#include <string>

#include "tests/windows/main_window_fixture.h"

namespace {

// Both prefixes end in a space because the tests append the count directly: with a count of 3 this
// label reads "Количество уравнений 3". The caption the label has before the window is opened is a
// different text, checked in PlacesEveryComponent.
const QString kRows = "Количество уравнений ";
const QString kVars = "Количество переменных ";

class Settings : public MainWindowTest {
 protected:
  // The order is fixed, constraints first and variables second, and each expected list has to
  // follow it.
  QStringList labels() const {
    return {FormOption->Label1->caption(), FormOption->Label2->caption()};
  }

  // Enters and solves a 3 by 3 problem, so that results are on screen: z = -6.
  void solve_three_by_three() {
    // No counts are set first, so this relies on the 3 by 3 grids a test starts with. Each
    // constraint caps one variable on its own, so the minimum is -1 - 2 - 3 = -6.
    type_problem(
        {{"1", "0", "0", "<=", "1"}, {"0", "1", "0", "<=", "2"}, {"0", "0", "1", "<=", "3"}},
        {"-1", "-1", "-1"});
    Form1->Button2->click();
    Form1->Button1->click();
    ASSERT_EQ(message_texts(), QStringList{});
    ASSERT_EQ(Form1->z_min->caption(), "z_min = -6");
  }
};

// Checks the window before the menu has opened it, so the labels still hold their initial captions
// without any count.
TEST_F(Settings, PlacesEveryComponent) {
  EXPECT_EQ(FormOption->windowTitle(), "Настройки");
  EXPECT_EQ(FormOption->client()->size(), QSize(250, 128));
  EXPECT_EQ(FormOption->pos(), QPoint(0, 0));
  EXPECT_EQ(FormOption->font().pixelSize(), 11);
  const struct {
    const char* name;
    const QWidget* widget;
    QRect geometry;
    QString caption;
  } placements[] = {
      {"Label1", FormOption->Label1, {33, 25, 128, 13}, "Количество ограничений"},
      {"Label2", FormOption->Label2, {33, 56, 125, 13}, "Количество переменных"},
      {"UpDown1", FormOption->UpDown1, {179, 8, 17, 25}, ""},
      {"UpDown2", FormOption->UpDown2, {179, 44, 17, 25}, ""},
      {"Ok", FormOption->Ok, {17, 88, 75, 25}, "OK"},
      {"Cancel", FormOption->Cancel, {153, 88, 75, 25}, "Отмена"},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p.name);
    // A child's position is relative to its parent, so the coordinates below mean something only
    // if the parent is the client area.
    EXPECT_EQ(p.widget->parentWidget(), FormOption->client());
    EXPECT_EQ(p.widget->pos(), p.geometry.topLeft());
    EXPECT_EQ(p.widget->height(), p.geometry.height());
    // qobject_cast gives null for a widget of another class, so one loop can serve all kinds:
    // labels may be wider than listed, while other widgets must match the width exactly.
    if (auto label = qobject_cast<const QLabel*>(p.widget)) {
      EXPECT_GE(label->width(), p.geometry.width());  // widens only to fit its caption
      EXPECT_EQ(label->text(), p.caption);
    } else {
      EXPECT_EQ(p.widget->width(), p.geometry.width());
    }
    if (auto button = qobject_cast<const QPushButton*>(p.widget)) {
      EXPECT_EQ(button->text(), p.caption);
    }
  }
  for (const tk::TUpDown* spin : {FormOption->UpDown1, FormOption->UpDown2}) {
    // The control's own range starts at 0, yet a count stops at 1: the "DownAtOne" cases below
    // click down at 1 and still expect 1. That lower limit therefore does not come from this
    // minimum.
    EXPECT_EQ(spin->min(), 0);
    EXPECT_EQ(spin->max(), 100);
    EXPECT_EQ(spin->increment(), 1);
  }
}

TEST_F(Settings, OpensWithTheCountsOfTheEntryGrids) {
  Form1->Option->trigger();
  EXPECT_FALSE(FormOption->isHidden());
  EXPECT_EQ(labels(), (QStringList{kRows + "3", kVars + "3"}));
  EXPECT_EQ(FormOption->UpDown1->position(), 3);
  EXPECT_EQ(FormOption->UpDown2->position(), 3);
}

struct ArrowCase {
  const char* name;
  int start;  // both spin buttons are moved here first
  bool rows;  // the constraints' spin button, else the variables'
  bool up;    // the arrow clicked
  int expected;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure output;
// without it the struct would be printed as raw bytes.
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class Arrows : public Settings, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, MoveTheCountWithinOneToHundredAndShowIt) {
  const ArrowCase& c = GetParam();
  Form1->Option->trigger();
  // The spins are moved after opening because opening sets them back to the current counts. Both
  // get the same start, so the label that was not clicked must still show that number.
  move_spins_to(c.start, c.start);
  tk::TUpDown* spin = c.rows ? FormOption->UpDown1 : FormOption->UpDown2;
  (c.up ? spin->up_arrow() : spin->down_arrow())->click();
  EXPECT_EQ(spin->position(), c.expected);
  const QString moved = (c.rows ? kRows : kVars) + tk::int_text(c.expected);
  const QString other = (c.rows ? kVars : kRows) + tk::int_text(c.start);
  // For VariablesUpFromThree the moved label is the second one, so the expected list is the
  // constraints with 3, then the variables with 4.
  EXPECT_EQ(labels(), c.rows ? (QStringList{moved, other}) : (QStringList{other, moved}));
  // Nothing is applied before OK.
  EXPECT_EQ(problem.entry_rows, 3);
  EXPECT_EQ(problem.entry_vars, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Arrows,
    ::testing::Values(ArrowCase{"ConstraintsDownAtOne", 1, true, false, 1},
                      ArrowCase{"VariablesDownAtOne", 1, false, false, 1},
                      ArrowCase{"ConstraintsUpAtHundred", 100, true, true, 100},
                      ArrowCase{"VariablesUpFromThree", 3, false, true, 4},
                      ArrowCase{"ConstraintsDownFromThree", 3, true, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConfirmCase {
  int rows;
  int vars;
  // One string per grid row, cells joined by "|". Four variables plus the sign and b make six
  // cells, so an empty row is five bars; the header is followed by one such row per constraint.
  QStringList constraint_grid;
  QStringList objective_grid;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.rows << " by " << c.vars; }

class Confirming : public Settings, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(Confirming, ResizesAndEmptiesTheEntryGridsAndLeavesTheOldResults) {
  const ConfirmCase& c = GetParam();
  solve_three_by_three();
  // The first six snapshot entries tell which controls are visible and change on confirming; the
  // entries from index 6 on describe the results and must not.
  const QStringList results = window_snapshot().mid(6);
  const auto before = std::make_unique<TProblemState>(problem);
  use_counts(c.rows, c.vars);
  EXPECT_EQ(problem.entry_rows, c.rows);
  EXPECT_EQ(problem.entry_vars, c.vars);
  // The solve left three constraints plus one reserved row, so even the 3 by 3 case sees this
  // number change, from 4 to 3.
  EXPECT_EQ(problem.tab_rows, c.rows);  // the what-if row reserved by the solve is dropped
  EXPECT_EQ(problem.tab_vars, c.vars);
  EXPECT_EQ(grid_texts(*Form1->StringGrid1), c.constraint_grid);
  EXPECT_EQ(grid_texts(*Form1->StringGrid2), c.objective_grid);
  // Back at data entry, with the old problem's results on screen and its solve flags kept.
  EXPECT_EQ(window_snapshot().mid(0, 6),
            (QStringList{"Reshenie visible", "z_min visible", "StringGrid3 visible",
                         "Button1 hidden", "Button2 visible", "Button_chto_esli hidden"}));
  EXPECT_EQ(window_snapshot().mid(6), results);
  EXPECT_EQ(problem.solution_found, before->solution_found);
  EXPECT_EQ(problem.solve_done, before->solve_done);
  EXPECT_EQ(std::memcmp(problem.tableau, before->tableau, sizeof problem.tableau), 0);
  EXPECT_EQ(message_texts(), QStringList{});
}

// The 3 by 3 case confirms the counts already in force, showing that the grids are emptied even
// when their size stays the same.
INSTANTIATE_TEST_SUITE_P(
    Counts, Confirming,
    ::testing::Values(
        ConfirmCase{2, 4, {"x1|x2|x3|x4|Знак|b", "|||||", "|||||"}, {"x1|x2|x3|x4", "|||"}},
        ConfirmCase{3, 3, {"x1|x2|x3|Знак|b", "||||", "||||", "||||"}, {"x1|x2|x3", "||"}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the name is
      // built from words and numbers, such as Rows2Vars4.
      return "Rows" + std::to_string(info.param.rows) + "Vars" + std::to_string(info.param.vars);
    });

// An open what-if window belongs to the solved problem, so confirming new counts has to hide it
// without adding its row: two constraints give exactly two tableau rows.
TEST_F(Settings, ConfirmingClosesAWhatIfWindowLeftOpenForTheOldProblem) {
  solve_three_by_three();
  Form1->Button_chto_esli->click();
  ASSERT_FALSE(Form2->isHidden());
  use_counts(2, 4);
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_EQ(problem.tab_rows, 2);  // nothing was accepted into the new problem's rows
}

TEST_F(Settings, CancellingChangesNothingAndForgetsTheMovedPositions) {
  type_problem({{"1", "2", "3", "<=", "4"}}, {"5", "6", "7"});
  const QStringList constraints = grid_texts(*Form1->StringGrid1);
  const QStringList objective = grid_texts(*Form1->StringGrid2);
  Form1->Option->trigger();
  // Both positions differ from the current 3, so a value left over from the cancelled visit would
  // show up when the window is opened again below.
  move_spins_to(5, 1);
  FormOption->Cancel->click();
  EXPECT_TRUE(FormOption->isHidden());
  EXPECT_EQ(problem.entry_rows, 3);
  EXPECT_EQ(problem.entry_vars, 3);
  EXPECT_EQ(grid_texts(*Form1->StringGrid1), constraints);
  EXPECT_EQ(grid_texts(*Form1->StringGrid2), objective);

  Form1->Option->trigger();
  EXPECT_EQ(labels(), (QStringList{kRows + "3", kVars + "3"}));
  EXPECT_EQ(FormOption->UpDown1->position(), 3);
  EXPECT_EQ(FormOption->UpDown2->position(), 3);
}

struct CapacityCase {
  int rows;
  int vars;
  bool fits;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.rows << " by " << c.vars; }

class Capacity : public Settings, public ::testing::WithParamInterface<CapacityCase> {};

// Cases that fit return early after checking the resized grid; the rest go on to check that the
// message appears and the earlier state is intact.
TEST_P(Capacity, CountsBeyondTheEngineAreRefusedAndNothingChanges) {
  const CapacityCase& c = GetParam();
  type_problem({{"1", "2", "3", "<=", "4"}}, {"5", "6", "7"});
  const QStringList constraints = grid_texts(*Form1->StringGrid1);
  const QStringList objective = grid_texts(*Form1->StringGrid2);
  Form1->Option->trigger();
  move_spins_to(c.rows, c.vars);
  FormOption->Ok->click();
  if (c.fits) {
    EXPECT_EQ(message_texts(), QStringList{});
    EXPECT_TRUE(FormOption->isHidden());
    EXPECT_EQ(problem.entry_rows, c.rows);
    // One row more for the header, and two columns more for the sign and b: 96 constraints with 1
    // variable give 97 rows and 3 columns.
    EXPECT_EQ(Form1->StringGrid1->row_count(), c.rows + 1);
    EXPECT_EQ(Form1->StringGrid1->col_count(), c.vars + 2);
    return;
  }
  // The limit applies to the sum, not to either count: 50 and 48 are refused because together they
  // make 98, and the message names both 97 and 98.
  EXPECT_EQ(message_texts(), QStringList{QString("Задача слишком велика: ограничений и переменных "
                                                 "вместе должно быть не больше %1, а задано %2")
                                             .arg(MaxRowsPlusVars)
                                             .arg(c.rows + c.vars)});
  // After a refusal the window stays open with the refused counts still in its labels, while the
  // problem and the typed grids keep their 3 by 3 state.
  EXPECT_FALSE(FormOption->isHidden());
  EXPECT_EQ(labels(), (QStringList{kRows + tk::int_text(c.rows), kVars + tk::int_text(c.vars)}));
  EXPECT_EQ(problem.entry_rows, 3);
  EXPECT_EQ(problem.entry_vars, 3);
  EXPECT_EQ(problem.tab_rows, 3);
  EXPECT_EQ(problem.tab_vars, 3);
  EXPECT_EQ(grid_texts(*Form1->StringGrid1), constraints);
  EXPECT_EQ(grid_texts(*Form1->StringGrid2), objective);
  EXPECT_FALSE(Form1->Button2->isHidden());
}

// MaxRowsPlusVars is 97: the largest problems fit, one more constraint or variable does not.
INSTANTIATE_TEST_SUITE_P(Counts, Capacity,
                         ::testing::Values(CapacityCase{49, 48, true}, CapacityCase{96, 1, true},
                                           CapacityCase{50, 48, false}, CapacityCase{1, 97, false},
                                           CapacityCase{100, 100, false}),
                         [](const auto& info) {
                           // The counts alone form the name, so a pair may be listed only once: 50
                           // and 48 give Rows50Vars48, and GoogleTest rejects duplicate names.
                           return "Rows" + std::to_string(info.param.rows) + "Vars" +
                                  std::to_string(info.param.vars);
                         });

}  // namespace
