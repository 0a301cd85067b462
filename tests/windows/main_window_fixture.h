// The real windows of the program, started as the program starts them, with every message
// box written down instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <vector>

#include "engine/problem_state.h"
#include "toolkit/toolkit.h"
#include "windows/Form_chto_esli.h"
#include "windows/Option_the_programm.h"
#include "windows/Simplex.h"
#include "windows/start_up.h"

class MainWindowTest : public ::testing::Test {
 protected:
  // A zeroed problem state, as at program start, then the start-up sequence.
  MainWindowTest();
  ~MainWindowTest() override;

  // Sets the counts in the settings window, with its arrows, and confirms them: the entry
  // grids are sized for `rows` constraints and `vars` variables, back at data entry.
  void use_counts(int rows, int vars);

  // Moves the settings window's spin buttons to `rows` and `vars` with their arrows; the
  // window must be open.
  void move_spins_to(int rows, int vars);

  // Sizes the entry grids and sets the counts as confirming the settings does, for counts
  // that the settings window refuses.
  void force_counts(int rows, int vars);

  // Types one constraint row per entry of `rows` (coefficients, sign, b) and the objective.
  void type_problem(const std::vector<QStringList>& rows, const QStringList& objective);

  // Sets the counts, types the problem, enters it (with no message about a cell) and presses
  // "Решить"; without counts, those of the rows and the objective given.
  void enter_and_solve(int rows, int vars, const std::vector<QStringList>& constraints,
                       const QStringList& objective);
  void enter_and_solve(const std::vector<QStringList>& constraints, const QStringList& objective);

  // Opens the what-if window, types `cells` (coefficients, then b) and presses "Принять".
  void accept_what_if(const QStringList& cells);

  // Opens the results grid's context menu as a right click on the grid does, and gives its
  // item `text`, or nullptr when it has none.
  QAction* results_menu_item(const QString& text);

  // What the main window shows: which components are visible, the captions, and every cell
  // and tooltip of the results grid.
  QStringList window_snapshot() const;

  // The texts of the messages shown so far.
  QStringList message_texts() const;

  // Shows `form` as the active window, so that keys go to its focused control.
  void activate(tk::TForm* form);
  // A key pressed and released on whatever has the focus, as the keyboard sends it.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Each character of `text` typed on whatever has the focus at the time.
  void type(const QString& text);

  std::vector<tk::TMessage> messages;
  tk::TApplication application;

 private:
  tk::TMessageSink previous_sink_;
};

// Every cell of `grid`, one text per row with the row's cells joined by "|".
QStringList grid_texts(const tk::TStringGrid& grid);

// A table's header, then each row, the cells joined by "|".
QStringList table_texts(const QTableWidget* table);

// "−13" as the windows write it, from "-13".
QString typeset(QString text);
QStringList typeset(const QStringList& texts);

// Texts in GoogleTest's messages as text, not as UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// The tooltip of a value in the results grid: its exact value, then how to reach the steps.
QString results_hint(const QString& exact_value);
