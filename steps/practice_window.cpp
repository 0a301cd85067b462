/*
 * Shows one attempt at solving a tableau by hand and turns clicks, Enter and buttons into calls on
 * practice_, which holds the attempt's state. An action first translates grid positions through
 * columns_ and rows_, then calls practice_, then redraws from it, since fill_table replaces both
 * maps along with the cells. The line shown for a choice, claim, hint, undo or restart is the last
 * entry of practice_.record(), read right after the call. An edit of the problem only sets
 * changed_; the running attempt stays until open or restart goes through load.
 */
#include "steps/practice_window.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "steps/steps_text.h"
#include "toolkit/forms.h"

namespace {

// The size of the steps window, which this window shares.
constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 560;
// Used for the body rows and the header alike, which lets fill_table compute the table's full
// height by multiplication.
constexpr int kRowHeight = 20;
constexpr int kColumnPadding = 8;
constexpr int kWidestColumn = 240;

// The marks of the rules' move, as the steps window marks a pivot; a refused cell in red.
// Bold as well, so that nothing depends on colour alone.
const QColor kEnteringColumn(255, 243, 191);
const QColor kLeavingRow(214, 232, 255);
const QColor kPivotElement(255, 196, 102);
const QColor kRefusedCell(255, 205, 205);
// Hints, undo and restart are no verdicts.
const QString kPlainText = QStringLiteral("#000000");

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// Green for the rules' own pivot or a right claim, amber for a valid pivot that the rules would
// not choose, red for the rest. A kind that gets no case here would also come out red.
QString verdict_colour(TVerdictKind kind) {
  switch (kind) {
    case TVerdictKind::rule:
    case TVerdictKind::right:
      return QStringLiteral("#006400");
    case TVerdictKind::valid:
      return QStringLiteral("#8a5a00");
    case TVerdictKind::refused:
    case TVerdictKind::wrong:
      break;
  }
  return QStringLiteral("#b00000");
}

// The b column and x0 are tested first because the slack branch takes any number above vars. With
// vars = 2, column 4 is the slack of row 4 - 2 = 2. The problem's own variables get an empty hint.
QString column_hint(const TExactProblem& p, const TStepTableau& t, int col) {
  if (col == t.b_col()) return QStringLiteral("правые части; в строке z — минус значение z");
  if (col == t.x0()) return QStringLiteral("вспомогательная переменная первой фазы");
  if (col > t.vars) {
    const int row = col - t.vars;
    if (!may_enter(p, col)) {
      return QStringLiteral(
                 "дополнительная переменная равенства строки %1: всегда 0, в базис не "
                 "входит")
          .arg(row);
    }
    return QStringLiteral("дополнительная переменная строки %1").arg(row);
  }
  return {};
}

QString row_hint(const TStepTableau& t, int row) {
  if (row == t.z_row()) return QStringLiteral("целевая функция z → min");
  if (row == t.phase_row()) return QStringLiteral("цель первой фазы: w = x0 → min");
  return QStringLiteral("базисная переменная строки %1").arg(row);
}

// Items are created once and reused by later refills, so whatever a refill does not reset stays on
// the cell. The flags leave out editing, and the table owns the item after setItem.
QTableWidgetItem* item_at(QTableWidget* table, int row, int col) {
  QTableWidgetItem* item = table->item(row, col);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table->setItem(row, col, item);
  }
  return item;
}

// font() returns a copy, so the changed font has to be set back on the item.
void set_bold(QTableWidgetItem* item, bool bold) {
  QFont font = item->font();
  font.setBold(bold);
  item->setFont(font);
}

}  // namespace

