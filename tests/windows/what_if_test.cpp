// The what-if window: its layout, one extra <= constraint accepted into the row the solve
// reserved and solved again, the conversion of its cells (a long refused one quoted by its
// beginning), cancelling, a second constraint on top of the first, a bound after an unbounded
// outcome, and the refusal of a problem that would outgrow the engine.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstring>
#include <memory>
#include <string>

#include "tests/windows/main_window_fixture.h"

namespace {

// minimise -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at x1 = 2, x2 = 3.
const std::vector<QStringList> kExample = {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}};
const QStringList kExampleObjective = {"-2", "-3"};

class WhatIf : public MainWindowTest {
 protected:
  void solve_example() {
    enter_and_solve(2, 2, kExample, kExampleObjective);
    ASSERT_EQ(message_texts(), QStringList{});
    ASSERT_EQ(Form1->z_min->caption(), "z_min = -13");
    ASSERT_EQ(problem.tab_rows, 3);
  }

  QStringList buttons() const { return window_snapshot().mid(0, 6); }

  // The value shown for variable `number` in the results grid and the exact value that its
  // tooltip begins with.
  QStringList shown_variable(int number) const {
    const tk::TStringGrid& grid = *Form1->StringGrid3;
    for (int col = 1; col < grid.col_count(); ++col) {
      if (grid.cell(col, 0) == tk::int_text(number)) {
        return {grid.cell(col, 1), grid.cell_hint(col, 1).section(u'\n', 0, 0)};
      }
    }
    return {};
  }
};

const QStringList kAccepted = {"Reshenie hidden", "z_min hidden",   "StringGrid3 hidden",
                               "Button1 visible", "Button2 hidden", "Button_chto_esli hidden"};
const QStringList kSolved = {"Reshenie visible", "z_min visible",  "StringGrid3 visible",
                             "Button1 visible",  "Button2 hidden", "Button_chto_esli visible"};

TEST_F(WhatIf, PlacesEveryComponent) {
  EXPECT_EQ(Form2->windowTitle(), "Что если ... ?");
  EXPECT_EQ(Form2->client()->size(), QSize(466, 129));
  EXPECT_EQ(Form2->pos(), QPoint(0, 0));
  EXPECT_EQ(Form2->font().pixelSize(), 11);
  EXPECT_EQ(Form2->Label1->caption(), "Введите элементы добавочного ограничения: ");
  EXPECT_EQ(Form2->Button1->caption(), "Принять");
  EXPECT_EQ(Form2->Button2->caption(), "Отмена");
  const struct {
    const char* name;
    const QWidget* widget;
    QRect geometry;
  } placements[] = {{"Label1", Form2->Label1, {8, 8, 239, 13}},
                    {"Chto_esli", Form2->Chto_esli, {8, 27, 450, 62}},
                    {"Button1", Form2->Button1, {80, 95, 75, 25}},
                    {"Button2", Form2->Button2, {264, 95, 75, 25}}};
  for (const auto& p : placements) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.widget->parentWidget(), Form2->client());
    EXPECT_EQ(p.widget->pos(), p.geometry.topLeft());
    EXPECT_EQ(p.widget->height(), p.geometry.height());
    EXPECT_GE(p.widget->width(), p.geometry.width());  // a label widens to fit its caption
    if (p.widget != Form2->Label1) {
      EXPECT_EQ(p.widget->width(), p.geometry.width());
    }
  }
  EXPECT_EQ(Form2->Chto_esli->col_count(), 5);
  EXPECT_EQ(Form2->Chto_esli->row_count(), 2);
}

