/*
 * Names a variable by the range its number falls in; unparsable text becomes 0, outside both
 * ranges.
 */
#include "windows/variable_names.h"

#include "toolkit/runtime.h"

QString variable_name(const QString& number, int vars, int rows) {
  const int var = tk::parse_int_or(number, 0);
  if (var >= 1 && var <= vars) return QStringLiteral("x") + tk::int_text(var);
  // With vars = 3 and rows = 2, number 5 gives row 2 and 6 gives no name.
  if (var > vars && var <= vars + rows) {
    return QStringLiteral("остаток ограничения ") + tk::int_text(var - vars);
  }
  return QString();
}
