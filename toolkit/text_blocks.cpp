#include "toolkit/text_blocks.h"

namespace tk {

namespace {

// The first `max_cells` cells of one row: the pieces between its tabs.
QStringList row_cells(QStringView line, qsizetype max_cells) {
  QStringList cells;
  qsizetype at = 0;
  while (cells.size() < max_cells) {
    const qsizetype tab = line.indexOf(u'\t', at);
    if (tab < 0) {
      cells << line.sliced(at).toString();
      break;
    }
    cells << line.sliced(at, tab - at).toString();
    at = tab + 1;
  }
  return cells;
}

}  // namespace

QString block_text(const QList<QStringList>& rows) {
  QStringList lines;
  for (const QStringList& row : rows) lines << row.join(u'\t');
  return lines.join(u'\n');
}

QList<QStringList> block_rows(QStringView text, qsizetype max_rows, qsizetype max_cells) {
  QList<QStringList> rows;
  const qsizetype size = text.size();
  // Each row ends at a line end or at the end of the text: a line end at the very end ends
  // the last row instead of beginning one more.
  for (qsizetype at = 0; at < size && rows.size() < max_rows;) {
    qsizetype end = at;
    while (end < size && text[end] != u'\n' && text[end] != u'\r') ++end;
    rows << row_cells(text.sliced(at, end - at), max_cells);
    if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    at = end + 1;
  }
  return rows;
}

}  // namespace tk