// Qt::Dialog makes this a window of its own although it has a parent. problem_entered must hold a
// callable, because open calls it without a test.
TPracticeWindow::TPracticeWindow(QWidget* main_window, std::function<bool()> problem_entered)
    : QWidget(main_window, Qt::Dialog), problem_entered_(std::move(problem_entered)) {
  setWindowTitle(QStringLiteral("Решаю сам"));
  setFont(tk::ui_font(11));
  setMinimumSize(360, 300);

  notice_ = new QLabel(this);
  QFont bold = notice_->font();
  bold.setBold(true);
  notice_->setFont(bold);
  notice_->hide();
  heading_ = new QLabel(this);
  heading_->setFont(bold);
  heading_->setWordWrap(true);
  heading_->setAccessibleName(QStringLiteral("Таблица"));

  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Tab then moves on to the next widget instead of walking through the cells, which the arrow
  // keys do.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  // The vertical header is hidden, but its section size still sets the height of the rows.
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table_->horizontalHeader()->setFixedHeight(kRowHeight);
  table_->horizontalHeader()->setSectionsClickable(false);
  table_->setWordWrap(false);
  table_->setAccessibleName(QStringLiteral("Симплекс-таблица"));
  table_->setAccessibleDescription(
      QStringLiteral("Выберите ведущий элемент: щелчок по ячейке или стрелки и Enter"));
  // The filter sees Enter before the table handles it; see eventFilter.
  table_->installEventFilter(this);

  verdict_ = new QLabel(this);
  verdict_->setWordWrap(true);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verdict_->setAccessibleName(QStringLiteral("Вердикт"));
  // Room for two lines is kept even when the label is empty, so a verdict of one or two lines does
  // not shift the widgets below it.
  verdict_->setMinimumHeight(2 * fontMetrics().height() + 4);
  verdict_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  optimum_ = new QPushButton(QStringLiteral("Оптимум"), this);
  unbounded_ = new QPushButton(QStringLiteral("Минимума нет"), this);
  infeasible_ = new QPushButton(QStringLiteral("Допустимых решений нет"), this);
  unbounded_->setToolTip(QStringLiteral("о столбце, где стоит курсор, или о любом другом"));
  hint_ = new QPushButton(QStringLiteral("Подсказка"), this);
  hint_->setToolTip(QStringLiteral("ход, который сделал бы метод по своим правилам"));
  undo_ = new QPushButton(QStringLiteral("Отменить шаг"), this);
  undo_->setToolTip(QStringLiteral("Ctrl+Z"));
  restart_ = new QPushButton(QStringLiteral("Начать заново"), this);
  copy_ = new QPushButton(QStringLiteral("Копировать"), this);
  copy_->setToolTip(QStringLiteral("вся попытка: таблицы, выборы и вердикты"));
  for (QPushButton* button : {optimum_, unbounded_, infeasible_, hint_, undo_, restart_, copy_}) {
    button->setAutoDefault(false);
  }

  journal_ = new QPlainTextEdit(this);
  journal_->setReadOnly(true);
  journal_->setAccessibleName(QStringLiteral("Ход попытки"));
  journal_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto* top = new QHBoxLayout;
  top->addWidget(heading_, 1);
  top->addWidget(notice_);
  auto* claims = new QHBoxLayout;
  claims->addWidget(new QLabel(QStringLiteral("Ответ:"), this));
  claims->addWidget(optimum_);
  claims->addWidget(unbounded_);
  claims->addWidget(infeasible_);
  claims->addStretch();
  auto* commands = new QHBoxLayout;
  commands->addWidget(hint_);
  commands->addWidget(undo_);
  commands->addWidget(restart_);
  commands->addStretch();
  commands->addWidget(copy_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The table and the journal share the spare height 3 to 2, until the table reaches the maximum
  // that fill_table sets.
  layout->addWidget(table_, 3);
  layout->addWidget(verdict_);
  layout->addLayout(claims);
  layout->addLayout(commands);
  layout->addWidget(journal_, 2);

  connect(table_, &QTableWidget::cellClicked, this,
          [this](int row, int col) { choose_cell(row, col); });
  connect(optimum_, &QPushButton::clicked, this, [this] { claim(TClaim::optimum); });
  connect(unbounded_, &QPushButton::clicked, this, [this] { claim(TClaim::unbounded); });
  connect(infeasible_, &QPushButton::clicked, this, [this] { claim(TClaim::infeasible); });
  connect(hint_, &QPushButton::clicked, this, &TPracticeWindow::show_hint);
  connect(undo_, &QPushButton::clicked, this, &TPracticeWindow::undo);
  connect(restart_, &QPushButton::clicked, this, &TPracticeWindow::restart);
  connect(copy_, &QPushButton::clicked, this, &TPracticeWindow::copy_to_clipboard);
  auto* undo_key = new QShortcut(QKeySequence::Undo, this);
  connect(undo_key, &QShortcut::activated, this, &TPracticeWindow::undo);
  auto* close_key = new QShortcut(Qt::Key_Escape, this);
  connect(close_key, &QShortcut::activated, this, &QWidget::close);
}

// Starts an attempt only when there is none or the problem has changed, so reopening the window
// keeps work in progress. If no problem is entered, an older attempt is still shown; with no
// attempt at all the window stays closed. A visible window is not placed again and keeps the
// position the user gave it.
void TPracticeWindow::open() {
  if (problem_entered_() && (!practice_.started() || changed_)) load();
  if (!practice_.started()) return;
  if (!isVisible()) place();
  show();
  raise();
  activateWindow();
  table_->setFocus();
}

void TPracticeWindow::load() {
  practice_.start(entered_problem());
  changed_ = false;
  notice_->hide();
  // With no current cell, refresh has no cursor to restore from the previous attempt; the cursor
  // is set below, on the first row's first column after the names.
  table_->setCurrentCell(-1, -1);
  verdict_->clear();
  // The accessible description is kept apart from the text, so clearing the label would leave the
  // old verdict for a screen reader.
  verdict_->setAccessibleDescription(QString());
  refresh();
  table_->setCurrentCell(0, 1);
}

void TPracticeWindow::place() {
  // At the main window's right, moved left and up as far as the screen needs, with the whole
  // frame on the screen. Until this window has been shown its frame is not known: the main
  // window's, which the same window manager drew, stands for it.
  const QWidget* main = parentWidget();
  const QRect screen = (main ? main->screen() : this->screen())->availableGeometry();
  const QRect beside = main ? main->frameGeometry() : QRect(screen.topLeft(), QSize(0, 0));
  // windowHandle() is null until the native window exists, so on the first opening the margins
  // start out empty.
  QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  if (frame.isNull() && main != nullptr && main->windowHandle() != nullptr) {
    frame = main->windowHandle()->frameMargins();
  }
  const int frame_width = frame.left() + frame.right();
  const int frame_height = frame.top() + frame.bottom();
  // The size first, no smaller than the layout allows: a window resized after its frame was
  // placed would be moved by the window manager.
  layout()->activate();
  // On a screen 1920 wide with 4 pixels of frame the width is min(720, 1916) = 720. If the main
  // window's right edge is at 1500, left would be 1501, but the clamp limits it to 1920 - 720 - 4
  // = 1196, and the two windows overlap.
  const int width = std::max(std::min(kWindowWidth, screen.width() - frame_width), minimumWidth());
  // As tall as the main window, but at least kWindowHeight and at most what the screen holds. A
  // main frame of 800 with 30 pixels of frame height gives 770; on a screen 768 high that becomes
  // 738.
  const int height = std::max(std::min(std::max(kWindowHeight, beside.height() - frame_height),
                                       screen.height() - frame_height),
                              minimumHeight());
  const int left =
      std::clamp(beside.right() + 1, screen.left(), screen.right() + 1 - width - frame_width);
  const int top =
      std::clamp(beside.top(), screen.top(), screen.bottom() + 1 - height - frame_height);
  resize(width, height);
  // It also makes windowHandle() non-null, which the next line depends on.
  winId();  // the native window, so that its frame is placed before it is mapped
  windowHandle()->setFramePosition(QPoint(left, top));
}

// The attempt itself goes on with the problem it was started with. The notice offers the new
// problem only if one is entered now, the same condition under which restart would load it.
void TPracticeWindow::problem_changed() {
  if (!practice_.started()) return;
  changed_ = true;
  notice_->setText(problem_entered_()
                       ? QStringLiteral("задача изменена — «Начать заново» возьмёт новую")
                       : QStringLiteral("задача в главном окне изменена"));
  notice_->show();
}

// Only an ended attempt prints summary lines, so only then is the journal built again, with the
// summary asked for afresh.
void TPracticeWindow::solve_ended() {
  if (practice_.started() && practice_.ended()) fill_journal();
}

// Grid column 0 holds the names of the basic variables, so the map is shifted by one: grid column
// 3 is columns_[2]. The result 0 stands for the names column and also for no current cell (-1),
// which fits what check_pivot and check_claim take 0 to mean.
int TPracticeWindow::column_var(int grid_col) const {
  if (grid_col <= 0 || grid_col > static_cast<int>(columns_.size())) return 0;
  return columns_[grid_col - 1];
}

int TPracticeWindow::row_of_grid(int grid_row) const {
  if (grid_row < 0 || grid_row >= static_cast<int>(rows_.size())) return 0;
  return rows_[grid_row];
}

// The inverse of column_var and row_of_grid. The point's x is the grid column and y the grid row,
// the reverse of the order QTableWidget takes. It is (-1, -1) when the variable or the row is not
// in the grid.
QPoint TPracticeWindow::grid_cell(int var, int row) const {
  const auto r = std::find(rows_.begin(), rows_.end(), row);
  if (r == rows_.end()) return {-1, -1};
  int col = 0;
  if (var != 0) {
    const auto c = std::find(columns_.begin(), columns_.end(), var);
    if (c == columns_.end()) return {-1, -1};
    col = static_cast<int>(c - columns_.begin()) + 1;
  }
  return {col, static_cast<int>(r - rows_.begin())};
}

// Besides the texts it resets background and bold, which wipes the marks of an earlier hint or
// refusal. Callers therefore mark cells after this call, not before it.
void TPracticeWindow::fill_table() {
  const TStepTableau& t = practice_.tableau();
  const TTableauTexts texts = tableau_texts(t);
  columns_ = texts.columns;
  rows_ = texts.rows;
  const int row_count = static_cast<int>(texts.cells.size());
  const int col_count = static_cast<int>(texts.header.size());
  // The counts are set while the model's signals still flow, so the view learns of added and
  // removed rows and columns in the usual way. Only the cell contents below are set quietly.
  table_->setRowCount(row_count);
  table_->setColumnCount(col_count);
  const TExactProblem& p = practice_.problem();
  QAbstractItemModel* model = table_->model();
  {
    // The view hears of all cells at once, not of each change of each cell.
    const QSignalBlocker quiet(model);
    for (int c = 0; c < col_count; ++c) {
      QTableWidgetItem* header = table_->horizontalHeaderItem(c);
      if (header == nullptr) {
        header = new QTableWidgetItem;
        table_->setHorizontalHeaderItem(c, header);
      }
      header->setText(text_of(texts.header[c]));
      // texts.columns has no entry for the names column, hence c - 1.
      header->setToolTip(c > 0 ? column_hint(p, t, texts.columns[c - 1]) : QString());
    }
    for (int r = 0; r < row_count; ++r) {
      const int tableau_row = texts.rows[r];
      const QString row_name = text_of(texts.cells[r][0]);
      for (int c = 0; c < col_count; ++c) {
        QTableWidgetItem* item = item_at(table_, r, c);
        item->setText(text_of(texts.cells[r][c]));
        item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                      : Qt::AlignRight | Qt::AlignVCenter);
        item->setBackground(QBrush());
        QFont font = item->font();
        font.setBold(false);
        // The objective rows' b entries hold minus their objective's value.
        font.setItalic(tableau_row > t.rows && c == col_count - 1);
        item->setFont(font);
        if (c == 0) {
          item->setToolTip(row_hint(t, tableau_row));
        } else {
          // A screen reader names the cell by its row and column.
          item->setData(Qt::AccessibleTextRole,
                        row_name + ", " + text_of(texts.header[c]) + ": " + item->text());
          item->setToolTip(QString());
        }
      }
    }
  }
  // The blocker swallowed the item signals, so the view is told here by hand, once the blocker is
  // gone; without this it could go on showing the old cells.
  emit model->headerDataChanged(Qt::Horizontal, 0, col_count - 1);
  emit model->dataChanged(model->index(0, 0), model->index(row_count - 1, col_count - 1));
  // Widths are measured anew on each refill, so the padding does not add up. A column measured at
  // 60 pixels gets 68, and one at 500 is cut to 240.
  table_->resizeColumnsToContents();
  for (int c = 0; c < col_count; ++c) {
    table_->setColumnWidth(c, std::min(table_->columnWidth(c) + kColumnPadding, kWidestColumn));
  }
  // No taller than the tableau (with room for a horizontal scroll bar): the record below
  // takes the rest.
  const int height = kRowHeight * (row_count + 1) + 2 * table_->frameWidth() +
                     table_->horizontalScrollBar()->sizeHint().height();
  // The height counts one row more than the grid, for the header: four grid rows give 20 * 5 = 100
  // pixels before the frame and the scroll bar.
  if (table_->maximumHeight() != height) table_->setMaximumHeight(height);
}

