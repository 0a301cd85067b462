// What the windows tell a screen reader and the mouse pointer: the grids' and spin buttons'
// accessible names, and the results' header tooltips naming each variable.
#include <QAccessible>
#include <QHeaderView>
#include <string>

#include "tests/windows/main_window_fixture.h"

namespace {

using Names = MainWindowTest;

QString accessible_name(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST_F(Names, GridsAndSpinButtonsHaveAccessibleNames) {
  const std::pair<QWidget*, QString> named[] = {
      {Form1->StringGrid1, "Ограничения"},
      {Form1->StringGrid2, "Целевая функция"},
      {Form1->StringGrid3, "Результаты"},
      {Form2->Chto_esli, "Добавочное ограничение"},
      {FormOption->UpDown1, "Количество уравнений"},
      {FormOption->UpDown1->up_arrow(), "Увеличить количество уравнений"},
      {FormOption->UpDown1->down_arrow(), "Уменьшить количество уравнений"},
      {FormOption->UpDown2, "Количество переменных"},
      {FormOption->UpDown2->up_arrow(), "Увеличить количество переменных"},
      {FormOption->UpDown2->down_arrow(), "Уменьшить количество переменных"}};
  for (const auto& [widget, name] : named) EXPECT_EQ(accessible_name(widget), name);
  EXPECT_EQ(FormOption->Label1->buddy(), FormOption->UpDown1);
  EXPECT_EQ(FormOption->Label2->buddy(), FormOption->UpDown2);
}

TEST_F(Names, TheResultsHeaderNamesEachVariable) {
  // The two-variable example in the 3 by 3 grids: basic x2, x1 and the slack of row 3, then
  // the non-basic slacks of rows 2 and 1 and x3.
  type_problem({{"1", "2", "0", "<=", "8"}, {"3", "1", "0", "<=", "9"}, {"0", "0", "1", "<=", "5"}},
               {"-2", "-3", "0"});
  Form1->Button2->click();
  Form1->Button1->click();
  ASSERT_EQ(Form1->z_min->caption(), "z_min = -13");
  const QStringList expected = {
      "",  "x2", "x1", "остаток ограничения 3", "остаток ограничения 2", "остаток ограничения 1",
      "x3"};
  const tk::TStringGrid& results = *Form1->StringGrid3;
  ASSERT_EQ(results.col_count(), expected.size());
  for (int col = 0; col < results.col_count(); ++col) {
    SCOPED_TRACE("column " + std::to_string(col));
    EXPECT_EQ(results.header_hint(col), expected[col]);
    // What the header shows under the pointer.
    EXPECT_EQ(results.model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString(),
              expected[col]);
  }
}

// The names are made when a tooltip asks for them, from the counts of the solve that filled
// the grid: other counts confirmed in the settings, and another problem entered, leave the
// shown results and their names as they were.
TEST_F(Names, TheHeaderNamesStayThoseOfTheSolveUntilTheNext) {
  type_problem({{"1", "2", "0", "<=", "8"}, {"3", "1", "0", "<=", "9"}, {"0", "0", "1", "<=", "5"}},
               {"-2", "-3", "0"});
  Form1->Button2->click();
  Form1->Button1->click();
  const tk::TStringGrid& results = *Form1->StringGrid3;
  QStringList solved;
  for (int col = 0; col < results.col_count(); ++col) solved << results.header_hint(col);
  ASSERT_EQ(solved[3], "остаток ограничения 3");
  use_counts(2, 4);
  for (int col = 0; col < results.col_count(); ++col) {
    SCOPED_TRACE("column " + std::to_string(col));
    EXPECT_EQ(results.header_hint(col), solved[col]);
    EXPECT_EQ(results.model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString(),
              solved[col]);
  }
}

}  // namespace
