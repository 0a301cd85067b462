// The results grid's context menu: every result at once, for a spreadsheet.
#include <QClipboard>
#include <QGuiApplication>

#include "engine/exact_results.h"
#include "toolkit/text_blocks.h"
#include "windows/Simplex.h"

namespace {

// The value's decimal as a spreadsheet reads it: exact where it ends within 10 significant
// digits, else rounded to 10 (without the "≈" the window's tooltip marks that with).
QString unrounded_text(const mpq_class& value) {
  QString decimal = QString::fromStdString(decimal_text(value));
  if (decimal.startsWith(QStringLiteral("≈"))) decimal.remove(0, 1);
  return decimal;
}

}  // namespace

void TForm1::copy_all_results() {
  // One column per variable, as the grid shows them: its number, its value as a whole number,
  // its value unrounded and as the exact fraction; then the same of z_min.
  QList<QStringList> rows = {{QStringLiteral("Переменная")},
                             {QStringLiteral("Значение")},
                             {QStringLiteral("Без округления")},
                             {QStringLiteral("Точно")}};
  for (int col = 1; col < StringGrid3->col_count(); ++col) {
    const QString number = StringGrid3->cell(col, 0);
    const mpq_class value = exact_value(number.toInt());
    rows[0] << number;
    rows[1] << StringGrid3->cell(col, 1);
    rows[2] << unrounded_text(value);
    rows[3] << QString::fromStdString(fraction_text(value));
  }
  rows[0] << QStringLiteral("z_min");
  rows[1] << QString::fromStdString(whole_number_text(exact_results.z));
  rows[2] << unrounded_text(exact_results.z);
  rows[3] << QString::fromStdString(fraction_text(exact_results.z));
  QGuiApplication::clipboard()->setText(tk::block_text(rows));
}