// Rebuilds the text from the whole record and scrolls to its end. choose_cell on a refusal and
// show_hint append their single line instead.
void TPracticeWindow::fill_journal() {
  QStringList lines;
  for (const TPracticeEntry& entry : practice_.record()) {
    lines << text_of(practice_.entry_line(entry));
  }
  if (practice_.ended()) {
    lines << QString();
    for (const std::string& line : practice_.summary_lines()) lines << text_of(line);
  }
  journal_->setPlainText(lines.join(u'\n'));
  journal_->verticalScrollBar()->setValue(journal_->verticalScrollBar()->maximum());
}

// The cursor is read before fill_table, because a smaller grid can lose the current cell.
void TPracticeWindow::refresh() {
  const int row = table_->currentRow();
  const int col = table_->currentColumn();
  fill_table();
  QString heading = text_of(practice_.heading());
  heading_->setText(heading);
  const bool open = !practice_.ended();
  optimum_->setEnabled(open);
  unbounded_->setEnabled(open);
  infeasible_->setEnabled(open);
  hint_->setEnabled(open);
  // An ended attempt can be taken back even if no pivot was made, for instance when the start
  // tableau was already optimal.
  undo_->setEnabled(practice_.ended() || practice_.pivots() > 0);
  fill_journal();
  // The cursor is pulled back into a smaller grid: in row 4 of a grid that now has four rows it
  // moves to row 3, the last one. A cursor of -1 is left alone, which load relies on.
  if (row >= 0 && col >= 0) {
    table_->setCurrentCell(std::min(row, table_->rowCount() - 1),
                           std::min(col, table_->columnCount() - 1));
  }
}

