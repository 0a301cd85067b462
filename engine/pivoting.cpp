#include "engine/pivoting.h"

#include <algorithm>
#include <cmath>

#include "engine/precise_column.h"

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
    const double cost = problem.tableau[cost_row][var] / problem.var_scale[var];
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

}  // namespace

int choose_entering_slot(int cost_row, int slots) {
  return problem.degenerate_mode ? lowest_numbered_negative_slot(cost_row, slots)
                                 : most_negative_slot(cost_row, slots);
}

namespace {

// True when the entry of row i in column col is far below the row's own largest entry: what
// cancellation leaves of a zero, which as a pivot would multiply every row's noise by its
// inverse. Rows are compared with themselves, as their scales are their own.
bool is_rounding_left_over(int i, int col) {
  const double* row = problem.tableau[i];
  double largest = 0.0;
  for (int j = 1; j <= rhs_col(); ++j) largest = std::max(largest, std::fabs(row[j]));
  return row[col] < kRelativePivotTolerance * largest;
}

// The quotient of row i in the ratio test for column col, or -1 when the row cannot bound it
// (refused[i], when given, says its entry was refused as rounding).
double ratio_quotient(int i, int col, const bool* refused) {
  const double entry = problem.tableau[i][col];
  const double rhs = problem.tableau[i][rhs_col()];
  // A zero right-hand side is a valid pivot row: skipping it lets the pivot leave the
  // feasible region. Noise just below zero counts as zero.
  if (entry <= kZeroTolerance || is_negative(rhs)) return -1.0;
  if (refused != nullptr && refused[i]) return -1.0;
  return is_positive(rhs) ? rhs / entry : 0.0;
}

// Marks the rows whose entries in col look like rounding: far below the column's largest (few
// are; only they need the closer look) and far below their own row's. True when any is.
bool mark_rounding_entries(int col, bool* refused) {
  const int m = problem.tab_rows;
  double largest = 0.0;
  for (int i = 1; i <= m; ++i) largest = std::max(largest, std::fabs(problem.tableau[i][col]));
  const double suspect_below = 1e-6 * largest;
  bool any = false;
  for (int i = 1; i <= m; ++i) {
    const double entry = problem.tableau[i][col];
    refused[i] = entry > kZeroTolerance && entry < suspect_below && is_rounding_left_over(i, col);
    any = any || refused[i];
  }
  return any;
}

// Takes back the refusals that the column computed afresh in extended precision contradicts:
// a true entry comes out within a factor of 2 of the tableau's, while what cancellation left
// of a zero shrinks by orders of magnitude (or changes sign).
void confirm_true_entries(int col, bool* refused) {
  if (!compute_precise_column(col)) return;
  for (int i = 1; i <= problem.tab_rows; ++i) {
    if (!refused[i]) continue;
    const long double entry = problem.tableau[i][col];
    const long double precise = problem.precise_column[i];
    if (precise > 0.5L * entry && precise < 2.0L * entry) refused[i] = false;
  }
}

int choose_leaving_row_among(int col, int preferred_var, const bool* refused) {
  const int m = problem.tab_rows;
  int best = 0;
  double best_quotient = 0.0;
  // The largest step that leaves no right-hand side below -kZeroTolerance.
  double relaxed_step = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double quotient = ratio_quotient(i, col, refused);
    if (quotient < 0.0) continue;
    const double entry = problem.tableau[i][col];
    const double relaxed = quotient + kZeroTolerance / entry;
    if (best == 0 || relaxed < relaxed_step) relaxed_step = relaxed;
    const bool better = best == 0 || quotient < best_quotient ||
                        (problem.degenerate_mode && quotient == best_quotient &&
                         problem.basis_vars[i] < problem.basis_vars[best]);
    if (better) {
      best = i;
      best_quotient = quotient;
    }
  }
  if (best == 0) return 0;
  if (preferred_var != 0 && problem.basis_vars[best] != preferred_var) {
    for (int i = 1; i <= m; ++i) {
      if (problem.basis_vars[i] != preferred_var) continue;
      const double quotient = ratio_quotient(i, col, refused);
      if (quotient >= 0.0 && quotient <= relaxed_step) {
        best = i;
        best_quotient = quotient;
      }
    }
  }
  return best;
}

}  // namespace

