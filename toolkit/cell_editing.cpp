/*
 * Filters the key presses of a cell's open editor before the line edit gets them. Enter and the
 * paste of a block first commit and close the editor; then the key goes on to the grid, or the
 * paste callback runs. Other events take Qt's own delegate path. The text reaches the model
 * through setModelData, which compares the cell before and after and reports a real change.
 */
#include "toolkit/cell_editing.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <utility>

namespace tk {

namespace {

// Shift+Enter passes too, since the grid takes it as a move up.
bool is_enter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// A clipboard text of more than one cell goes into the grid, not into the cell being edited.
bool clipboard_holds_block() {
  const QString text = QGuiApplication::clipboard()->text();
  // The trim drops a line break after a single cell's text: "12\n" goes into the editor, "1\n2"
  // counts as a block.
  return text.contains(u'\t') || text.trimmed().contains(u'\n');
}

}  // namespace

TCellDelegate::TCellDelegate(QAbstractItemView* grid, std::function<void()> paste_block,
                             std::function<void()> cell_edited)
    : QStyledItemDelegate(grid),
      grid_(grid),
      paste_block_(std::move(paste_block)),
      cell_edited_(std::move(cell_edited)) {}

bool TCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (is_enter(key)) {
      // Closed first, because the grid may move its current cell on this key.
      finish_edit(editor);
      // Enter again, on the grid: it moves on, or goes up to the window (a dialog accepts).
      QKeyEvent on_grid(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
      QCoreApplication::sendEvent(grid_, &on_grid);
      return true;
    }
    if (key.matches(QKeySequence::Paste) && clipboard_holds_block()) {
      finish_edit(editor);
      paste_block_();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
  const QString before = index.data(Qt::EditRole).toString();
  QStyledItemDelegate::setModelData(editor, model, index);
  if (index.data(Qt::EditRole).toString() != before) cell_edited_();
}

void TCellDelegate::finish_edit(QWidget* editor) {
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace tk
