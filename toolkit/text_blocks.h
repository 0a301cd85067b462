// Blocks of cells as text, the way spreadsheets put them on the clipboard: one line per row,
// the cells of a row separated by tabs.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tk {

// The rows joined by newlines, their cells by tabs; no newline after the last row, so that a
// single cell is just its text.
QString block_text(const QList<QStringList>& rows);

// The rows of a block, at most `max_rows` of them with at most `max_cells` cells each: the
// rest of the text is not split into cells at all, so that a paste of a huge block costs what
// the grid takes of it. "\r\n" and a lone "\r" end a row as "\n" does; a newline at the very
// end ends the last row instead of beginning an empty one. Empty text is no rows at all.
QList<QStringList> block_rows(QStringView text, qsizetype max_rows, qsizetype max_cells);

}  // namespace tk
