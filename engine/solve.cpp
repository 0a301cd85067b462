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
void start(TRebuildRule rule) {
  problem.rebuild_rule = rule;
  problem.restart_requested = false;
  problem.pivot_growth = 1.0;
  problem.in_first_phase = false;
  problem.tableau_drifted = false;
  problem.unstable_pivots = rule != TRebuildRule::on_large_growth;
  problem.refreshes_left =
      rule == TRebuildRule::on_large_growth ? kMaxRefreshes : kMaxCarefulRefreshes;
  problem.degenerate_mode = false;
  problem.previous_lists_valid = false;
  scale_tableau();
  problem.tableau_fresh = true;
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
  start(TRebuildRule::on_large_growth);
  while (!problem.solve_done) {
    action1();
    if (problem.restart_requested) {
      vvod_dop();
      start(TRebuildRule::on_small_growth);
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
