#include "engine/pivoting.h"

#include <algorithm>
#include <cmath>

bool may_enter(int var) {
  const int n = problem.tab_vars;
  return var <= n || var > n + problem.tab_rows || !problem.equality_row[var - n];
}

void lay_out_first_phase_objective() {
  const int m = problem.tab_rows;
  const int x0 = x0_var();
  problem.tableau[m + 1][x0] = 0.0;
  for (int j = 1; j <= rhs_col(); ++j) problem.tableau[m + 2][j] = 0.0;
  problem.tableau[m + 2][x0] = 1.0;
  problem.free_vars[problem.tab_vars + 1] = x0;
}

namespace {

// may_enter without a branch: a variable that is no slack reads an entry of equality_row that
// it ignores.
bool may_enter_branch_free(int var, int n, int m) {
  const bool slack = (var > n) & (var <= n + m);
  return !(slack & problem.equality_row[std::clamp(var - n, 0, MaxDim)]);
}

int most_negative_slot(int cost_row, int slots) {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const double* costs = problem.tableau[cost_row];
  const bool scaled = solve_work.scaled;
  int best = 0;
  double best_cost = 0.0;
  for (int j = 1; j <= slots; ++j) {
    const int var = problem.free_vars[j];
    // Compared unscaled, as the plain tableau would; dividing by a power of 2 is exact.
    const double cost = scaled ? costs[var] / solve_work.var_scale[var] : costs[var];
    // Less than or equal: on equal costs the higher slot wins. Chosen without branches, since
    // where the least cost so far lies is what a branch predictor cannot guess.
    const bool take = may_enter_branch_free(var, n, m) & ((best == 0) | (cost <= best_cost));
    best = take ? j : best;
    best_cost = take ? cost : best_cost;
  }
  return best != 0 && is_negative(problem.tableau[cost_row][problem.free_vars[best]]) ? best : 0;
}

int lowest_numbered_negative_slot(int cost_row, int slots) {
  int best = 0;
  for (int j = 1; j <= slots; ++j) {
    const int var = problem.free_vars[j];
    if (!may_enter(var) || !is_negative(problem.tableau[cost_row][var])) continue;
    if (best == 0 || var < problem.free_vars[best]) best = j;
  }
  return best;
}

// The quotients of rows 1..m in the ratio test for column col, -1 where a row cannot bound it.
// Column and right-hand sides are copied out first (their entries lie a row apart), so that
// the quotients come from one loop without branches, which vectorises.
void ratio_quotients(int col, double quotient[]) {
  const int m = problem.tab_rows;
  const int c = rhs_col();
  double entry[MaxDim + 1], rhs[MaxDim + 1];
  for (int i = 1; i <= m; ++i) {
    entry[i] = problem.tableau[i][col];
    rhs[i] = problem.tableau[i][c];
  }
  // Every row is divided, and the quotients of rows that cannot bound the column (a division
  // by 0 among them, which gives an infinity or NaN and no error) replaced by -1.
  for (int i = 1; i <= m; ++i) quotient[i] = rhs[i] / entry[i];
  for (int i = 1; i <= m; ++i) {
    // A zero right-hand side is a valid pivot row: skipping it lets the pivot leave the
    // feasible region. Noise just below zero counts as zero.
    const double bounding = is_positive(rhs[i]) ? quotient[i] : 0.0;
    quotient[i] = entry[i] <= kZeroTolerance ? -1.0 : is_negative(rhs[i]) ? -1.0 : bounding;
  }
}

}  // namespace

int choose_entering_slot(int cost_row, int slots) {
  return blands_rule() ? lowest_numbered_negative_slot(cost_row, slots)
                       : most_negative_slot(cost_row, slots);
}

int choose_leaving_row(int col, int preferred_var) {
  const int m = problem.tab_rows;
  const bool bland = blands_rule();
  double quotient[MaxDim + 1];
  ratio_quotients(col, quotient);
  int best = 0;
  double best_quotient = 0.0;
  int preferred_row = 0;
  for (int i = 1; i <= m; ++i) {
    if (preferred_var != 0 && problem.basis_vars[i] == preferred_var) preferred_row = i;
    if (quotient[i] < 0.0) continue;
    const bool better =
        best == 0 || quotient[i] < best_quotient ||
        (bland && quotient[i] == best_quotient && problem.basis_vars[i] < problem.basis_vars[best]);
    if (better) {
      best = i;
      best_quotient = quotient[i];
    }
  }
  if (best == 0) return 0;
  if (preferred_row != 0 && quotient[preferred_row] == best_quotient) best = preferred_row;
  const bool degenerate = best_quotient == 0.0;
  solve_work.degenerate_run = degenerate ? solve_work.degenerate_run + 1 : 0;
  // The level counted as 0 becomes exactly 0, or the pivot would carry its noise, times the
  // column's entries, into every other row.
  if (degenerate) problem.tableau[best][rhs_col()] = 0.0;
  return best;
}

void exchange(int slot, int row) {
  ++solve_work.pivots;
  const int leaving = problem.basis_vars[row];
  problem.basis_vars[row] = problem.free_vars[slot];
  problem.free_vars[slot] = leaving;
}

void pivot(int slot, int row, int last_row, int last_col) {
  const int col = problem.free_vars[slot];
  exchange(slot, row);
  divide_row(row, col, last_col);
  eliminate(row, col, last_row, last_col);
}

void settle_negative_levels() {
  const int c = rhs_col();
  for (int i = 1; i <= problem.tab_rows; ++i) {
    if (problem.tableau[i][c] < 0.0) problem.tableau[i][c] = 0.0;
  }
}

void record_basic_solution() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int c = rhs_col();
  for (int j = 1; j <= n; ++j) problem.x_values[problem.free_vars[j]] = 0.0;
  for (int i = 1; i <= m; ++i) {
    const int var = problem.basis_vars[i];
    if (var <= n + m) problem.x_values[var] = problem.tableau[i][c] * solve_work.var_scale[var];
  }
}