void TPracticeWindow::show_verdict(const TVerdict& verdict, const std::string& line) {
  show_line(line, verdict_colour(verdict.kind));
}

void TPracticeWindow::show_line(const std::string& line, const QString& colour) {
  verdict_->setStyleSheet(QStringLiteral("color: %1").arg(colour));
  verdict_->setText(text_of(line));
  verdict_->setAccessibleDescription(verdict_->text());
}

// Cells outside the grid are ignored. The mark lasts until the next fill_table.
void TPracticeWindow::mark_cell(int grid_row, int grid_col, const QColor& colour) {
  if (grid_row < 0 || grid_col < 0) return;
  QTableWidgetItem* item = table_->item(grid_row, grid_col);
  if (item == nullptr) return;
  item->setBackground(colour);
  set_bold(item, true);
}

// The names column is passed on as variable 0 and judged like any other choice. An accepted pivot
// changes the tableau and needs a full refresh; a refused one only needs the old marks cleared,
// its own cell marked and its line appended.
void TPracticeWindow::choose_cell(int grid_row, int grid_col) {
  if (!practice_.started()) return;
  const TVerdict verdict = practice_.choose(column_var(grid_col), row_of_grid(grid_row));
  const std::string line = practice_.entry_line(practice_.record().back());
  if (verdict.accepted()) {
    refresh();
  } else {
    fill_table();
    mark_cell(grid_row, grid_col, kRefusedCell);
    journal_->appendPlainText(text_of(line));
  }
  show_verdict(verdict, line);
}

