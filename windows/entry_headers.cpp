/*
 * Fills header row 0 from column 0: for 3 variables, x1..x3 take columns 0..2, the sign 3 and b 4.
 */
#include "windows/Simplex.h"

void TForm1::write_entry_headers(int vars) {
  for (int j = 1; j <= vars; ++j) {
    const QString header = QStringLiteral("x") + tk::int_text(j);
    StringGrid1->set_cell(j - 1, 0, header);
    StringGrid2->set_cell(j - 1, 0, header);
  }
  StringGrid1->set_cell(vars, 0, QStringLiteral("Знак"));
  StringGrid1->set_cell(vars + 1, 0, QStringLiteral("b"));
}
