#include "toolkit/text_blocks.h"

namespace tk {

QString block_text(const QList<QStringList>& rows) {
  QStringList lines;
  for (const QStringList& row : rows) lines << row.join(u'\t');
  return lines.join(u'\n');
}

QList<QStringList> block_rows(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (lines.endsWith(u'\n')) lines.chop(1);
  QList<QStringList> rows;
  if (text.isEmpty()) return rows;
  for (const QString& line : lines.split(u'\n')) rows << line.split(u'\t');
  return rows;
}

}  // namespace tk