void TPracticeWindow::choose_current() {
  const int row = table_->currentRow();
  const int col = table_->currentColumn();
  if (row < 0 || col < 0) return;
  choose_cell(row, col);
}

void TPracticeWindow::claim(TClaim claim) {
  if (!practice_.started()) return;
  // The cursor's column goes with any claim, though only "unbounded" may name it. It is read
  // before refresh, which can move the cursor and replace columns_.
  const TVerdict verdict = practice_.claim(claim, column_var(table_->currentColumn()));
  const std::string line = practice_.entry_line(practice_.record().back());
  refresh();
  show_verdict(verdict, line);
  // Clicking the button may have taken the focus; giving it back lets the arrows and Enter work on
  // the table at once.
  table_->setFocus();
}

void TPracticeWindow::show_hint() {
  if (!practice_.started()) return;
  const TMove move = practice_.hint();
  const std::string line = practice_.entry_line(practice_.record().back());
  fill_table();
  journal_->appendPlainText(text_of(line));
  show_line(line, kPlainText);
  // A claim has no cell to mark, so the hint is its line alone.
  if (move.is_claim) {
    table_->setFocus();
    return;
  }
  // The rules' pivot marked as the steps window marks one, with the cursor on its element.
  const QPoint cell = grid_cell(move.var, move.row);
  if (cell.x() < 0) return;
  // The order decides the colours: the row is painted over the column, then the pivot over both.
  // item() is not tested for null because fill_table has just put an item in every cell.
  for (int r = 0; r < table_->rowCount(); ++r)
    table_->item(r, cell.x())->setBackground(kEnteringColumn);
  for (int c = 0; c < table_->columnCount(); ++c)
    table_->item(cell.y(), c)->setBackground(kLeavingRow);
  mark_cell(cell.y(), cell.x(), kPivotElement);
  // Enter now plays the hinted pivot, since choose_current takes the cell under the cursor.
  table_->setCurrentCell(cell.y(), cell.x());
  table_->setFocus();
}

