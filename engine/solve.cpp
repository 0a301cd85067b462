#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/refresh.h"
#include "engine/scaling.h"

namespace {

// Rebuilding the tableau costs about as much as m pivots; a solve that keeps drifting gets
// this many and then goes on with what it has. Rebuilding after every pivot needs one for
// each pivot of the solve.
int refreshes_allowed(TRebuildRule rule) {
  switch (rule) {
    case TRebuildRule::on_large_growth:
      return 20;
    case TRebuildRule::on_small_growth:
      return 400;
    case TRebuildRule::after_every_pivot:
      break;
  }
  return 4000;
}

TRebuildRule stricter(TRebuildRule rule) {
  return rule == TRebuildRule::on_large_growth ? TRebuildRule::on_small_growth
                                               : TRebuildRule::after_every_pivot;
}

// From the starting tableau to a feasible basis (or the infeasible outcome).
void start(TRebuildRule rule) {
  problem.rebuild_rule = rule;
  problem.restart_requested = false;
  problem.pivot_growth = 1.0;
  problem.in_first_phase = false;
  problem.tableau_drifted = false;
  problem.unstable_pivots = rule != TRebuildRule::on_large_growth;
  problem.refreshes_left = refreshes_allowed(rule);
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
      const TRebuildRule rule = stricter(problem.rebuild_rule);
      vvod_dop();
      start(rule);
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
