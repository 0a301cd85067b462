/*
 * Drives the program's real windows for the tests: it resets the shared problem state, records
 * messages in a list, then sets counts, fills grids and clicks buttons. The helpers build on one
 * another, so a full solve runs from the settings window through the entry grids to the solve
 * button. Cells are filled directly with set_cell, while press and type send key events to the
 * focused control and so need an active window first. The text functions flatten grids, tables and
 * messages into string lists that one expectation can compare.
 */
#include "tests/windows/main_window_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <utility>

MainWindowTest::MainWindowTest() {
  static const TProblemState fresh;
  problem = fresh;
  // The sink is in place before start_up runs, so messages from the start-up are recorded too.
  previous_sink_ =
      tk::set_message_sink([this](const tk::TMessage& message) { messages.push_back(message); });
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
}

// The sink's lambda holds this fixture's address, so it must not stay installed after the fixture
// is gone.
MainWindowTest::~MainWindowTest() { tk::set_message_sink(previous_sink_); }

void MainWindowTest::use_counts(int rows, int vars) {
  Form1->Option->trigger();
  move_spins_to(rows, vars);
  // Only messages added by the click count as a refusal; earlier ones stay in the list.
  const size_t message_count = messages.size();
  FormOption->Ok->click();
  ASSERT_EQ(messages.size(), message_count) << "the settings refused the counts";
  ASSERT_TRUE(FormOption->isHidden());
}

void MainWindowTest::move_spins_to(int rows, int vars) {
  // At most one of the two loops runs for a spin button, one click per step, so the click handlers
  // run for each value on the way.
  for (auto [spin, target] : {std::pair{FormOption->UpDown1, rows}, {FormOption->UpDown2, vars}}) {
    // The arrows stop at 1 and 100, so a target beyond them is left where they stop.
    while (spin->position() < std::min(target, spin->max())) spin->up_arrow()->click();
    while (spin->position() > std::max(target, 1)) spin->down_arrow()->click();
  }
}

void MainWindowTest::force_counts(int rows, int vars) {
  problem.entry_rows = problem.tab_rows = rows;
  problem.entry_vars = problem.tab_vars = vars;
  tk::TStringGrid* constraints = Form1->StringGrid1;
  tk::TStringGrid* objective = Form1->StringGrid2;
  // One extra row for the header, two extra columns for the sign and b: 2 constraints in 3
  // variables give 3 rows by 5 columns.
  constraints->set_row_count(rows + 1);
  constraints->set_col_count(vars + 2);
  objective->set_col_count(vars);
  Form1->write_entry_headers(vars);
  for (int col = 0; col < vars; ++col) objective->set_cell(col, 1, QString());
  for (int i = 1; i <= rows; ++i) {
    for (int col = 0; col <= vars + 1; ++col) constraints->set_cell(col, i, QString());
  }
  Form1->show_situation(TSituation::settings_confirmed);
}

void MainWindowTest::type_problem(const std::vector<QStringList>& rows,
                                  const QStringList& objective) {
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    for (int col = 0; col < rows[i].size(); ++col) {
      // Row 0 is the header, so problem row i goes to grid row i + 1. The grids are not resized
      // here; the counts must fit already.
      Form1->StringGrid1->set_cell(col, i + 1, rows[i][col]);
    }
  }
  for (int col = 0; col < objective.size(); ++col) {
    Form1->StringGrid2->set_cell(col, 1, objective[col]);
  }
}

void MainWindowTest::enter_and_solve(int rows, int vars,
                                     const std::vector<QStringList>& constraints,
                                     const QStringList& objective) {
  use_counts(rows, vars);
  type_problem(constraints, objective);
  Form1->Button2->click();
  // This compares the whole list, so a message from before the entry fails it as well. On failure
  // the solve button is not pressed.
  ASSERT_EQ(message_texts(), QStringList{});
  Form1->Button1->click();
}

