#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/refresh.h"
#include "engine/scaling.h"

namespace {

// Rebuilding the tableau costs about as much as m pivots; a solve that keeps drifting gets
// this many and then goes on with what it has.
constexpr int kMaxRefreshes = 20;
constexpr int kMaxCarefulRefreshes = 400;

// From the starting tableau to a feasible basis (or the infeasible outcome).
void start(bool careful) {
  problem.careful_mode = careful;
  problem.restart_requested = false;
  problem.pivot_growth = 1.0;
  problem.in_first_phase = false;
  problem.tableau_drifted = false;
  problem.unstable_pivots = careful;
  problem.refreshes_left = careful ? kMaxCarefulRefreshes : kMaxRefreshes;
  problem.degenerate_mode = false;
  problem.previous_lists_valid = false;
  scale_tableau();
  find_feasible_start();
  record_basic_solution();
  refresh_if_drifted();
}

}  // namespace

void solve() {
  if (problem.solve_done) return;
  if (!solve_fits(problem.tab_rows, problem.tab_vars)) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  start(false);
  while (!problem.solve_done) {
    action1();
    if (problem.restart_requested) {
      vvod_dop();
      start(true);
      continue;
    }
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
