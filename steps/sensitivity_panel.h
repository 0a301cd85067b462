// The part of the steps window below the summary, after an optimum: "Анализ чувствительности",
// the tables of the ranges of b and c, the notes under them, and the what-if check "Что если …
// изменить на …", which answers from the final tableau without a re-solve. Hidden after any
// other outcome.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "steps/sensitivity.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSolveSteps;

class TSensitivityPanel : public QWidget {
 public:
  explicit TSensitivityPanel(QWidget* parent);

  // Works out the ranges of the solve that `steps` holds and shows them, or hides the panel
  // when it has none. `steps` must outlive what the panel shows.
  void show_ranges(TSolveSteps& steps);
  bool has_ranges() const { return ranges_.has_value(); }

  // Places the parts for a width of `width` (the tables may be wider) and returns the height.
  int fit(int width);
  // Called when an answer changes the panel's height, for the window to place it again.
  void on_height_changed(std::function<void()> changed) { height_changed_ = std::move(changed); }

  // "Проверить": reads the value as the what-if window reads a cell (a text that is not a
  // number ends the handler with the conversion error) and shows the answer.
  void check();

  // The parts, for the tests.
  QTableWidget* rhs_table() const { return rhs_table_; }
  QTableWidget* cost_table() const { return cost_table_; }
  QComboBox* which() const { return which_; }
  QLineEdit* value_edit() const { return value_; }
  QPushButton* check_button() const { return check_; }
  QString notes_text() const;
  QString answer_text() const;

 private:
  TSolveSteps* steps_ = nullptr;
  std::function<void()> height_changed_;
  std::optional<TSensitivity> ranges_;

  QLabel* title_;
  QLabel* rhs_title_;
  QTableWidget* rhs_table_;
  QLabel* cost_title_;
  QTableWidget* cost_table_;
  QLabel* notes_;
  QWidget* what_if_;
  QComboBox* which_;
  QLineEdit* value_;
  QPushButton* check_;
  QLabel* answer_;
};
