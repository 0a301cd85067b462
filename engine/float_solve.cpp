#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/scaling.h"
#include "engine/solve_record.h"

void float_solve() {
  if (problem.solve_done || !solve_fits(problem.tab_rows, problem.tab_vars)) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  reset_solve_work();
  clear_solve_record();
  bar_equality_slacks();
  scale_tableau();
  find_feasible_start();
  record_basic_solution();
  const int pass_limit = kPassesPerDimension * (m + n);
  while (!solve_work.loop_ended) {
    if (solve_work.passes == pass_limit) {
      solve_work.loop_ended = true;  // no candidate: the exact finish goes on from here
      break;
    }
    ++solve_work.passes;
    action1();
    if (!solve_work.loop_ended) {
      action2();
      if (!solve_work.loop_ended) {
        action3();
        action4();
      }
    }
    // The pass that ends the loop is announced by solve, once its outcome is certified.
    if (!solve_work.loop_ended) notify_refresh();
  }
  determinant_in_problem_units(m, n);
  unscale_tableau(m, n);
  record_basic_solution();
}
