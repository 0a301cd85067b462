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

int most_negative_slot(int cost_row, int slots) {
  int best = 0;
  double best_cost = 0.0;
  for (int j = 1; j <= slots; ++j) {
    const int var = problem.free_vars[j];
    if (!may_enter(var)) continue;
    // Compared unscaled, as the plain tableau would; dividing by a power of 2 is exact.
    const double entry = problem.tableau[cost_row][var];
    const double cost = solve_work.scaled ? entry / solve_work.var_scale[var] : entry;
    // Less than or equal: on equal costs the higher slot wins.
    if (best == 0 || cost <= best_cost) {
      best = j;
      best_cost = cost;
    }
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

// The quotient of row i in the ratio test for column col, or -1 when the row cannot bound it.
double ratio_quotient(int i, int col) {
  const double entry = problem.tableau[i][col];
  const double rhs = problem.tableau[i][rhs_col()];
  // A zero right-hand side is a valid pivot row: skipping it lets the pivot leave the
  // feasible region. Noise just below zero counts as zero.
  if (entry <= kZeroTolerance || is_negative(rhs)) return -1.0;
  return is_positive(rhs) ? rhs / entry : 0.0;
}

}  // namespace

int choose_entering_slot(int cost_row, int slots) {
  return blands_rule() ? lowest_numbered_negative_slot(cost_row, slots)
                       : most_negative_slot(cost_row, slots);
}

int choose_leaving_row(int col, int preferred_var) {
  const int m = problem.tab_rows;
  const bool bland = blands_rule();
  int best = 0;
  double best_quotient = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double quotient = ratio_quotient(i, col);
    if (quotient < 0.0) continue;
    const bool better =
        best == 0 || quotient < best_quotient ||
        (bland && quotient == best_quotient && problem.basis_vars[i] < problem.basis_vars[best]);
    if (better) {
      best = i;
      best_quotient = quotient;
    }
  }
  if (best == 0) return 0;
  if (preferred_var != 0 && problem.basis_vars[best] != preferred_var) {
    for (int i = 1; i <= m; ++i) {
      if (problem.basis_vars[i] == preferred_var && ratio_quotient(i, col) == best_quotient) {
        best = i;
      }
    }
  }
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

void divide_row(int row, int col, int last_col) {
  double* r = problem.tableau[row];
  const double e = r[col];
  for (int j = 1; j <= last_col; ++j) r[j] /= e;
  r[col] = 1.0;
}

void eliminate(int row, int col, int last_row, int last_col) {
  // Only the pivot row's nonzero columns change the other rows; basic columns other than the
  // entering one hold 0 there, so skipping them halves the work and changes no result.
  int nonzero[MaxDim + 1];
  int count = 0;
  const double* pivot_row = problem.tableau[row];
  for (int j = 1; j <= last_col; ++j) {
    if (j != col && pivot_row[j] != 0.0) nonzero[count++] = j;
  }
  // A pivot row with more than a quarter of its entries nonzero is applied whole: a plain loop
  // over every column vectorises and beats an indexed one, and the zero entries change nothing.
  const bool whole_rows = 4 * count > last_col;
  for (int i = 1; i <= last_row; ++i) {
    const double factor = problem.tableau[i][col];
    if (i == row || factor == 0.0) continue;
    double* target = problem.tableau[i];
    if (whole_rows) {
      for (int j = 1; j <= last_col; ++j) target[j] -= factor * pivot_row[j];
    } else {
      for (int k = 0; k < count; ++k) target[nonzero[k]] -= factor * pivot_row[nonzero[k]];
    }
    target[col] = 0.0;
  }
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
