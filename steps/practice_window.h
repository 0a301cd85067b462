// The practice window "Решаю сам": the student solves the problem last entered by hand. It
// shows the current tableau as the steps window lays it out, in exact fractions; a click on a
// cell (or the arrows and Enter) chooses the pivot element there, and the verdict with its
// explanation appears at once below the tableau. Buttons state an end ("Оптимум", "Минимума
// нет", "Допустимых решений нет"), ask for the method's move ("Подсказка"), undo (Ctrl+Z),
// start again and copy the attempt. Non-modal, resizable, a dialog of the main window;
// Escape closes it.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "steps/practice.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TPracticeWindow : public QWidget {
 public:
  // `problem_entered` says whether the main window holds an entered problem now.
  TPracticeWindow(QWidget* main_window, std::function<bool()> problem_entered);

  // Shows the window at the right of the main window, inside the screen, and brings it to the
  // front. It starts an attempt on the problem entered when it has none yet, or when the
  // problem has changed since.
  void open();
  // The main window's problem has changed: the attempt goes on, with a notice, until it is
  // started again.
  void problem_changed();
  // A solve has ended in the main window: an attempt that has ended compares with it.
  void solve_ended();

  // What the clicks and keys run.
  void choose_cell(int grid_row, int grid_col);
  void choose_current();
  void claim(TClaim claim);
  void show_hint();
  void undo();
  void restart();
  void copy_to_clipboard();
  QString plain_text();

  // The window's parts, for the tests.
  TPractice& practice() { return practice_; }
  QTableWidget* table() const { return table_; }
  QLabel* heading() const { return heading_; }
  QLabel* verdict() const { return verdict_; }
  QLabel* notice() const { return notice_; }
  QPlainTextEdit* journal() const { return journal_; }
  QPushButton* optimum_button() const { return optimum_; }
  QPushButton* unbounded_button() const { return unbounded_; }
  QPushButton* infeasible_button() const { return infeasible_; }
  QPushButton* hint_button() const { return hint_; }
  QPushButton* undo_button() const { return undo_; }
  QPushButton* restart_button() const { return restart_; }
  QPushButton* copy_button() const { return copy_; }
  // The grid cell of tableau column `var` (0: the names' column) and tableau row `row`, or
  // (-1, -1) when the tableau shows no such cell.
  QPoint grid_cell(int var, int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void place();
  // The whole window anew from the attempt: tableau, heading, buttons, journal.
  void refresh();
  void fill_table();
  void fill_journal();
  void show_verdict(const TVerdict& verdict, const std::string& line);
  void show_line(const std::string& line, const QString& colour);
  void mark_cell(int grid_row, int grid_col, const QColor& colour);
  // The tableau column and row under a grid cell.
  int column_var(int grid_col) const;
  int row_of_grid(int grid_row) const;

  std::function<bool()> problem_entered_;
  TPractice practice_;
  bool changed_ = false;      // the main window's problem has changed since the attempt began
  std::vector<int> columns_;  // tableau column of each grid column from 1
  std::vector<int> rows_;     // tableau row of each grid row

  QLabel* notice_;
  QLabel* heading_;
  QTableWidget* table_;
  QLabel* verdict_;
  QPushButton* optimum_;
  QPushButton* unbounded_;
  QPushButton* infeasible_;
  QPushButton* hint_;
  QPushButton* undo_;
  QPushButton* restart_;
  QPushButton* copy_;
  QPlainTextEdit* journal_;
};
