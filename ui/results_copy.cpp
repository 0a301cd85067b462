// The results grid's context menu: every result at once, for a spreadsheet.
#include <QClipboard>
#include <QGuiApplication>

#include "toolkit/text_blocks.h"
#include "ui/Simplex.h"

void TForm1::copy_all_results() {
  // One column per variable, as the grid shows them: its number, its value as a whole number,
  // and its value unrounded as the cell's tooltip gives it.
  QList<QStringList> rows = {{QStringLiteral("Переменная")},
                             {QStringLiteral("Значение")},
                             {QStringLiteral("Без округления")}};
  for (int col = 1; col < StringGrid3->col_count(); ++col) {
    const QString value = StringGrid3->cell(col, 1);
    const QString unrounded = StringGrid3->cell_hint(col, 1);
    rows[0] << StringGrid3->cell(col, 0);
    rows[1] << value;
    rows[2] << (unrounded.isEmpty() ? value : unrounded);
  }
  QGuiApplication::clipboard()->setText(tk::block_text(rows));
}
