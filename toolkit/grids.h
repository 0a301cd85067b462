// The string grid: a table of texts with one fixed header row and no fixed columns.
//
// Cells are addressed by column, then row, both from 0; row 0 is the header row, shown as
// the grid's header and not editable. The row count includes the header row. Every other
// cell is edited by typing, and a rectangular range of cells can be selected with the mouse.
//
// The keyboard, as in a spreadsheet (grid_keyboard.cpp): Tab and Shift+Tab move from cell to
// cell, and past the last cell (or before the first) on to the window's next (or previous)
// control; Enter commits the cell and moves one row down, back to the column where moving
// along the row with Tab began (Shift+Enter one row up), and in the last row is the window's
// Enter (a dialog's accepting button); Escape in a cell's editor cancels the edit only; Delete
// and Backspace empty the selected cells. The clipboard (grid_clipboard.cpp): Ctrl+C copies
// the selected cells as a block of tab-separated rows, Ctrl+X cuts them, and Ctrl+V pastes such
// a block from the current cell, leaving out what falls beyond the grid; so does the context
// menu, with the window's own actions below.
//
// A grid can be made read-only (set_read_only): its cells are then selected and copied, never
// changed by the user, and its menu offers only what leaves them as they are. Changes the user
// makes to a grid that is not read-only (an edit committed, a paste, a cut, a Delete) are told
// to on_cells_edited when they change some cell's text; texts written by the program are not.
#pragma once

#include <QAbstractItemDelegate>
#include <QString>
#include <QTableWidget>
#include <functional>
#include <map>
#include <vector>

class QMenu;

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
  // A header cell's tooltip names its text (name_headers_by).
  void set_cell(int col, int row, const QString& text);

  // The tooltip of a cell below the header, as set, or as the row's hints give it.
  QString cell_hint(int col, int row) const;
  void set_cell_hint(int col, int row, const QString& hint);
  // The texts of the cells of `row` (0: the header) as `text(col)` gives them, each made when
  // it is first shown or read, in place of the texts set: for a row of many cells rewritten at
  // once, of which a few are in view. Nothing: the cells' own texts again.
  void set_row_texts(int row, std::function<QString(int col)> text);
  // The hints of the cells of `row` (below the header) whose hint is not set, worked out by
  // `hint(col)` only when one is asked for: for texts that cost more to make than their
  // cells, of which a user reads a few. Nothing for no hints.
  void set_row_hints(int row, std::function<QString(int col)> hint);
  // The tooltip shown over a cell: its whole text when its column is too narrow for it, and
  // its hint (below that text, if both).
  QString shown_tooltip(int col, int row) const;

  // From now on each header text is named in its tooltip by `name` (no tooltip where it gives
  // an empty text), whenever the tooltip is asked for.
  void name_headers_by(std::function<QString(const QString& header)> name);
  // The tooltip of a header cell.
  QString header_hint(int col) const;

  int col_count() const { return columnCount(); }
  // New columns have the default width and empty cells; the texts of kept columns stay.
  void set_col_count(int count);

  int row_count() const { return rowCount() + 1; }
  // New rows have empty cells; the texts of kept rows stay.
  void set_row_count(int count);

  // No edit by the user: cut, paste and delete do nothing, and the editor never opens.
  void set_read_only(bool read_only);
  bool read_only() const { return read_only_; }
  // Called after every action of the user that changed the text of some cell.
  void on_cells_edited(std::function<void()> edited) { cells_edited_ = std::move(edited); }

  int col_width(int col) const { return columnWidth(col); }
  void set_col_width(int col, int width) { setColumnWidth(col, width); }

  // The clipboard and the cells (grid_clipboard.cpp). The selected cells (the current one when
  // none is selected) as a block of text, one row per line; cells of the block's rectangle
  // that are not selected are empty in it.
  QString selected_block() const;
  void copy_selection() const;
  // Writes the block's rows and cells over the grid's from the current cell (from the first
  // cell when there is none), leaves out what falls beyond the last row or column, and
  // selects what was written.
  void paste_block(const QString& block);
  void paste_clipboard();
  // Empties the selected cells (the current one when none is selected).
  void clear_selection_cells();
  // Copies the selected cells, then empties them.
  void cut_selection();
  // Cut, Copy, Paste and Delete of the cells, then the grid's own actions: its context menu,
  // and the part of a larger menu that belongs to the cells.
  void add_edit_actions(QMenu* menu);

 protected:
  // Keyboard (grid_keyboard.cpp).
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  // The cell tooltips of shown_tooltip, and the context menu.
  bool viewportEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QTableWidgetItem* item_for_writing(int col, int row);
  // The model index of the first and of the last cell below the header.
  QModelIndex first_cell() const;
  QModelIndex last_cell() const;
  // Enter, on the grid or committed from a cell's editor: moves a row down or up, or returns
  // false where there is no such row.
  bool move_on_enter(bool up);
  // The selected model indexes, or the current one when none is selected.
  QModelIndexList selection_or_current() const;
  // Writes a cell for the user; true when its text changed.
  bool edit_cell(int col, int row, const QString& text);
  // An edit committed from a cell's editor (cell_editing.cpp).
  friend class TCellDelegate;
  void tell_edited();

  class TCellItem;
  // The text of a cell of a row with texts of its own, made now if it was not yet; nullptr
  // for a row without them.
  const QString* row_text(int col, int row) const;

  struct TRowTexts {
    std::function<QString(int col)> text;
    mutable std::vector<QString> made;
    mutable std::vector<char> known;
  };

  std::function<QString(const QString&)> header_name_;
  std::map<int, std::function<QString(int col)>> row_hints_;
  std::map<int, TRowTexts> row_texts_;
  // The column where moving along a row with Tab began, to which Enter returns.
  int tab_start_col_ = 0;
  bool moving_by_tab_ = false;
  bool read_only_ = false;
  std::function<void()> cells_edited_;
};

}  // namespace tk
