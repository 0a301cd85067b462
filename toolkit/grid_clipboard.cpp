// The string grid's cells through the clipboard, and its context menu (see grids.h).
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelection>
#include <QMenu>
#include <algorithm>
#include <climits>

#include "toolkit/grids.h"
#include "toolkit/text_blocks.h"

namespace tk {

namespace {

// The text of one of Qt's own line-edit actions, in Qt's translation, with its key.
QString edit_action_text(const char* text, QKeySequence::StandardKey key) {
  return QCoreApplication::translate("QLineEdit", text) + u'\t' +
         QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

QModelIndexList TStringGrid::selection_or_current() const {
  QModelIndexList indexes = selectedIndexes();
  if (indexes.isEmpty() && currentIndex().isValid()) indexes << currentIndex();
  return indexes;
}

QString TStringGrid::selected_block() const {
  const QModelIndexList indexes = selection_or_current();
  if (indexes.isEmpty()) return QString();
  int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
  for (const QModelIndex& index : indexes) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  QList<QStringList> rows(bottom - top + 1, QStringList(right - left + 1));
  for (const QModelIndex& index : indexes) {
    rows[index.row() - top][index.column() - left] = cell(index.column(), index.row() + 1);
  }
  return block_text(rows);
}

void TStringGrid::copy_selection() const {
  const QString block = selected_block();
  if (!block.isNull()) QGuiApplication::clipboard()->setText(block);
}

bool TStringGrid::edit_cell(int col, int row, const QString& text) {
  if (read_only_ || cell(col, row) == text) return false;
  set_cell(col, row, text);
  return true;
}

void TStringGrid::tell_edited() {
  if (cells_edited_) cells_edited_();
}

void TStringGrid::paste_block(const QString& block) {
  if (read_only_) return;
  const QModelIndex start = currentIndex().isValid() ? currentIndex() : first_cell();
  if (!start.isValid()) return;
  // Only what fits from the start cell on is read: the rest falls beyond the grid.
  const QList<QStringList> rows =
      block_rows(block, rowCount() - start.row(), columnCount() - start.column());
  if (rows.isEmpty()) return;
  int last_row = start.row();
  int last_col = start.column();
  bool changed = false;
  for (int i = 0; i < rows.size(); ++i) {
    last_row = start.row() + i;
    for (int j = 0; j < rows[i].size(); ++j) {
      last_col = std::max(last_col, start.column() + j);
      changed = edit_cell(start.column() + j, last_row + 1, rows[i][j]) || changed;
    }
  }
  selectionModel()->select(QItemSelection(start, model()->index(last_row, last_col)),
                           QItemSelectionModel::ClearAndSelect);
  if (changed) tell_edited();
}

void TStringGrid::paste_clipboard() { paste_block(QGuiApplication::clipboard()->text()); }

void TStringGrid::clear_selection_cells() {
  bool changed = false;
  for (const QModelIndex& index : selection_or_current()) {
    changed = edit_cell(index.column(), index.row() + 1, QString()) || changed;
  }
  if (changed) tell_edited();
}

void TStringGrid::cut_selection() {
  if (read_only_) return;
  copy_selection();
  clear_selection_cells();
}

void TStringGrid::add_edit_actions(QMenu* menu) {
  // A read-only grid's cells are copied, never changed: the items that would change them are
  // there, greyed out, so that the menu reads the same in every grid.
  QAction* cut = menu->addAction(edit_action_text("Cu&t", QKeySequence::Cut), this,
                                 [this] { cut_selection(); });
  cut->setEnabled(!read_only_);
  menu->addAction(edit_action_text("&Copy", QKeySequence::Copy), this,
                  [this] { copy_selection(); });
  QAction* paste = menu->addAction(edit_action_text("&Paste", QKeySequence::Paste), this,
                                   [this] { paste_clipboard(); });
  paste->setEnabled(!read_only_ && !QGuiApplication::clipboard()->text().isEmpty());
  QAction* erase = menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"), this,
                                   [this] { clear_selection_cells(); });
  erase->setEnabled(!read_only_);
  if (!actions().isEmpty()) {
    menu->addSeparator();
    menu->addActions(actions());
    menu->setToolTipsVisible(true);  // a disabled action of the window may say why
  }
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  add_edit_actions(&menu);
  menu.exec(event->globalPos());
}

}  // namespace tk