TEST_F(WhatIf, BoundOnX1RebuildsTheTableauAndTheNextSolveRespectsIt) {
  solve_example();
  Form1->Button_chto_esli->click();
  EXPECT_FALSE(Form2->isHidden());
  EXPECT_EQ(Form2->windowModality(), Qt::NonModal);  // the main window stays usable
  EXPECT_EQ(grid_texts(*Form2->Chto_esli), (QStringList{"x1|x2|b", "||"}));

  Form2->Chto_esli->set_cell(0, 1, "1");
  Form2->Chto_esli->set_cell(1, 1, "0");
  Form2->Chto_esli->set_cell(2, 1, "1");
  Form2->Button1->click();
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_EQ(buttons(), kAccepted);
  // One empty row for the stored constraint; the typed problem stays as it was.
  EXPECT_EQ(grid_texts(*Form1->StringGrid1),
            (QStringList{"x1|x2|Знак|b", "1|2|<=|8", "3|1|<=|9", "|||"}));
  EXPECT_FALSE(problem.solution_found);
  EXPECT_FALSE(problem.solve_done);
  EXPECT_EQ(problem.outcome, TOutcome::pending);
  EXPECT_FALSE(problem.equality_row[3]);
  // The tableau rebuilt from the stored problem: x1, x2, three slacks, b; the objective last.
  const double expected[4][6] = {
      {1, 2, 1, 0, 0, 8}, {3, 1, 0, 1, 0, 9}, {1, 0, 0, 0, 1, 1}, {-2, -3, 0, 0, 0, 0}};
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(problem.tableau[i][j], expected[i - 1][j - 1]) << "row " << i << " col " << j;
    }
  }

  // x1 = 1, x2 = 3.5: z = -12.5, rounded to the even -12.
  Form1->Button1->click();
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(buttons(), kSolved);
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -12");
  EXPECT_EQ(Form1->StringGrid3->col_count(), 6);
  EXPECT_EQ(shown_variable(1), (QStringList{"1", "1"}));
  EXPECT_EQ(shown_variable(2), (QStringList{"4", "7/2 = 3,5"}));
  EXPECT_EQ(problem.tab_rows, 4);
}

TEST_F(WhatIf, ARefusedCellShowsTheConversionErrorAndKeepsTheWindowOpen) {
  solve_example();
  const QStringList shown = window_snapshot();
  const auto before = std::make_unique<TProblemState>(problem);
  const struct {
    QStringList cells;
    QString refused;
  } cases[] = {{{"", "0", "1"}, ""},           {{"1", "abc", "1"}, "abc"},
               {{"1", "0", "inf"}, "inf"},     {{"1", "nan", "1"}, "nan"},
               {{"1e999", "0", "1"}, "1e999"}, {{"1", "0", "1,5,0"}, "1,5,0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells.join(u' ').toStdString());
    messages.clear();
    accept_what_if(c.cells);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, tk::TMessageKind::error);
    EXPECT_EQ(messages[0].text, "'" + c.refused + "' is not a valid floating point value");
    EXPECT_FALSE(Form2->isHidden());
    // Only the constraint grid's extra row is there already; the problem and the results are
    // as the solve left them.
    EXPECT_EQ(Form1->StringGrid1->row_count(), 4);
    EXPECT_EQ(window_snapshot(), shown);
    EXPECT_EQ(std::memcmp(problem.a_matrix, before->a_matrix, sizeof problem.a_matrix), 0);
    EXPECT_EQ(std::memcmp(problem.b_vector, before->b_vector, sizeof problem.b_vector), 0);
    EXPECT_EQ(std::memcmp(problem.tableau, before->tableau, sizeof problem.tableau), 0);
    EXPECT_EQ(problem.tab_rows, 3);
    EXPECT_TRUE(problem.solution_found);
    EXPECT_TRUE(problem.solve_done);
  }

  // Corrected, the same window accepts.
  messages.clear();
  Form2->Chto_esli->set_cell(0, 1, "1");
  Form2->Chto_esli->set_cell(1, 1, "0");
  Form2->Chto_esli->set_cell(2, 1, "1");
  Form2->Button1->click();
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_EQ(buttons(), kAccepted);
  Form1->Button1->click();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -12");
}

// A megabyte pasted into a cell is refused with its first 40 characters quoted, in a box that
// fits the screen with its OK button on it; the cell keeps what was pasted.
TEST_F(WhatIf, ALongRefusedValueIsQuotedByItsBeginningInABoxThatFitsTheScreen) {
  solve_example();
  QString value = QStringLiteral("1234567890").repeated(1 << 17);  // 1.3 MB of digits
  value += u'x';
  Form1->Button_chto_esli->click();
  activate(Form2);
  Form2->Chto_esli->setCurrentCell(0, 0);
  QGuiApplication::clipboard()->setText(value);
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Form2->Chto_esli->cell(0, 1), value);
  Form2->Chto_esli->set_cell(1, 1, "0");
  Form2->Chto_esli->set_cell(2, 1, "1");

  Form2->Button1->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, tk::TMessageKind::error);
  ASSERT_LT(messages[0].text.size(), 100) << "the message repeats the value";
  EXPECT_EQ(messages[0].text,
            "'1234567890123456789012345678901234567890…' is not a valid floating point value");
  EXPECT_FALSE(Form2->isHidden());
  EXPECT_EQ(Form2->Chto_esli->cell(0, 1), value);
  EXPECT_EQ(problem.tab_rows, 3);
  EXPECT_TRUE(problem.solution_found);

  // The box itself, as the program shows it.
  const tk::TMessageSink recording = tk::set_message_sink({});
  QRect box_frame, ok_button;
  QTimer::singleShot(0, [&] {  // in the box's own event loop, once it is shown
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    box_frame = box->frameGeometry();
    const QAbstractButton* ok = box->button(QMessageBox::Ok);
    ok_button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    box->done(0);
  });
  Form2->Button1->click();
  tk::set_message_sink(recording);
  const QRect screen = Form2->screen()->availableGeometry();
  ASSERT_TRUE(box_frame.isValid()) << "no message box was shown";
  EXPECT_TRUE(screen.contains(box_frame)) << box_frame.width() << " x " << box_frame.height()
                                          << " at " << box_frame.x() << "," << box_frame.y();
  EXPECT_TRUE(screen.contains(ok_button));
  EXPECT_FALSE(Form2->isHidden());
}