void MainWindowTest::enter_and_solve(const std::vector<QStringList>& constraints,
                                     const QStringList& objective) {
  enter_and_solve(static_cast<int>(constraints.size()), static_cast<int>(objective.size()),
                  constraints, objective);
}

void MainWindowTest::accept_what_if(const QStringList& cells) {
  Form1->Button_chto_esli->click();
  for (int col = 0; col < cells.size(); ++col) Form2->Chto_esli->set_cell(col, 1, cells[col]);
  Form2->Button1->click();
}

QAction* MainWindowTest::results_menu_item(const QString& text) {
  QWidget* viewport = Form1->StringGrid3->viewport();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                          viewport->mapToGlobal(QPoint(10, 10)));
  // sendEvent delivers the event before it returns, so the menu can be looked at straight away.
  QApplication::sendEvent(viewport, &click);
  QMenu* menu = Form1->results_menu();
  // An ASSERT cannot be used here, because it returns no value and this function must return one.
  EXPECT_TRUE(menu->isVisible());
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

QStringList MainWindowTest::window_snapshot() const {
  QStringList lines;
  const std::pair<const char*, const QWidget*> components[] = {
      {"Reshenie", Form1->Reshenie},       {"z_min", Form1->z_min},
      {"StringGrid3", Form1->StringGrid3}, {"Button1", Form1->Button1},
      {"Button2", Form1->Button2},         {"Button_chto_esli", Form1->Button_chto_esli}};
  for (const auto& [name, widget] : components) {
    // isHidden tells whether the component itself was hidden; isVisible would also be false
    // whenever its window is not shown.
    lines << QString::fromUtf8(name) + (widget->isHidden() ? " hidden" : " visible");
  }
  lines << Form1->Reshenie->caption() << Form1->z_min->caption() << Form1->z_min->toolTip();
  lines << grid_texts(*Form1->StringGrid3);
  for (int col = 0; col < Form1->StringGrid3->col_count(); ++col) {
    lines << Form1->StringGrid3->cell_hint(col, 1);
  }
  return lines;
}

void MainWindowTest::activate(tk::TForm* form) {
  form->show_form();
  QApplication::setActiveWindow(form);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

void MainWindowTest::press(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "no control has the focus";
  QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
}

void MainWindowTest::type(const QString& text) {
  for (const QChar c : text) {
    // The focus is looked up again for each character: the first one typed on a grid cell opens
    // its editor, and the rest must go there.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no control has the focus";
    QTest::keyClicks(focused, QString(c));
  }
}

QStringList MainWindowTest::message_texts() const {
  QStringList texts;
  for (const tk::TMessage& message : messages) texts << message.text;
  return texts;
}

QStringList grid_texts(const tk::TStringGrid& grid) {
  QStringList texts;
  for (int row = 0; row < grid.row_count(); ++row) {
    QStringList cells;
    // Empty cells keep their place between the separators: "1", "" and "3" give "1||3".
    for (int col = 0; col < grid.col_count(); ++col) cells << grid.cell(col, row);
    texts << cells.join(u'|');
  }
  return texts;
}

QString results_hint(const QString& exact_value) {
  return exact_value + "\nПравая кнопка мыши — ход решения";
}

QStringList table_texts(const QTableWidget* table) {
  QStringList texts;
  QStringList header;
  for (int c = 0; c < table->columnCount(); ++c) header << table->horizontalHeaderItem(c)->text();
  texts << header.join(u'|');
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    // Each cell needs an item, since item() gives nullptr for a cell that was never set.
    for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
    texts << cells.join(u'|');
  }
  return texts;
}

// Takes a copy because replace changes the string in place. Every hyphen in the text is replaced,
// not just a leading minus.
QString typeset(QString text) { return text.replace(u'-', QStringLiteral("\u2212")); }

QStringList typeset(const QStringList& texts) {
  QStringList out;
  for (const QString& text : texts) out << typeset(text);
  return out;
}