int choose_leaving_row(int col, int preferred_var) {
  bool refused[MaxDim + 1] = {};
  const bool any_refused = mark_rounding_entries(col, refused);
  int best = choose_leaving_row_among(col, preferred_var, refused);
  if (any_refused && best != choose_leaving_row_among(col, preferred_var, nullptr)) {
    // The choice hinges on an entry that may be rounding. A pivot on rounding makes the basis
    // singular and every later answer wrong, while refusing a true entry leaves its row's
    // level below zero or calls a bounded column unbounded. A tableau pivoted since it was
    // built is rebuilt first, as its drift can hide either; then the entries are computed
    // afresh in extended precision, which tells the two apart.
    if (!problem.tableau_fresh && problem.refreshes_left > 0) return kRebuildBeforePivot;
    confirm_true_entries(col, refused);
    best = choose_leaving_row_among(col, preferred_var, refused);
  }
  if (best == 0) return 0;
  const double best_quotient = ratio_quotient(best, col, nullptr);
  // A pivot with quotient 0 leaves z unchanged; Bland's rule then rules until z falls again.
  problem.degenerate_mode = best_quotient == 0.0;
  // The level counted as 0 becomes exactly 0, or the pivot would carry its noise, times the
  // column's entries, into every other row.
  if (problem.degenerate_mode) problem.tableau[best][rhs_col()] = 0.0;
  return best;
}

void note_growth(double size) {
  problem.pivot_growth = std::max(problem.pivot_growth, size);
  if (problem.pivot_growth > growth_limit(problem.rebuild_rule)) {
    problem.tableau_drifted = true;
    problem.unstable_pivots = true;
  }
}

void exchange(int slot, int row) {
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
  problem.tableau_fresh = false;
  // Only the pivot row's nonzero columns change the other rows; basic columns other than the
  // entering one hold 0 there, so skipping them halves the work and changes no result.
  int nonzero[MaxDim + 1];
  int count = 0;
  double row_size = 0.0;
  const double* pivot_row = problem.tableau[row];
  for (int j = 1; j <= last_col; ++j) {
    if (j != col && pivot_row[j] != 0.0) {
      nonzero[count++] = j;
      row_size = std::max(row_size, std::fabs(pivot_row[j]));
    }
  }
  double f[MaxDim + 1];
  double multiplier_size = 0.0;
  for (int i = 1; i <= last_row; ++i) {
    f[i] = problem.tableau[i][col];
    if (i != row) multiplier_size = std::max(multiplier_size, std::fabs(f[i]));
  }
  // A pivot row with more than a quarter of its entries nonzero is applied whole: a plain loop
  // over every column vectorises and beats an indexed one, and the zero entries change nothing.
  const bool whole_rows = 4 * count > last_col;
  for (int i = 1; i <= last_row; ++i) {
    if (i == row || f[i] == 0.0) continue;
    double* target = problem.tableau[i];
    const double factor = f[i];
    if (whole_rows) {
      for (int j = 1; j <= last_col; ++j) target[j] -= factor * pivot_row[j];
    } else {
      for (int k = 0; k < count; ++k) target[nonzero[k]] -= factor * pivot_row[nonzero[k]];
    }
    target[col] = 0.0;
  }
  // A small pivot next to large entries of its column: dividing by it made the row large.
  note_growth(multiplier_size * row_size);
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
    if (problem.tableau[i][c] >= 0.0) continue;
    // Beyond rounding, the zero level is a shift of the row's bound that the true levels
    // must not keep: the tableau is rebuilt, and the first phase corrects what it finds.
    if (is_negative(problem.tableau[i][c])) {
      problem.tableau_drifted = true;
      problem.unstable_pivots = true;
    }
    problem.tableau[i][c] = 0.0;
  }
}

void record_basic_solution() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int c = rhs_col();
  for (int j = 1; j <= n; ++j) problem.x_values[problem.free_vars[j]] = 0.0;
  for (int i = 1; i <= m; ++i) {
    const int var = problem.basis_vars[i];
    problem.x_values[var] = problem.tableau[i][c] * problem.var_scale[var];
  }
}