TEST_F(WhatIf, DecimalCommaAndPointAreBothAccepted) {
  const struct {
    QString text;
    double value;
  } cases[] = {{"0,5", 0.5}, {"0.5", 0.5}, {" -1,25", -1.25}, {"2e-1", 0.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    use_counts(2, 2);
    type_problem(kExample, kExampleObjective);
    Form1->Button2->click();
    Form1->Button1->click();
    accept_what_if({c.text, c.text, c.text});
    EXPECT_EQ(message_texts(), QStringList{});
    EXPECT_EQ(problem.a_matrix[3][1], c.value);
    EXPECT_EQ(problem.a_matrix[3][2], c.value);
    EXPECT_EQ(problem.b_vector[3], c.value);
  }
}

TEST_F(WhatIf, CancelKeepsTheResultsAndTheReservedRow) {
  solve_example();
  const QStringList shown = window_snapshot();
  const QStringList constraints = grid_texts(*Form1->StringGrid1);
  Form1->Button_chto_esli->click();
  Form2->Chto_esli->set_cell(0, 1, "7");
  Form2->Chto_esli->set_cell(2, 1, "9");
  Form2->Button2->click();
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_EQ(window_snapshot(), shown);
  EXPECT_EQ(grid_texts(*Form1->StringGrid1), constraints);
  EXPECT_EQ(problem.tab_rows, 3);
  EXPECT_EQ(problem.a_matrix[3][1], 0.0);
  EXPECT_TRUE(problem.solve_done);

  // Opened again, the window starts from empty cells, and the reserved row still takes a
  // constraint.
  Form1->Button_chto_esli->click();
  EXPECT_EQ(grid_texts(*Form2->Chto_esli), (QStringList{"x1|x2|b", "||"}));
  accept_what_if({"1", "0", "1"});
  Form1->Button1->click();
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -12");
}

TEST_F(WhatIf, ASecondConstraintGoesOnTopOfTheFirst) {
  solve_example();
  accept_what_if({"1", "0", "1"});
  Form1->Button1->click();
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -12");
  accept_what_if({"0", "1", "3"});  // x2 <= 3
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(buttons(), kAccepted);
  EXPECT_EQ(Form1->StringGrid1->row_count(), 5);
  EXPECT_EQ(problem.a_matrix[3][1], 1.0);
  EXPECT_EQ(problem.b_vector[3], 1.0);
  EXPECT_EQ(problem.a_matrix[4][2], 1.0);
  EXPECT_EQ(problem.b_vector[4], 3.0);

  // x1 = 1, x2 = 3: z = -11, with four basic variables and two non-basic ones.
  Form1->Button1->click();
  EXPECT_EQ(buttons(), kSolved);
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -11");
  EXPECT_EQ(Form1->StringGrid3->col_count(), 7);
  EXPECT_EQ(shown_variable(1), (QStringList{"1", "1"}));
  EXPECT_EQ(shown_variable(2), (QStringList{"3", "3"}));
}

TEST_F(WhatIf, ABoundAfterAnUnboundedOutcomeIsSolved) {
  // minimise -x1 with x2 <= 1: x1 grows without limit.
  enter_and_solve(1, 2, {{"0", "1", "<=", "1"}}, {"-1", "0"});
  ASSERT_EQ(message_texts(), QStringList{"Целевая функция не ограничена снизу: минимума нет"});
  ASSERT_FALSE(Form1->Button_chto_esli->isHidden());
  messages.clear();
  accept_what_if({"1", "0", "4"});  // x1 <= 4
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(buttons(), kAccepted);
  Form1->Button1->click();
  EXPECT_EQ(message_texts(), QStringList{});
  EXPECT_EQ(buttons(), kSolved);
  EXPECT_EQ(Form1->z_min->caption(), "z_min = -4");
  EXPECT_EQ(shown_variable(1), (QStringList{"4", "4"}));
}

struct CapacityCase {
  int rows;
  int vars;
  bool fits;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.rows << " by " << c.vars; }

class WhatIfCapacity : public WhatIf, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(WhatIfCapacity, AConstraintThatWouldOutgrowTheEngineIsRefusedBeforeAnythingChanges) {
  const CapacityCase& c = GetParam();
  // x_i <= 1 for every variable, further rows 0 <= 1; minimise -x1 - ... - xn.
  use_counts(c.rows, c.vars);
  for (int i = 1; i <= c.rows; ++i) {
    for (int j = 1; j <= c.vars; ++j) Form1->StringGrid1->set_cell(j - 1, i, i == j ? "1" : "0");
    Form1->StringGrid1->set_cell(c.vars, i, "<=");
    Form1->StringGrid1->set_cell(c.vars + 1, i, "1");
  }
  for (int j = 1; j <= c.vars; ++j) Form1->StringGrid2->set_cell(j - 1, 1, "-1");
  Form1->Button2->click();
  Form1->Button1->click();
  ASSERT_EQ(message_texts(), QStringList{});
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -" + tk::int_text(c.vars));
  const QStringList shown = window_snapshot();
  const auto before = std::make_unique<TProblemState>(problem);

  QStringList cells(c.vars + 1, "0");
  cells[0] = "1";
  accept_what_if(cells);
  if (c.fits) {
    EXPECT_EQ(message_texts(), QStringList{});
    EXPECT_TRUE(Form2->isHidden());
    EXPECT_EQ(buttons(), kAccepted);
    return;
  }
  EXPECT_EQ(message_texts(),
            QStringList{QString("Добавочное ограничение не помещается: ограничений и переменных "
                                "вместе должно быть не больше %1, а с ним было бы %2")
                            .arg(MaxRowsPlusVars)
                            .arg(c.rows + 1 + c.vars)});
  EXPECT_FALSE(Form2->isHidden());
  EXPECT_EQ(window_snapshot(), shown);
  EXPECT_EQ(Form1->StringGrid1->row_count(), c.rows + 1);
  EXPECT_EQ(std::memcmp(problem.a_matrix, before->a_matrix, sizeof problem.a_matrix), 0);
  EXPECT_EQ(std::memcmp(problem.extra_row, before->extra_row, sizeof problem.extra_row), 0);
  EXPECT_EQ(std::memcmp(problem.tableau, before->tableau, sizeof problem.tableau), 0);
  EXPECT_EQ(problem.tab_rows, c.rows + 1);
  EXPECT_TRUE(problem.solve_done);
}

// The entered problem fits when rows + vars <= MaxRowsPlusVars (97); the constraint adds a row.
INSTANTIATE_TEST_SUITE_P(Sizes, WhatIfCapacity,
                         ::testing::Values(CapacityCase{48, 48, true}, CapacityCase{49, 48, false}),
                         [](const auto& info) {
                           return "Rows" + std::to_string(info.param.rows) + "Vars" +
                                  std::to_string(info.param.vars);
                         });

}  // namespace

// A what-if bound of 1e300 makes z a whole number of 301 digits: the label shows it from the
// left, cut short inside the window, and its tooltip holds it whole; x1 shows it whole too.
TEST_F(WhatIf, HugeExactMinimumIsShownWholeAndCutShortInTheLabel) {
  enter_and_solve(1, 1, {{"1", ">=", "0"}}, {"-1"});  // unbounded: the what-if row bounds x1
  ASSERT_EQ(message_texts().size(), 1);
  messages.clear();
  accept_what_if({"1", "1e300"});
  Form1->Button1->click();
  ASSERT_EQ(message_texts(), QStringList{});
  const QString whole = "-1" + QString(300, '0');
  EXPECT_EQ(Form1->z_min->caption(), "z_min = " + whole);
  EXPECT_TRUE(Form1->z_min->elided());
  EXPECT_LE(Form1->z_min->geometry().right(), Form1->width());
  EXPECT_TRUE(Form1->z_min->toolTip().startsWith(whole + "\n"))
      << Form1->z_min->toolTip().toStdString();
  EXPECT_EQ(shown_variable(1).value(0), "1" + QString(300, '0'));
}
