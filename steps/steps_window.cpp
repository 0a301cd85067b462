/*
 * Shows the recorded solve as a scrolled column: a label with the problem, one block per listed
 * item, a summary label and a sensitivity panel. rebuild() fills blocks_ with estimated heights
 * only; build_visible_blocks() then makes the widgets near the view, and each measured height goes
 * back through lay_out_blocks(), which moves everything below. A null widget in a block means that
 * it is not built yet. A solve taken while the window is hidden only sets stale_, and the next
 * showing does the rebuilding.
 */
#include "steps/steps_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "steps/sensitivity_panel.h"
#include "toolkit/forms.h"
#include "toolkit/placement.h"

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 12;            // between blocks
constexpr int kRowHeight = 20;      // of a tableau row
constexpr int kWidestColumn = 240;  // a longer fraction is cut short, its tooltip whole
constexpr int kColumnPadding = 8;
constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 560;

// The marks of a pivot; bold as well, so that nothing depends on colour alone.
const QColor kEnteringColumn(255, 243, 191);
const QColor kLeavingRow(214, 232, 255);
const QColor kPivotElement(255, 196, 102);

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// QTableWidgetItem::font() gives a copy, so the changed font has to be set back on the item.
void set_bold(QTableWidgetItem* item) {
  QFont font = item->font();
  font.setBold(true);
  item->setFont(font);
}

// The b and x0 columns are tested before the numeric case, which then counts from the problem's
// own variables: with vars = 3, column 5 belongs to row 2. A column of the problem's own variables
// gets an empty hint.
QString column_hint(const TStepTableau& t, int col) {
  if (col == t.b_col()) return QStringLiteral("правые части; в строке z — минус значение z");
  if (col == t.x0()) return QStringLiteral("вспомогательная переменная первой фазы");
  if (col > t.vars) {
    return QStringLiteral("дополнительная переменная строки %1").arg(col - t.vars);
  }
  return {};
}

// Tableau row `row` of a grid row's name cell: the objective rows say what they hold.
QString row_hint(const TStepTableau& t, int row) {
  if (row == t.z_row()) return QStringLiteral("целевая функция z → min");
  if (row == t.phase_row()) return QStringLiteral("цель первой фазы: w = x0 → min");
  return QStringLiteral("базисная переменная строки %1").arg(row);
}

// The marks of the pass in its grid: the entering column, the leaving row (or the row that
// proves the problem infeasible) and their cross.
void mark_pivot(QTableWidget* table, const TTableauTexts& texts, const TPass& pass) {
  // The entering variable is looked up by its tableau column, since grid positions differ from
  // tableau numbers when a column is left out. With columns {1, 2, 5} and entering variable 5 the
  // index is 2 and the grid column 3. The value 0 can mean "not found" because grid column 0 holds
  // the row names.
  const auto col = std::find(texts.columns.begin(), texts.columns.end(), pass.entering_var);
  const int grid_col =
      col == texts.columns.end() ? 0 : static_cast<int>(col - texts.columns.begin()) + 1;
  if (grid_col != 0) {
    set_bold(table->horizontalHeaderItem(grid_col));
    for (int r = 0; r < table->rowCount(); ++r) {
      table->item(r, grid_col)->setBackground(kEnteringColumn);
    }
  }
  // Without a leaving row only the entering column stays marked. Tableau rows count from 1 and the
  // constraints come first in the grid, so row 1 is grid row 0.
  if (pass.leaving_row == 0) return;
  const int grid_row = pass.leaving_row - 1;
  // Painted after the column, so the row's colour wins where they meet, until the pivot's own
  // colour replaces it.
  for (int c = 0; c < table->columnCount(); ++c) {
    table->item(grid_row, c)->setBackground(kLeavingRow);
  }
  set_bold(table->item(grid_row, 0));
  // A row can be marked without an entering column, and then there is no cross to mark.
  if (grid_col == 0) return;
  QTableWidgetItem* pivot = table->item(grid_row, grid_col);
  pivot->setBackground(kPivotElement);
  set_bold(pivot);
  pivot->setToolTip(QStringLiteral("ведущий элемент"));
}

