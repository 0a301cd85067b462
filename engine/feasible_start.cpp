#include "engine/feasible_start.h"

#include <cmath>

#include "engine/pivoting.h"
#include "engine/refresh.h"

namespace {

void end_infeasible() {
  problem.outcome = TOutcome::infeasible;
  problem.solve_done = true;
  notify_outcome(TOutcome::infeasible);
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
// Returns false when a row reads 0 = b with b not 0.
bool pivot_out_equality_slacks() {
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
      if (std::fabs(problem.tableau[row][rhs_col()]) > kFeasibilityTolerance) return false;
      continue;
    }
    // Any nonzero pivot will do: a negative right-hand side it leaves is the first phase's.
    pivot(slot, row, m + 1, rhs_col());
  }
  return true;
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
// with the first phase's objective "minimise x0" in row m+2. Records x0's column among the
// stored rows: minus the sum of the starting columns of the basic variables of those rows.
void add_auxiliary_variable() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int x0 = x0_var();
  for (int k = 1; k <= m; ++k) problem.x0_column[k] = 0.0;
  for (int i = 1; i <= m; ++i) {
    const bool relaxed = is_negative(problem.tableau[i][rhs_col()]);
    problem.tableau[i][x0] = relaxed ? -1.0 : 0.0;
    if (!relaxed) continue;
    const int var = problem.basis_vars[i];
    if (var > n) {
      problem.x0_column[var - n] -= 1.0;
    } else {
      for (int k = 1; k <= m; ++k) {
        problem.x0_column[k] -=
            problem.a_matrix[k][var] * problem.var_scale[var] / problem.var_scale[n + k];
      }
    }
  }
  lay_out_first_phase_objective();
  problem.in_first_phase = true;
}

// Takes x0 out of the basis and out of the slots. At level 0 (the end of a first phase) the
// values stay; otherwise (a first phase begun again) the pivot moves them, and the new first
// phase mends what it leaves below zero.
void drop_auxiliary_variable(bool at_zero_level) {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int row = row_of_basic(x0_var());
  if (row != 0) {
    if (at_zero_level) problem.tableau[row][rhs_col()] = 0.0;
    // Some slack always has a nonzero entry in x0's row (the slack block is a full-rank
    // basis); a barred one is taken only when nothing else is there, and then stays at 0.
    int slot = largest_entry_slot(row, n + 1, false);
    if (slot == 0) slot = largest_entry_slot(row, n + 1, true);
    if (slot != 0) pivot(slot, row, m + 2, x0_var());
  }
  for (int j = 1; j <= n; ++j) {
    if (problem.free_vars[j] == x0_var()) problem.free_vars[j] = problem.free_vars[n + 1];
  }
  problem.in_first_phase = false;
}

bool run_first_phase();

// The true levels of a first phase that drifted can be below zero, which its x0 does not
// cover: the first phase begins again from the rebuilt basis.
bool restart_first_phase() {
  drop_auxiliary_variable(false);
  return run_first_phase();
}

// The first phase: minimise x0 over the rows relaxed by x0, carrying the real objective along.
bool run_first_phase() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int last_row = m + 2;
  const int last_col = x0_var();
  add_auxiliary_variable();
  // One pivot of x0 into the most negative row makes every right-hand side non-negative.
  pivot(n + 1, most_negative_rhs_row(), last_row, last_col);
  settle_negative_levels();
  problem.degenerate_mode = false;
  for (;;) {
    const int slot = choose_entering_slot(last_row, n + 1);
    if (slot == 0) break;
    const int row = choose_leaving_row(problem.free_vars[slot], x0_var());
    if (row == kRebuildBeforePivot) {
      --problem.refreshes_left;
      if (refresh_tableau(false)) {
        if (most_negative_rhs_row() != 0) return restart_first_phase();
        settle_negative_levels();
      }
      continue;
    }
    if (row == 0) break;  // x0 >= 0 bounds the objective; only noise could get here
    pivot(slot, row, last_row, last_col);
    settle_negative_levels();
    if (problem.tableau_drifted && problem.refreshes_left > 0) {
      problem.tableau_drifted = false;
      --problem.refreshes_left;
      if (refresh_tableau(false)) {
        if (most_negative_rhs_row() != 0) return restart_first_phase();
        settle_negative_levels();
      }
    }
  }
  problem.degenerate_mode = false;
  const int x0_row = row_of_basic(x0_var());
  if (x0_row != 0 && problem.tableau[x0_row][rhs_col()] > kFeasibilityTolerance) {
    problem.in_first_phase = false;
    return false;
  }
  drop_auxiliary_variable(true);
  return true;
}

}  // namespace

void find_feasible_start() {
  if (!pivot_out_equality_slacks()) {
    end_infeasible();
    return;
  }
  if (most_negative_rhs_row() != 0 && !run_first_phase()) {
    end_infeasible();
    return;
  }
  settle_negative_levels();
}
