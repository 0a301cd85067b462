#include "engine/feasible_start.h"
#include "engine/pivoting.h"

void solve() {
  if (problem.solve_done) return;
  if (!solve_fits(problem.tab_rows, problem.tab_vars)) return;
  problem.degenerate_mode = false;
  find_feasible_start();
  record_basic_solution();
  while (!problem.solve_done) {
    action1();
    if (!problem.solution_found) {
      action2();
      if (!problem.solve_done) {
        action3();
        action4();
      }
    }
    notify_refresh();
  }
}