// Ctrl+Z arrives here through its own shortcut even when the button is disabled, so the result of
// practice_.undo() is checked and nothing is redrawn when there was nothing to take back.
void TPracticeWindow::undo() {
  if (!practice_.started() || !practice_.undo()) return;
  refresh();
  show_line(practice_.entry_line(practice_.record().back()), kPlainText);
}

// Takes the new problem if it has changed and one is entered. Otherwise the attempt's own problem
// starts over, and changed_ and the notice stay as they are, so a later restart can still load the
// new one.
void TPracticeWindow::restart() {
  if (changed_ && problem_entered_()) {
    load();
    return;
  }
  if (!practice_.started()) return;
  practice_.restart();
  refresh();
  show_line(practice_.entry_line(practice_.record().back()), kPlainText);
}

// Empty before the first attempt, so copying then puts an empty text on the clipboard.
QString TPracticeWindow::plain_text() {
  return practice_.started() ? text_of(practice_.plain_text()) : QString();
}

void TPracticeWindow::copy_to_clipboard() { QApplication::clipboard()->setText(plain_text()); }

bool TPracticeWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that bit is masked out before the test for no
    // modifiers. Ctrl+Enter or Shift+Enter fails the test and goes on to the table.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      choose_current();
      // True stops the event here, so the table does not handle the same key as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
