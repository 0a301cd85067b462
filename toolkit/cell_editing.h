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
  // `paste_block` pastes the clipboard's block into `grid` from its current cell;
  // `cell_edited` is told when an edit changed a cell's text.
  TCellDelegate(QAbstractItemView* grid, std::function<void()> paste_block,
                std::function<void()> cell_edited);

  // Writes the editor's text into the cell, and tells the grid when it changed the text.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  // Commits and closes `editor`, leaving the grid's current cell where it is.
  void finish_edit(QWidget* editor);

  QAbstractItemView* grid_;
  std::function<void()> paste_block_;
  std::function<void()> cell_edited_;
};

}  // namespace tk
