#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/refresh.h"
#include "engine/scaling.h"

namespace {

// Rebuilding the tableau costs about as much as m pivots; a solve that keeps drifting gets
// this many and then goes on with what it has.
constexpr int kMaxRefreshes = 20;

}  // namespace

void solve() {
  if (problem.solve_done) return;
  if (!solve_fits(problem.tab_rows, problem.tab_vars)) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  problem.degenerate_mode = false;
  problem.pivot_growth = 1.0;
  problem.in_first_phase = false;
  problem.tableau_drifted = false;
  problem.unstable_pivots = false;
  problem.refreshes_left = kMaxRefreshes;
  scale_tableau();
  find_feasible_start();
  record_basic_solution();
  refresh_if_drifted();
  while (!problem.solve_done) {
    action1();
    if (!problem.solution_found) {
      action2();
      if (!problem.solve_done) {
        action3();
        action4();
        refresh_if_drifted();
      }
    }
    notify_refresh();
  }
  unscale_tableau(m, n);
}
