// The string grid: a table of texts with one fixed header row and no fixed columns.
//
// Cells are addressed by column, then row, both from 0; row 0 is the header row, shown as
// the grid's header and not editable. The row count includes the header row. Every other
// cell is edited by typing; Tab moves from cell to cell, and a rectangular range of cells can
// be selected with the mouse.
#pragma once

#include <QString>
#include <QTableWidget>

namespace tk {

class TStringGrid : public QTableWidget {
 public:
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kRowHeight = 24;

  // A grid at `left`, `top` of `parent`, of the given size, with `col_count` columns and
  // `row_count` rows (the header row included, so at least 1), every cell empty.
  TStringGrid(QWidget* parent, int left, int top, int width, int height, int col_count,
              int row_count);

  QString cell(int col, int row) const;
  void set_cell(int col, int row, const QString& text);

  // The tooltip shown over a cell below the header.
  QString cell_hint(int col, int row) const;
  void set_cell_hint(int col, int row, const QString& hint);

  int col_count() const { return columnCount(); }
  // New columns have the default width and empty cells; the texts of kept columns stay.
  void set_col_count(int count);

  int row_count() const { return rowCount() + 1; }
  // New rows have empty cells; the texts of kept rows stay.
  void set_row_count(int count);

  int col_width(int col) const { return columnWidth(col); }
  void set_col_width(int col, int width) { setColumnWidth(col, width); }

 private:
  QTableWidgetItem* item_for_writing(int col, int row);
};

}  // namespace tk
