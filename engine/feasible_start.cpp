#include "engine/feasible_start.h"

#include <cmath>

#include "engine/pivoting.h"
#include "engine/solve_record.h"

namespace {

void propose_infeasible(int row) {
  solve_work.candidate = TOutcome::infeasible;
  solve_work.infeasible_row = row;
  solve_work.loop_ended = true;
}

int row_of_basic(int var) {
  for (int i = 1; i <= problem.tab_rows; ++i) {
    if (problem.basis_vars[i] == var) return i;
  }
  return 0;
}

// The slot among 1..slots whose variable has the largest entry in `row` by magnitude, taking
// only variables that may enter unless `barred_too`; 0 when every such entry is zero.
int largest_entry_slot(int row, int slots, bool barred_too) {
  int best = 0;
  double best_size = kZeroTolerance;
  for (int j = 1; j <= slots; ++j) {
    const int var = problem.free_vars[j];
    if (var == x0_var() || (!barred_too && !may_enter(var))) continue;
    const double size = std::fabs(problem.tableau[row][var]);
    if (size > best_size) {
      best = j;
      best_size = size;
    }
  }
  return best;
}

// Pivots each equality row's slack out of the basis, so that it sits at 0 from now on.
// Returns the row that reads 0 = b with b not 0, or 0 when there is none.
int pivot_out_equality_slacks() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  for (int i = 1; i <= m; ++i) {
    if (!problem.equality_row[i]) continue;
    const int row = row_of_basic(n + i);
    if (row == 0) continue;  // already out
    const int slot = largest_entry_slot(row, n, false);
    if (slot == 0) {
      // No variable that may move appears in the row: it is 0 = b. With b = 0 the slack stays
      // basic at 0 and no later pivot can change its row.
      if (std::fabs(problem.tableau[row][rhs_col()]) > kFeasibilityTolerance) return row;
      continue;
    }
    // Any nonzero pivot will do: a negative right-hand side it leaves is the first phase's.
    record_step(TStepKind::equality_slack_out, problem.free_vars[slot], row);
    pivot(slot, row, m + 1, rhs_col());
  }
  return 0;
}

int most_negative_rhs_row() {
  int worst = 0;
  for (int i = 1; i <= problem.tab_rows; ++i) {
    const double rhs = problem.tableau[i][rhs_col()];
    if (is_negative(rhs) && (worst == 0 || rhs < problem.tableau[worst][rhs_col()])) worst = i;
  }
  return worst;
}

// Adds x0 to every row with a negative right-hand side, as a non-basic variable in slot n+1,
// with the first phase's objective "minimise x0" in row m+2.
void add_auxiliary_variable() {
  const int x0 = x0_var();
  for (int i = 1; i <= problem.tab_rows; ++i) {
    const bool relaxed = is_negative(problem.tableau[i][rhs_col()]);
    problem.tableau[i][x0] = relaxed ? -1.0 : 0.0;
    // -1 in the scaled row is minus the scale of the row's basic variable in its own units.
    solve_record.x0_weight[i] = relaxed ? solve_work.var_scale[problem.basis_vars[i]] : 0.0;
  }
  lay_out_first_phase_objective();
  solve_work.in_first_phase = true;
}

// Takes x0, at level 0, out of the basis and out of the slots.
void drop_auxiliary_variable() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int row = row_of_basic(x0_var());
  if (row != 0) {
    problem.tableau[row][rhs_col()] = 0.0;
    // Some slack always has a nonzero entry in x0's row (the slack block is a full-rank
    // basis); a barred one is taken only when nothing else is there, and then stays at 0.
    int slot = largest_entry_slot(row, n + 1, false);
    if (slot == 0) slot = largest_entry_slot(row, n + 1, true);
    if (slot != 0) {
      record_step(TStepKind::auxiliary_out, problem.free_vars[slot], row);
      pivot(slot, row, m + 2, x0_var());
    }
  }
  for (int j = 1; j <= n; ++j) {
    if (problem.free_vars[j] == x0_var()) problem.free_vars[j] = problem.free_vars[n + 1];
  }
  solve_work.in_first_phase = false;
}

// The first phase: minimise x0 over the rows relaxed by x0, carrying the real objective along.
// Returns the row where x0 stays basic above 0, or 0 once the basis is feasible.
int run_first_phase() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int last_row = m + 2;
  const int last_col = x0_var();
  const int pass_limit = kPassesPerDimension * (m + n);
  add_auxiliary_variable();
  // One pivot of x0 into the most negative row makes every right-hand side non-negative.
  const int worst = most_negative_rhs_row();
  record_step(TStepKind::auxiliary_in, x0_var(), worst);
  pivot(n + 1, worst, last_row, last_col);
  settle_negative_levels();
  solve_work.degenerate_run = 0;
  for (int pass = 0; pass < pass_limit; ++pass) {
    const int slot = choose_entering_slot(last_row, n + 1);
    if (slot == 0) break;
    const int row = choose_leaving_row(problem.free_vars[slot], x0_var());
    if (row == 0) break;  // x0 >= 0 bounds the objective; only noise could get here
    record_step(TStepKind::first_phase, problem.free_vars[slot], row, solve_work.lexicographic_tie);
    pivot(slot, row, last_row, last_col);
    settle_negative_levels();
  }
  solve_work.degenerate_run = 0;
  const int x0_row = row_of_basic(x0_var());
  if (x0_row != 0 && problem.tableau[x0_row][rhs_col()] > kFeasibilityTolerance) {
    solve_work.in_first_phase = false;
    return x0_row;
  }
  drop_auxiliary_variable();
  return 0;
}

}  // namespace

void find_feasible_start() {
  if (const int row = pivot_out_equality_slacks(); row != 0) {
    propose_infeasible(row);
    return;
  }
  if (most_negative_rhs_row() != 0) {
    if (const int row = run_first_phase(); row != 0) {
      propose_infeasible(row);
      return;
    }
  }
  settle_negative_levels();
}
