#include "toolkit/grids.h"

#include <QHeaderView>
#include <algorithm>

namespace tk {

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
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::DoubleClicked);

  set_col_count(col_count);
  set_row_count(row_count);
}

QString TStringGrid::cell(int col, int row) const {
  const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  return it ? it->text() : QString();
}

void TStringGrid::set_cell(int col, int row, const QString& text) {
  if (QTableWidgetItem* it = item_for_writing(col, row)) it->setText(text);
}

QString TStringGrid::cell_hint(int col, int row) const {
  const QTableWidgetItem* it = row == 0 ? nullptr : item(row - 1, col);
  return it ? it->toolTip() : QString();
}

void TStringGrid::set_cell_hint(int col, int row, const QString& hint) {
  if (row == 0) return;
  if (QTableWidgetItem* it = item_for_writing(col, row)) it->setToolTip(hint);
}

void TStringGrid::set_col_count(int count) {
  const int old_count = columnCount();
  setColumnCount(std::max(count, 0));
  // A column without a header item would show its number in the header.
  for (int col = old_count; col < count; ++col) {
    setHorizontalHeaderItem(col, new QTableWidgetItem());
  }
}

void TStringGrid::set_row_count(int count) { setRowCount(std::max(count - 1, 0)); }

QTableWidgetItem* TStringGrid::item_for_writing(int col, int row) {
  if (col < 0 || col >= columnCount() || row < 0 || row > rowCount()) return nullptr;
  if (row == 0) return horizontalHeaderItem(col);
  QTableWidgetItem* it = item(row - 1, col);
  if (!it) {
    it = new QTableWidgetItem();
    setItem(row - 1, col, it);
  }
  return it;
}

}  // namespace tk
