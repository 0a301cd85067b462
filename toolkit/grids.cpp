/*
 * Builds a string grid on QTableWidget with its own numbering: row 0 is the header and row n is
 * the table's row n - 1, so the code converts wherever it meets a model index. A cell gets its
 * item when something is first written to it. An item asked for its text looks first in the texts
 * set for its row, made on demand and cached, and then in its own store. The delegate set up in
 * the constructor calls back into the grid to paste blocks and report edits.
 */
#include "toolkit/grids.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "toolkit/cell_editing.h"

namespace tk {

// A cell of the grid, which asks the grid for the texts made only when they are read: a row's
// texts (set_row_texts) and, in the header, the name of its text in its tooltip.
class TStringGrid::TCellItem : public QTableWidgetItem {
 public:
  // The item keeps the place it was made for, so moving or sorting rows would leave it asking for
  // another row's texts.
  TCellItem(const TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

  QVariant data(int role) const override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      // A row's made text hides whatever setText stored in the item, for the editor as well as for
      // display.
      if (const QString* text = grid_->row_text(col_, row_)) return *text;
    } else if (role == Qt::ToolTipRole && row_ == 0 && grid_->header_name_) {
      return grid_->header_name_(data(Qt::DisplayRole).toString());
    }
    return QTableWidgetItem::data(role);
  }

 private:
  const TStringGrid* grid_;
  int col_;
  int row_;
};

TStringGrid::TStringGrid(QWidget* parent, int left, int top, int width, int height, int col_count,
                         int row_count)
    : QTableWidget(parent) {
  setGeometry(left, top, width, height);

  QHeaderView* header = horizontalHeader();
  header->setMinimumSectionSize(1);
  header->setDefaultSectionSize(kDefaultColWidth);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setFixedHeight(kRowHeight);

  QHeaderView* rows = verticalHeader();
  rows->hide();  // no fixed columns
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);

  setWordWrap(false);
  setTabKeyNavigation(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  set_read_only(false);
  // The view does not own a delegate set on it; this one is freed as the grid's child.
  setItemDelegate(new TCellDelegate(
      this, [this] { paste_clipboard(); }, [this] { tell_edited(); }));

  set_col_count(col_count);
  set_row_count(row_count);
}

QString TStringGrid::cell(int col, int row) const {
  const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  return it ? it->text() : QString();
}

void TStringGrid::set_cell(int col, int row, const QString& text) {
  QTableWidgetItem* it = item_for_writing(col, row);
  if (!it) return;
  it->setText(text);
}

QString TStringGrid::cell_hint(int col, int row) const {
  const QTableWidgetItem* it = row == 0 ? nullptr : item(row - 1, col);
  QString hint = it ? it->toolTip() : QString();
  if (!hint.isEmpty() || row == 0 || col < 0 || col >= columnCount()) return hint;
  const auto hints = row_hints_.find(row);
  return hints != row_hints_.end() && hints->second ? hints->second(col) : hint;
}

void TStringGrid::set_row_hints(int row, std::function<QString(int col)> hint) {
  if (hint) {
    row_hints_[row] = std::move(hint);
  } else {
    row_hints_.erase(row);
  }
}

void TStringGrid::set_cell_hint(int col, int row, const QString& hint) {
  if (row == 0) return;
  if (QTableWidgetItem* it = item_for_writing(col, row)) it->setToolTip(hint);
}

QString TStringGrid::shown_tooltip(int col, int row) const {
  const QModelIndex index = model()->index(row - 1, col);
  if (row == 0 || !index.isValid()) return QString();
  const QString text = cell(col, row);
  const QString hint = cell_hint(col, row);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  // The size hint for the full text tells whether the column cuts it off: a cell needing 80 pixels
  // in a column of 60 has its text shown in the tooltip, above the hint if there is one.
  const bool cut_off = itemDelegate()->sizeHint(option, index).width() > columnWidth(col);
  if (!cut_off || text == hint) return hint;
  return hint.isEmpty() ? text : text + u'\n' + hint;
}

void TStringGrid::name_headers_by(std::function<QString(const QString& header)> name) {
  header_name_ = std::move(name);
}

QString TStringGrid::header_hint(int col) const {
  const QTableWidgetItem* it = horizontalHeaderItem(col);
  return it ? it->toolTip() : QString();
}

void TStringGrid::set_col_count(int count) {
  const int old_count = columnCount();
  setColumnCount(std::max(count, 0));
  // A column without a header item would show its number in the header.
  for (int col = old_count; col < count; ++col) {
    setHorizontalHeaderItem(col, new TCellItem(this, col, 0));
  }
}

// The count includes the header: 5 means 4 table rows, and 0 or 1 means none.
void TStringGrid::set_row_count(int count) { setRowCount(std::max(count - 1, 0)); }

void TStringGrid::set_read_only(bool read_only) {
  read_only_ = read_only;
  // This stops the user's editing; set_cell still writes for the program.
  setEditTriggers(read_only ? QAbstractItemView::NoEditTriggers
                            : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::DoubleClicked);
}

bool TStringGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableWidget::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  const QString tip = index.isValid() ? shown_tooltip(index.column(), index.row() + 1) : QString();
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
  }
  return true;
}

QTableWidgetItem* TStringGrid::item_for_writing(int col, int row) {
  // The row may equal rowCount(): with 4 table rows, row 4 is the last and lies in table row 3.
  if (col < 0 || col >= columnCount() || row < 0 || row > rowCount()) return nullptr;
  if (row == 0) return horizontalHeaderItem(col);
  QTableWidgetItem* it = item(row - 1, col);
  if (!it) {
    it = new TCellItem(this, col, row);
    setItem(row - 1, col, it);
  }
  return it;
}

// Replaces the row's text source and forgets the texts made from the old one; an empty function
// lets the items show their own stored text again.
void TStringGrid::set_row_texts(int row, std::function<QString(int col)> text) {
  if (!text) {
    row_texts_.erase(row);
    return;
  }
  TRowTexts& texts = row_texts_[row];
  texts.text = std::move(text);
  texts.made.assign(columnCount(), QString());
  texts.known.assign(columnCount(), 0);
  // Every cell of the row has an item that asks for its text.
  for (int col = 0; col < columnCount(); ++col) item_for_writing(col, row);
}

// Makes a text when it is first read and keeps it until the row's texts are set again or erased,
// which also ends the returned pointer's life. Null sends the item to its own text: the row has no
// function, or the column was added after it was set.
const QString* TStringGrid::row_text(int col, int row) const {
  const auto texts = row_texts_.find(row);
  if (texts == row_texts_.end() || col < 0 || col >= static_cast<int>(texts->second.known.size())) {
    return nullptr;
  }
  const TRowTexts& t = texts->second;
  if (t.known[col] == 0) {
    t.made[col] = t.text(col);
    t.known[col] = 1;
  }
  return &t.made[col];
}

QModelIndex TStringGrid::first_cell() const { return model()->index(0, 0); }

// Invalid in a grid without rows or columns, which focusInEvent checks before using it.
QModelIndex TStringGrid::last_cell() const {
  return model()->index(rowCount() - 1, columnCount() - 1);
}

}  // namespace tk