// Makes a read-only grid as large as its contents, owned by `parent`. The pass is used only for
// the marks; a null one leaves the grid plain. The items hold copies of the texts, so neither the
// tableau nor the pass has to outlive the call.
QTableWidget* tableau_grid(QWidget* parent, const TStepTableau& t, const TPass* pass) {
  const TTableauTexts texts = tableau_texts(t);
  auto* table = new QTableWidget(static_cast<int>(texts.cells.size()),
                                 static_cast<int>(texts.header.size()), parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  // The grid never scrolls by itself: the fixed size set at the end holds its rows and columns,
  // and the window's scroll area moves it as a whole.
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table->horizontalHeader()->setFixedHeight(kRowHeight);
  table->setWordWrap(false);
  for (int c = 0; c < table->columnCount(); ++c) {
    auto* header = new QTableWidgetItem(text_of(texts.header[c]));
    // texts.columns has no entry for the column of names, hence the shift by one.
    if (c > 0) header->setToolTip(column_hint(t, texts.columns[c - 1]));
    table->setHorizontalHeaderItem(c, header);
  }
  for (int r = 0; r < table->rowCount(); ++r) {
    const int tableau_row = texts.rows[r];
    for (int c = 0; c < table->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(text_of(texts.cells[r][c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      if (c == 0) item->setToolTip(row_hint(t, tableau_row));
      table->setItem(r, c, item);
    }
    // Rows beyond the constraints are the objective rows, and b is the last grid column. Italics
    // set these entries apart, since they carry a changed sign.
    if (tableau_row > t.rows) {
      // The objective rows' b entries hold minus their objective's value.
      QTableWidgetItem* b = table->item(r, table->columnCount() - 1);
      QFont italic = b->font();
      italic.setItalic(true);
      b->setFont(italic);
      b->setToolTip(tableau_row == t.z_row() ? QStringLiteral("−z: минус текущее значение z")
                                             : QStringLiteral("−w: минус текущее значение x0"));
    }
  }
  // Marking needs every item in place, because mark_pivot uses them without a null check. It also
  // has to come before the columns are measured, as bold text is wider.
  if (pass != nullptr) mark_pivot(table, texts, *pass);
  table->resizeColumnsToContents();
  int width = 2 * table->frameWidth();
  for (int c = 0; c < table->columnCount(); ++c) {
    // A content width of 100 becomes 108, while 300 + 8 is cut to 240. The widths are summed along
    // the way for the fixed size of the grid.
    const int column = std::min(table->columnWidth(c) + kColumnPadding, kWidestColumn);
    table->setColumnWidth(c, column);
    width += column;
    for (int r = 0; r < table->rowCount(); ++r) {
      QTableWidgetItem* item = table->item(r, c);
      // Only cells without a hint get their full text here, so the hints of the pivot, the row
      // names and the b entries survive.
      if (column == kWidestColumn && item->toolTip().isEmpty()) item->setToolTip(item->text());
    }
  }
  // The extra row is the header: 4 rows take 20 * 5 = 100 pixels plus the frame on both sides.
  table->setFixedSize(width, kRowHeight * (table->rowCount() + 1) + 2 * table->frameWidth());
  return table;
}

// The summary with its titles ("Итог: …" and the lines that end with a colon) in bold and
// the lines under them indented.
QString summary_html(const std::vector<std::string>& lines) {
  // The texts are escaped because the labels read them as rich text, where a "<" in a row would
  // start a tag. The test for a title looks at the text before escaping.
  QString html;
  for (const std::string& line : lines) {
    const QString text = text_of(line);
    const bool title = text.startsWith(QStringLiteral("Итог")) || text.endsWith(u':');
    html += title ? "<p style=\"margin-top:8px; margin-bottom:2px\"><b>" + text.toHtmlEscaped() +
                        "</b></p>"
                  : "<p style=\"margin:0px 0px 0px 12px\">" + text.toHtmlEscaped() + "</p>";
  }
  return html;
}

// The height of a tableau grid of `rows` rows, before it is built.
int grid_height(int rows) { return kRowHeight * (rows + 1) + 4; }

constexpr int kLookAhead = 400;  // pixels below the view that are built before they show

}  // namespace

// Qt::Dialog makes this a window of its own although it has a parent. No block is built here:
// blocks_ stays empty until a solve is taken or the window is first shown.
TStepsWindow::TStepsWindow(QWidget* main_window, QAction* picture_item, PictureOpener open_picture)
    : QWidget(main_window, Qt::Dialog) {
  setWindowTitle(QStringLiteral("Ход решения"));
  setFont(tk::ui_font(11));
  setMinimumSize(320, 240);
  tk::close_on_escape(this);

  notice_ = new QLabel(QStringLiteral("задача изменена — нажмите «Решить»"), this);
  QFont bold = notice_->font();
  bold.setBold(true);
  notice_->setFont(bold);
  notice_->hide();
  copy_ = new QPushButton(QStringLiteral("Копировать"), this);
  // The picture of the same solve, opened below this window; enabled as the menu item is.
  graph_ = new QPushButton(QStringLiteral("График…"), this);
  const auto follow_graph_item = [this, picture_item] {
    graph_->setEnabled(picture_item->isEnabled());
    graph_->setToolTip(picture_item->toolTip());
  };
  // The signal reports only later changes, so the button's first state is copied by hand.
  follow_graph_item();
  connect(picture_item, &QAction::changed, this, follow_graph_item);
  connect(graph_, &QPushButton::clicked, this,
          [this, open_picture = std::move(open_picture)] { open_picture(this); });

  scroll_ = new QScrollArea(this);
  // Made without a parent, since setWidget hands it to the scroll area, which then owns it.
  content_ = new QWidget;
  scroll_->setWidget(content_);
  // lay_out_blocks sets the size of the content itself; a resizable widget would be stretched by
  // the scroll area instead.
  scroll_->setWidgetResizable(false);
  // The problem as solved above the passes, the summary below them.
  problem_ = new QLabel(content_);
  summary_ = new QLabel(content_);
  for (QLabel* text : {problem_, summary_}) {
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  sensitivity_ = new TSensitivityPanel(content_);
  // The panel lies below all blocks, so its new height moves none of them, but the content has to
  // grow or shrink with it.
  sensitivity_->on_height_changed([this] { lay_out_blocks(); });

  auto* bar = new QHBoxLayout;
  bar->addWidget(notice_);
  bar->addStretch();
  bar->addWidget(graph_);
  bar->addWidget(copy_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_);

  connect(copy_, &QPushButton::clicked, this, &TStepsWindow::copy_to_clipboard);
  // Scrolling is what brings further blocks into being. Building them can move the scroll bar
  // again, and building_ stops that nested call.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &TStepsWindow::build_visible_blocks);
}

// Until rebuild() runs, blocks_ still describes the previous solve. While the window is hidden
// stale_ remembers this, and showEvent catches up.
void TStepsWindow::take_last_solve() {
  steps_.take_last_solve();
  notice_->hide();
  stale_ = true;
  if (isVisible()) rebuild();
}

void TStepsWindow::problem_changed() {
  // The notice makes sense only over a solve that is being shown; take_last_solve hides it again.
  if (has_steps()) notice_->show();
  // The button and practice_available_ are set together, so a non-null button means that the
  // function can be called.
  if (practice_ != nullptr) practice_->setEnabled(practice_available_());
}

void TStepsWindow::set_practice_opener(std::function<void()> open_practice,
                                       std::function<bool()> available) {
  practice_ = new QPushButton(QStringLiteral("Решаю сам…"), this);
  practice_->setToolTip(QStringLiteral("решить эту задачу самому, шаг за шагом"));
  practice_available_ = std::move(available);
  practice_->setEnabled(practice_available_());
  connect(practice_, &QPushButton::clicked, this, std::move(open_practice));
  // Into the bar of buttons, before "График…".
  auto* bar = static_cast<QHBoxLayout*>(layout()->itemAt(0)->layout());
  // `bar` is the first item of the window's layout because the constructor adds it first, and the
  // cast relies on that order. Inserting at the index of graph_ pushes graph_ and copy_ one place
  // to the right.
  bar->insertWidget(bar->indexOf(graph_), practice_);
}

void TStepsWindow::open() {
  // Only a hidden window is placed, so one that is already open stays where the user has moved it.
  if (!isVisible()) place_beside_main();
  show();
  raise();
  activateWindow();
}

void TStepsWindow::place_beside_main() {
  const QWidget* main = parentWidget();
  if (!main) return;
  tk::place_on_showing(this, main, [main](const QMargins& frame) {
    // At the main window's right, moved left (and cut down) as far as the screen needs.
    const QRect screen = main->screen()->availableGeometry();
    const QRect beside = main->frameGeometry();
    const int frame_width = frame.left() + frame.right();
    const int frame_height = frame.top() + frame.bottom();
    // The sizes are those of the client area, so the frame is taken off first. With a main window
    // 900 high and a frame of 32 in all, the height is max(560, 868) = 868, unless the screen less
    // the frame is lower.
    const QSize client(std::min(kWindowWidth, screen.width() - frame_width),
                       std::min(std::max(kWindowHeight, beside.height() - frame_height),
                                screen.height() - frame_height));
    // QRect::right() is the last column inside the rectangle, so the window starts one pixel
    // further.
    const QRect wanted(QPoint(beside.right() + 1, beside.top()), client.grownBy(frame));
    return tk::moved_inside(wanted, screen);
  });
}

// The availability is asked again because it may have changed while the window was hidden. A stale
// list is rebuilt before blocks are built, or widgets would be made for the old solve.
void TStepsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (practice_ != nullptr) practice_->setEnabled(practice_available_());
  if (stale_) rebuild();
  build_visible_blocks();
}

// A new width wraps the headings differently and changes heights, so the positions are renewed
// before they are compared with the view.
void TStepsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lay_out_blocks();
  build_visible_blocks();
}

void TStepsWindow::rebuild() {
  stale_ = false;
  // content_ outlives the blocks, so its children have to be deleted by hand; each takes its
  // heading and grid with it.
  for (Block& block : blocks_) delete block.widget;
  blocks_.clear();
  // No widget is made here, so a long solve costs only estimates. A grid of 4 rows, for example,
  // counts as 20 * 5 + 4 = 104 pixels, and the 4 before it is the gap that fit_block leaves under
  // the heading.
  for (const TStepsItem& item : steps_items(steps_)) {
    Block block;
    block.item = item;
    // A heading of two lines over the grid, until the block is built and measured.
    block.height = item.pass < 0
                       ? fontMetrics().height()
                       : 2 * fontMetrics().height() + 4 + grid_height(rows_estimate(item.pass));
    blocks_.push_back(block);
  }
  QStringList problem_texts;
  for (const std::string& line : problem_lines(steps_)) problem_texts << text_of(line);
  // The plain lines are kept apart because the label itself holds HTML.
  problem_text_ = problem_texts.join(u'\n');
  problem_->setText(summary_html(problem_lines(steps_)));
  const std::vector<std::string> lines = summary_lines(steps_);
  summary_->setText(summary_html(lines));
  QStringList texts;
  for (const std::string& line : lines) texts << text_of(line);
  summary_text_ = texts.join(u'\n');
  sensitivity_->show_ranges(steps_);
  scroll_->verticalScrollBar()->setValue(0);
  // The layout gives the blocks their tops, which build_visible_blocks then compares with the
  // view.
  lay_out_blocks();
  build_visible_blocks();
}

// Counts the constraints and the z row, and a w row for a first-phase pass that ended in a pivot:
// 3 constraints give 4 or 5. A wrong guess only shifts the layout until fit_block measures the
// block.
int TStepsWindow::rows_estimate(long pass) const {
  const TPass recorded = steps_.recorded_pass(pass);
  const bool first_phase = recorded.first_phase || recorded.kind == TStepKind::auxiliary_in;
  return steps_.rows() + 1 + (first_phase && recorded.end == TPassEnd::pivot ? 1 : 0);
}

// A view 720 wide gives 720 - 16 = 704; a very narrow one still gives 300, and the content then
// scrolls sideways.
int TStepsWindow::heading_width() const {
  return std::max(300, scroll_->viewport()->width() - 2 * kMargin);
}

// Ends in one of three shapes: a line of text, a heading over a grid, or a heading alone when
// shown_pass has no tableau to give. In the first and last, block.table stays null. The caller has
// to run lay_out_blocks afterwards, since the blocks below still have their old tops.
void TStepsWindow::build_block(Block& block) {
  auto* widget = new QWidget(content_);
  auto* heading = new QLabel(widget);
  heading->setWordWrap(true);
  heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
  block.widget = widget;
  block.heading = heading;
  if (block.item.pass < 0) {
    heading->setText(text_of(block.item.line));
  } else if (const auto shown = steps_.shown_pass(block.item.pass)) {
    heading->setText(text_of(pass_heading(shown->pass, shown->tableau, shown->from_final_basis)));
    // For any other end the grid gets a null pass and so no marks.
    const bool marked = shown->pass.end == TPassEnd::pivot ||
                        shown->pass.end == TPassEnd::unbounded ||
                        shown->pass.end == TPassEnd::infeasible;
    block.table = tableau_grid(widget, shown->tableau, marked ? &shown->pass : nullptr);
  } else {
    heading->setText(text_of(recorded_pass_heading(steps_.recorded_pass(block.item.pass),
                                                   steps_.rows(), steps_.vars())));
  }
  fit_block(block);
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  widget->show();
}

// The heading wraps, so its height follows from the width: a heading of 40 over a grid of 104
// makes a block of 40 + 4 + 104 = 148. A grid wider than the view widens the block.
void TStepsWindow::fit_block(Block& block) {
  const int width = heading_width();
  const int heading_height = block.heading->heightForWidth(width);
  block.heading->setGeometry(0, 0, width, heading_height);
  int height = heading_height;
  int block_width = width;
  if (block.table != nullptr) {
    block.table->move(0, heading_height + 4);
    height += 4 + block.table->height();
    block_width = std::max(block_width, block.table->width());
  }
  block.widget->resize(block_width, height);
  block.height = height;
}

// Stacks everything by one running y. With a problem text 60 high the first block starts at 8 + 60
// + 12 = 80, and if it is 148 high the next starts at 240. Built blocks are measured anew, the
// others keep their estimate.
void TStepsWindow::lay_out_blocks() {
  const int text_width = heading_width();
  const int problem_height = problem_->heightForWidth(text_width);
  problem_->setGeometry(kMargin, kMargin, text_width, problem_height);
  int y = kMargin + problem_height + kGap;
  int width = scroll_->viewport()->width();
  for (Block& block : blocks_) {
    block.top = y;
    if (block.widget != nullptr) {
      fit_block(block);
      block.widget->move(kMargin, y);
      width = std::max(width, block.widget->width() + 2 * kMargin);
    }
    y += block.height + kGap;
  }
  const int summary_width = heading_width();
  const int summary_height = summary_->heightForWidth(summary_width);
  summary_->setGeometry(kMargin, y, summary_width, summary_height);
  y += summary_height;
  // fit() returns the height the panel takes at this width, which is why it is called before the
  // content gets its final size.
  if (sensitivity_->has_ranges()) {
    y += kGap;
    sensitivity_->move(kMargin, y);
    y += sensitivity_->fit(summary_width);
    width = std::max(width, sensitivity_->width() + 2 * kMargin);
  }
  content_->resize(width, y + kMargin);
}

void TStepsWindow::build_visible_blocks() {
  if (building_) return;  // the scroll bar moved by the loop below
  building_ = true;
  QScrollBar* bar = scroll_->verticalScrollBar();
  // Building measures a block, which moves those below it: go on until nothing in view is
  // left unbuilt. A view at the end stays at the end.
  const bool at_end = bar->maximum() > 0 && bar->value() == bar->maximum();
  // A further round follows only when a block was built, and a built block is skipped from then
  // on, so the loop ends.
  for (bool built = true; built;) {
    built = false;
    // Read again in each round, because the layout or the jump to the end may have moved the bar.
    const int top = bar->value();
    const int bottom = top + scroll_->viewport()->height() + kLookAhead;
    for (Block& block : blocks_) {
      // Tops grow down the list, so the rest lies further below still. With the view at 1000, 500
      // high, the limit is 1000 + 500 + 400 = 1900.
      if (block.top > bottom) break;
      if (block.widget != nullptr || block.top + block.height < top) continue;
      build_block(block);
      built = true;
    }
    if (built) {
      lay_out_blocks();
      if (at_end) bar->setValue(bar->maximum());
    }
  }
  building_ = false;
}

// Builds the block on demand, wherever it lies, and lays out again because its measured height
// moves those below. `k` has to be a valid index; it is not checked.
QString TStepsWindow::block_heading(int k) {
  if (!block_built(k)) {
    build_block(blocks_[k]);
    lay_out_blocks();
  }
  return blocks_[k].heading->text();
}

// Called for its effect of building the block. The result is null for a line and for a pass shown
// by its heading alone.
QTableWidget* TStepsWindow::block_table(int k) {
  block_heading(k);
  return blocks_[k].table;
}

QString TStepsWindow::summary_text() const { return summary_text_; }

QString TStepsWindow::problem_text() const { return problem_text_; }

// Made from steps_ and not from the widgets, so passes that were never scrolled into view are
// included.
QString TStepsWindow::plain_text() { return text_of(steps_plain_text(steps_)); }

void TStepsWindow::copy_to_clipboard() { QApplication::clipboard()->setText(plain_text()); }
