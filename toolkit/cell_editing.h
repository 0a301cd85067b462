// The editor of a grid's cell: a line edit, whose Enter commits the text and then acts as
// Enter on the grid, and whose paste of a block of several cells commits the edit and pastes
// the block into the grid. Tab, Shift+Tab and Escape behave as in every Qt item view (commit
// and move on, or cancel the edit only).
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;

namespace tk {

class TCellDelegate : public QStyledItemDelegate {
 public:
  // `paste_block` pastes the clipboard's block into `grid` from its current cell.
  TCellDelegate(QAbstractItemView* grid, std::function<void()> paste_block);

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  // Commits and closes `editor`, leaving the grid's current cell where it is.
  void finish_edit(QWidget* editor);

  QAbstractItemView* grid_;
  std::function<void()> paste_block_;
};

}  // namespace tk
