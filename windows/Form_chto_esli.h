// The what-if window: one more <= constraint for the solved problem, typed into a grid and
// accepted into the row the solve reserved. Opened non-modally from the main window; after
// accepting, "Решить" solves the enlarged problem from the start.
#pragma once

#include "toolkit/toolkit.h"

class TForm2 : public tk::TForm {
 public:
  TForm2();
  ~TForm2() override;

  // Components. In Chto_esli row 1, column j-1 holds the coefficient of xj (j = 1..N,
  // N = problem.entry_vars) and column N the right-hand side.
  tk::TLabel* Label1;
  tk::TStringGrid* Chto_esli;
  tk::TButton* Button1;  // "Принять"
  tk::TButton* Button2;  // "Отмена"

  // The main window's what-if button: headers x1..xN and b over an empty row, then shown.
  void open();

  // Accepts the constraint into the reserved row, rebuilds the tableau and makes the solve
  // ready. A cell that is not a number ends it with the conversion error, the window open.
  void Button1Click();
  // Closes the window; the reserved row stays reserved and the results stay on screen.
  void Button2Click();
};

// The what-if window, created at start-up.
extern TForm2* Form2;
