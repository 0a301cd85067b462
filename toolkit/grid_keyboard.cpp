// The string grid's keyboard: Tab on to the next control past the last cell, Enter as in a
// spreadsheet, Delete and Backspace, and the clipboard's keys (see grids.h).
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "toolkit/grids.h"

namespace tk {

namespace {

bool is_enter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

}  // namespace

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy_selection();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    cut_selection();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    paste_clipboard();
    return;
  }
  if (is_enter(*event)) {
    // In the last row Enter belongs to the window: a dialog's accepting button.
    if (!move_on_enter(event->modifiers() & Qt::ShiftModifier)) event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (event->modifiers() == Qt::NoModifier) {
        clear_selection_cells();
        return;
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // Ignored past the last cell (before the first), the key moves the focus on: Qt's item
      // views offer Tab to the focus chain when they do not take it themselves.
      const bool back = event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier;
      if (currentIndex() == (back ? first_cell() : last_cell())) {
        event->ignore();
        return;
      }
      moving_by_tab_ = true;
      QTableWidget::keyPressEvent(event);
      moving_by_tab_ = false;
      return;
    }
    default:
      break;
  }
  QTableWidget::keyPressEvent(event);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  // Reached with Tab, the grid starts at its first cell; with Shift+Tab, at its last.
  if (event->reason() == Qt::TabFocusReason && first_cell().isValid()) {
    setCurrentIndex(first_cell());
  } else if (event->reason() == Qt::BacktabFocusReason && last_cell().isValid()) {
    setCurrentIndex(last_cell());
  }
  QTableWidget::focusInEvent(event);
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
  if ((next && currentIndex() == last_cell()) || (previous && currentIndex() == first_cell())) {
    // Tab in the editor of the last cell: committed, and on to the next control.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QWidget::focusNextPrevChild(next);
    return;
  }
  moving_by_tab_ = next || previous;
  QTableWidget::closeEditor(editor, hint);
  moving_by_tab_ = false;
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!moving_by_tab_ && current.isValid()) tab_start_col_ = current.column();
  QTableWidget::currentChanged(current, previous);
}

bool TStringGrid::move_on_enter(bool up) {
  const QModelIndex current = currentIndex();
  const int row = current.row() + (up ? -1 : 1);
  if (!current.isValid() || row < 0 || row >= rowCount()) return false;
  const int col = std::min(up ? current.column() : tab_start_col_, columnCount() - 1);
  setCurrentIndex(model()->index(row, col));
  return true;
}

}  // namespace tk
