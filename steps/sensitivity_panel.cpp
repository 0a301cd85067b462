/*
 * Turns the ranges of an optimum into two fixed-size grids, labels and a what-if line, and answers
 * that line from the same final tableau. show_ranges computes the ranges, fills the grids and
 * fills the combo box with b entries first and costs after; the click handlers and check both rely
 * on that order. It keeps a pointer to the solve, which check reads again. Nothing is laid out
 * automatically except the what-if line: the owner calls fit after the contents change, since fit
 * takes its heights from the current texts and grid sizes.
 */
#include "steps/sensitivity_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "engine/exact_loading.h"
#include "steps/sensitivity_text.h"
#include "steps/solve_steps.h"
#include "toolkit/events.h"
#include "toolkit/runtime.h"

namespace {

// Used for the header and for each row alike, which is what lets fill_grid compute the grid's
// height by multiplication.
constexpr int kRowHeight = 20;
constexpr int kColumnPadding = 8;
constexpr int kCellMargins = 8;  // the style's margins about a cell's text
constexpr size_t kMeasuredPerColumn = 4;
constexpr int kWidestColumn = 240;  // a longer number is cut short, its tooltip whole
constexpr int kGap = 6;

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// Word wrap makes the height depend on the width, so fit asks such a label for heightForWidth.
QLabel* wrapped_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Both scroll bars are off because fill_grid fixes the grid's size to its whole contents; a row
// added without resizing would be cut off with no way to reach it.
QTableWidget* ranges_grid(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table->horizontalHeader()->setFixedHeight(kRowHeight);
  table->setWordWrap(false);
  return table;
}

// Fills the grid with the table's texts and sizes it to them.
void fill_grid(QTableWidget* grid, const TSensitivityTable& table) {
  // Drops the old items and headers along with their tooltips, so a column that was cut short last
  // time keeps none. Each row of cells must have at least as many texts as the header, because the
  // loops below index by header column.
  grid->clear();
  grid->setColumnCount(static_cast<int>(table.header.size()));
  grid->setRowCount(static_cast<int>(table.cells.size()));
  for (int c = 0; c < grid->columnCount(); ++c) {
    grid->setHorizontalHeaderItem(c, new QTableWidgetItem(text_of(table.header[c])));
  }
  for (int r = 0; r < grid->rowCount(); ++r) {
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(text_of(table.cells[r][c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(r, c, item);
    }
  }
  // Each column as wide as its widest text. Shaping a text to measure it is what costs, on a
  // table of a hundred rows: only the few longest of each column are measured, which in a
  // column of numbers are the widest.
  const QFontMetrics cells(grid->font());
  const QFontMetrics headers(grid->horizontalHeader()->font());
  int width = 2 * grid->frameWidth();
  for (int c = 0; c < grid->columnCount(); ++c) {
    std::vector<QString> texts;
    for (int r = 0; r < grid->rowCount(); ++r) texts.push_back(grid->item(r, c)->text());
    // Never more than the row count, so a grid with fewer than four rows, or none, keeps the sort
    // and the measuring loop in bounds.
    const size_t measured = std::min<size_t>(texts.size(), kMeasuredPerColumn);
    // Orders by character count, longest first, and only as far as the texts that are measured.
    std::partial_sort(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(measured),
                      texts.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    int widest = headers.horizontalAdvance(grid->horizontalHeaderItem(c)->text());
    for (size_t k = 0; k < measured; ++k) {
      widest = std::max(widest, cells.horizontalAdvance(texts[k]));
    }
    // A widest text of 50 pixels gives 50 + 8 + 8 = 66; one of 300 would give 316 and is held at
    // 240.
    const int column = std::min(widest + kColumnPadding + kCellMargins, kWidestColumn);
    grid->setColumnWidth(c, column);
    width += column;
    // Only a column that reached the cap needs tooltips.
    if (column < kWidestColumn) continue;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QTableWidgetItem* item = grid->item(r, c);
      item->setToolTip(item->text());
    }
  }
  // The extra row is the header: three rows take 20 * 4 = 80 pixels plus the frame at top and
  // bottom.
  grid->setFixedSize(width, kRowHeight * (grid->rowCount() + 1) + 2 * grid->frameWidth());
}

}  // namespace

TSensitivityPanel::TSensitivityPanel(QWidget* parent) : QWidget(parent) {
  title_ = new QLabel(QString::fromUtf8(kSensitivityTitle), this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  rhs_title_ = wrapped_label(this);
  rhs_table_ = ranges_grid(this);
  rhs_table_->setAccessibleName(QStringLiteral("Диапазоны b"));
  cost_title_ = wrapped_label(this);
  cost_table_ = ranges_grid(this);
  cost_table_->setAccessibleName(QStringLiteral("Диапазоны c"));
  notes_ = wrapped_label(this);

  what_if_ = new QWidget(this);
  which_ = new QComboBox(what_if_);
  which_->setAccessibleName(QStringLiteral("Какое число изменить"));
  value_ = new QLineEdit(what_if_);
  value_->setMaximumWidth(200);
  value_->setAccessibleName(QStringLiteral("Новое значение"));
  check_ = new QPushButton(QStringLiteral("Проверить"), what_if_);
  auto* line = new QHBoxLayout(what_if_);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(new QLabel(QStringLiteral("Что если"), what_if_));
  line->addWidget(which_);
  line->addWidget(new QLabel(QStringLiteral("изменить на"), what_if_));
  line->addWidget(value_);
  line->addWidget(check_);
  line->addStretch();
  answer_ = wrapped_label(this);

  tk::connect_handler(check_, &QPushButton::clicked, this, &TSensitivityPanel::check);
  tk::connect_handler(value_, &QLineEdit::returnPressed, this, &TSensitivityPanel::check);
  // A row picked in a table is the number to move.
  connect(rhs_table_, &QTableWidget::cellClicked, this,
          [this](int row, int) { which_->setCurrentIndex(row); });
  // Costs follow the b entries in the combo box, so with three b rows a click on the second cost
  // row (row 1) selects index 4.
  connect(cost_table_, &QTableWidget::cellClicked, this,
          [this](int row, int) { which_->setCurrentIndex(rhs_table_->rowCount() + row); });
  // An explicit hide keeps the panel out of sight when its parent is shown, until show_ranges has
  // something to show.
  hide();
}

// The old answer, value and choices go first, so nothing from the previous solve stays beside new
// ranges. Without an optimum, ranges_ is left empty, which also makes check return at once.
void TSensitivityPanel::show_ranges(TSolveSteps& steps) {
  steps_ = &steps;
  ranges_ = sensitivity_of(steps);
  answer_->clear();
  value_->clear();
  which_->clear();
  if (!ranges_) {
    hide();
    return;
  }
  // The leading :: is needed: inside the class, the accessor rhs_table() hides the free function
  // of that name, and cost_table() does the same below.
  const TSensitivityTable rhs = ::rhs_table(steps.exact_problem(), *ranges_);
  const TSensitivityTable costs = ::cost_table(*ranges_);
  rhs_title_->setText(text_of(rhs.title));
  fill_grid(rhs_table_, rhs);
  cost_title_->setText(text_of(costs.title));
  fill_grid(cost_table_, costs);
  QStringList notes;
  for (const std::string& note : sensitivity_notes(*ranges_)) notes << text_of(note);
  notes_->setText(notes.join(u'\n'));
  for (const TRhsRange& r : ranges_->rows) which_->addItem(text_of(rhs_name(r.row)));
  for (const TCostRange& c : ranges_->costs) which_->addItem(text_of(cost_name(c.var)));
  show();
}

// Stacks the parts from top to bottom, with y as the running offset. Labels take the given width,
// while the grids keep the size fill_grid gave them, so the panel itself grows to the widest grid.
int TSensitivityPanel::fit(int width) {
  int y = 0;
  int widest = width;
  const auto place_label = [&](QLabel* label) {
    const int height = label->heightForWidth(width);
    label->setGeometry(0, y, width, height);
    y += height + kGap;
  };
  const auto place_table = [&](QTableWidget* table) {
    table->move(0, y);
    y += table->height() + kGap;
    widest = std::max(widest, table->width());
  };
  title_->setGeometry(0, y, width, title_->sizeHint().height());
  y += title_->height() + kGap;
  place_label(rhs_title_);
  place_table(rhs_table_);
  place_label(cost_title_);
  place_table(cost_table_);
  place_label(notes_);
  const int line_height = what_if_->sizeHint().height();
  what_if_->setGeometry(0, y, width, line_height);
  y += line_height + kGap;
  // An empty answer takes neither height nor gap; the first answer therefore makes the panel
  // taller, and check reports that.
  if (!answer_->text().isEmpty()) {
    place_label(answer_);
  } else {
    answer_->setGeometry(0, y, width, 0);
  }
  resize(widest, y);
  return y;
}

void TSensitivityPanel::check() {
  // The index is -1 while the combo box is empty.
  if (!ranges_ || steps_ == nullptr || which_->currentIndex() < 0) return;
  // Adding 0.0 turns a negative zero into a plain zero and leaves other numbers as they are.
  const mpq_class value = typed_value(tk::parse_float(value_->text()) + 0.0);
  // The tableau the ranges were read from; a later solve that the window has not shown yet
  // has another.
  const TStepTableau* final = steps_->final_tableau();
  if (final == nullptr || final->rows != static_cast<int>(ranges_->rows.size()) ||
      final->vars != static_cast<int>(ranges_->costs.size())) {
    return;
  }
  const TStepTableau& t = *final;
  const int k = which_->currentIndex();
  const int rows = static_cast<int>(ranges_->rows.size());
  // The what-if functions count from 1. With three rows, index 1 asks about row 2, and index 4
  // about variable 4 - 3 + 1 = 2.
  const std::string answer = k < rows ? what_if_rhs_text(t, *ranges_, k + 1, value)
                                      : what_if_cost_text(t, *ranges_, k - rows + 1, value);
  answer_->setText(text_of(answer));
  // Runs after the answer is set, because fit reads that text. The test matters, since calling an
  // empty std::function throws.
  if (height_changed_) height_changed_();
}

QString TSensitivityPanel::notes_text() const { return notes_->text(); }

QString TSensitivityPanel::answer_text() const { return answer_->text(); }
