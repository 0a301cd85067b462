#include "engine/problem_state.h"

TProblemState problem;

bool problem_fits(int rows, int vars) {
  // The reserved what-if row makes the next solve one row and one slack larger.
  return solve_fits(rows, vars) && solve_fits(rows + 1, vars);
}
