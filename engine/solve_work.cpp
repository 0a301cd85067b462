/*
 * Resets the global work state by whole-struct assignment, covering added fields too.
 */
#include "engine/solve_work.h"

TSolveWork solve_work;

void reset_solve_work() {
  static const TSolveWork fresh;
  solve_work = fresh;
}
