#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/scaling.h"

void solve() {
  if (problem.solve_done) return;
  if (!solve_fits(problem.tab_rows, problem.tab_vars)) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  problem.degenerate_mode = false;
  scale_tableau();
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
  unscale_tableau(m, n);
}
