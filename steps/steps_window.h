// The steps window "Ход решения": the way to the answer of the last solve that ended, for
// reading. The problem as solved and what its additional variables stand for, then a scrollable
// list of the tableaux of every pass, each built when it scrolls into
// view, with the entering column, the leaving row and the pivot element marked, then the
// closing summary and, after an optimum, its sensitivity analysis (sensitivity_panel.h); a
// button copies it all as plain text. Non-modal, resizable, a dialog of the main window (so the
// window manager keeps it with the main window).
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "steps/solve_steps.h"
#include "steps/steps_text.h"

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class TSensitivityPanel;

class TStepsWindow : public QWidget {
 public:
  // Opens the picture of the same solve, placed below `above`.
  using PictureOpener = std::function<void(const QWidget* above)>;

  // `picture_item` is the main window's "График…" item: the button "График…" is enabled as
  // it is, and opens the picture with `open_picture`.
  TStepsWindow(QWidget* main_window, QAction* picture_item, PictureOpener open_picture);

  // Takes the last solve that ended; an open window shows it at once.
  void take_last_solve();
  // The problem has changed since that solve: the window says so until the next one ends.
  void problem_changed();
  // A solve has ended since the program started.
  bool has_steps() const { return !steps_.empty(); }

  // Shows the window at the right of the main window, its frame inside the screen, and brings
  // it to the front. Escape closes it.
  void open();

  // Adds the button "Решаю сам…", which runs `open_practice`; it is enabled while
  // `available` says so, as the window shows and when the problem changes.
  void set_practice_opener(std::function<void()> open_practice, std::function<bool()> available);
  QPushButton* practice_button() const { return practice_; }

  // "Копировать": every pass and the summary onto the clipboard as plain text.
  void copy_to_clipboard();
  QString plain_text();

  // The window's parts, for the tests. A block is a pass or a line in place of passes left
  // out; block_table builds its block when it has not been built yet.
  int block_count() const { return static_cast<int>(blocks_.size()); }
  bool block_built(int k) const { return blocks_[k].widget != nullptr; }
  int block_top(int k) const { return blocks_[k].top; }  // in the scrolled content
  QString block_heading(int k);
  QTableWidget* block_table(int k);
  QString summary_text() const;  // its lines, as plain text
  QString problem_text() const;  // the lines above the passes, as plain text
  QLabel* notice() const { return notice_; }
  QPushButton* copy_button() const { return copy_; }
  QPushButton* graph_button() const { return graph_; }
  TSolveSteps& steps() { return steps_; }
  // "Анализ чувствительности" below the summary, shown after an optimum.
  TSensitivityPanel* sensitivity_panel() const { return sensitivity_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Block {
    TStepsItem item;
    int top = 0;
    int height = 0;  // estimated until built
    QWidget* widget = nullptr;
    QLabel* heading = nullptr;
    QTableWidget* table = nullptr;
  };

  void place_beside_main();
  void rebuild();
  // The rows of pass's grid, before it is built.
  int rows_estimate(long pass) const;
  int heading_width() const;
  void build_block(Block& block);
  // Places the heading and the grid of a built block at the width of the view.
  void fit_block(Block& block);
  void build_visible_blocks();
  void lay_out_blocks();

  TSolveSteps steps_;
  bool stale_ = true;      // the blocks are not those of steps_
  bool building_ = false;  // build_visible_blocks is at work
  std::vector<Block> blocks_;

  QLabel* notice_;
  QPushButton* copy_;
  QPushButton* graph_;
  QScrollArea* scroll_;
  QWidget* content_;
  QLabel* problem_;
  QString problem_text_;
  QLabel* summary_;
  QString summary_text_;
  TSensitivityPanel* sensitivity_;
  QPushButton* practice_ = nullptr;
  std::function<bool()> practice_available_;
};
