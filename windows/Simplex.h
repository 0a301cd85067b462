// The main window: the two entry grids of the problem, the data-entry and solve commands,
// the results, and the way to the what-if and settings windows.
//
// The window keeps no copy of the problem: problem entry writes the checked numbers into the
// engine's `problem` and builds the tableau; the solve runs the engine, whose notifications
// (TEngineListener) show the outcome and refill the results grid.
#pragma once

#include <functional>

#include "engine/engine_listener.h"
#include "toolkit/toolkit.h"

// Where the user is, as the main window's commands and results show it (situations.cpp holds
// the table).
enum class TSituation {
  started,             // data entry; no results yet
  settings_confirmed,  // data entry; the results of an earlier solve stay on screen
  problem_entered,     // a problem was entered: ready to solve
  solution_found,      // the minimum and the results are shown; a what-if may follow
  what_if_accepted,    // a what-if constraint was accepted: ready to solve again
  unbounded,           // no minimum, as the objective falls without limit
  infeasible,          // no point satisfies the constraints
  entry_edited,        // data entry again: a cell was edited after the problem was entered
};
class QMenu;
class TPracticeWindow;
class TStepsWindow;

class TForm1 : public tk::TForm, private TEngineListener {
 public:
  TForm1();
  ~TForm1() override;

  // Components, in the order of the window's layout. Grid conventions: in StringGrid1 row i
  // is constraint row i, column j-1 the coefficient of xj, column N the relation sign and
  // column N+1 the right-hand side (N = problem.entry_vars); in StringGrid2 row 1 holds the
  // objective coefficients, column j-1 for xj. The desktop's visual style is Qt's own
  // choice, so nothing here stands for a style manifest.
  tk::TLabel* Label1;
  tk::TLabel* Label2;
  tk::TLabel* Label3;
  tk::TLabel* Reshenie;
  tk::TLabel* z_min;
  tk::TStringGrid* StringGrid1;  // constraints
  tk::TStringGrid* StringGrid2;  // objective
  tk::TButton* Button1;          // "Решить"
  tk::TStringGrid* StringGrid3;  // results
  tk::TButton* Button_chto_esli;
  tk::TButton* Button2;  // data entry
  tk::TMainMenu* MainMenu1;
  tk::TMenuItem* Option;

  // Data entry: checks every cell of both entry grids and reports the first bad one; when
  // all are good, loads the problem into the engine's state, builds the starting tableau and
  // makes the solve ready.
  void Button2Click();
  // Solve: runs the engine's solve loop. Does nothing once the solve has ended.
  void Button1Click();
  // Opens the what-if window.
  void Button_chto_esliClick();
  // Opens the settings window.
  void OptionClick();

  // How the two dialogs open, set by the program's start once they exist: they act on this
  // window, so it reaches them through these rather than through their headers.
  std::function<void()> open_what_if;
  std::function<void()> close_what_if;
  std::function<void()> open_settings;

  // Shows and hides the commands and results as `situation` wants them.
  void show_situation(TSituation situation);
  TSituation situation() const { return situation_; }
  // The entry grids' headers for `vars` variables: x1..xN over the coefficients of both
  // grids, then "Знак" and "b" in the constraint grid.
  void write_entry_headers(int vars);
  // The results grid's context menu: every variable's number, whole value and unrounded value
  // to the clipboard, as three tab-separated rows.
  void copy_all_results();
  // The steps window of the last solve that ended ("Ход решения"), and the results' context
  // menu that opens it.
  TStepsWindow* steps_window() const { return steps_window_; }
  QMenu* results_menu() const { return results_menu_; }
  void open_steps();
  // Data entry, settings OK, what-if accept and an edit of an entered problem: the steps and
  // the picture shown are no longer the problem's.
  void problem_changed();
  // The practice window "Решаю сам" on the problem last entered, solved or not, which it
  // offers once a problem has been entered (and not since discarded by the settings).
  TPracticeWindow* practice_window() const { return practice_window_; }
  bool problem_entered() const;
  void open_practice();

 private:
  // The engine's notifications.
  void solution_found(double z) override;
  void show_what_if() override;
  void outcome_reached(TOutcome outcome) override;
  void refresh() override;

  void set_results_visible(bool visible);
  // The user changed a cell of an entry grid: once a problem has been entered, the answer on
  // screen no longer belongs to the grids, and the window goes back to data entry.
  void entry_cells_edited();
  // After a refused entry: the cell it names is current and has the focus.
  void point_at_cell(tk::TStringGrid* grid, int col, int row);
  // Column `col` of the results grid: the number of variable `var` over its value.
  void show_variable(int col, int var);

  TStepsWindow* steps_window_;
  QMenu* results_menu_;
  TPracticeWindow* practice_window_;
  // The counts of the solve whose results the grid shows, which name its header's numbers.
  int results_vars_ = 0;
  int results_rows_ = 0;
  TSituation situation_ = TSituation::started;
};

// The main window, created at start-up.
extern TForm1* Form1;
