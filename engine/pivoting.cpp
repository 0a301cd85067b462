#include "engine/pivoting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/vector_clones.h"

void bar_equality_slacks() {
  const int n = problem.tab_vars;
  for (int i = 1; i <= problem.tab_rows; ++i) solve_work.barred[n + i] = problem.equality_row[i];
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

// The least of key(first..last), +infinity when there is none; a NaN key is never the least.
// Four running minima, so that no comparison waits for the one before.
template <typename Key>
double least_key(int first, int last, Key key) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double least0 = kNone, least1 = kNone, least2 = kNone, least3 = kNone;
  int k = first;
  for (; k + 3 <= last; k += 4) {
    const double key0 = key(k), key1 = key(k + 1), key2 = key(k + 2), key3 = key(k + 3);
    least0 = key0 < least0 ? key0 : least0;
    least1 = key1 < least1 ? key1 : least1;
    least2 = key2 < least2 ? key2 : least2;
    least3 = key3 < least3 ? key3 : least3;
  }
  for (; k <= last; ++k) {
    const double key0 = key(k);
    least0 = key0 < least0 ? key0 : least0;
  }
  return std::min(std::min(least0, least1), std::min(least2, least3));
}

// The slot whose variable enters by the method's rule: the least cost among the variables that
// may enter, ties to the higher slot; 0 when that cost is not negative. Found as the minimum,
// without branches, then the last slot that holds it: the slot where a scan in slot order that
// moves to every cost at most the least so far ends, NaN included (a NaN met first is kept).
int most_negative_slot(int cost_row, int slots) {
  const double* entries = problem.tableau[cost_row];
  const bool scaled = solve_work.scaled;
  double cost[MaxDim + 1];
  bool enterable[MaxDim + 1];
  for (int j = 1; j <= slots; ++j) {
    const int var = problem.free_vars[j];
    // Compared unscaled, as the plain tableau would; dividing by a power of 2 is exact.
    cost[j] = scaled ? entries[var] / solve_work.var_scale[var] : entries[var];
    enterable[j] = may_enter(var);
  }
  int first = 1;
  while (first <= slots && !enterable[first]) ++first;
  if (first > slots || std::isnan(cost[first])) return 0;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const double smallest =
      least_key(first, slots, [&](int j) { return enterable[j] ? cost[j] : kNone; });
  int best = slots;
  while (!enterable[best] || cost[best] != smallest) --best;
  return is_negative(entries[problem.free_vars[best]]) ? best : 0;
}

// The quotients of rows 1..m in the ratio test for column col, -1 where a row cannot bound it.
// Column and right-hand sides are copied out first (their entries lie a row apart), so that
// the quotients come from one loop without branches, which vectorises.
VECTOR_CLONES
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

// The row of the smallest quotient (-1 marks a row that cannot bound the column), ties to the
// lowest row; 0 when no row bounds it. Found as the minimum, without branches, then the first
// row that holds it: the row where a scan in row order that moves only to a smaller quotient
// ends, NaN included (a NaN met first is kept).
int smallest_quotient_row(const double quotient[], int m) {
  int first = 1;
  while (first <= m && quotient[first] < 0.0) ++first;
  if (first > m) return 0;
  if (std::isnan(quotient[first])) return first;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const double smallest =
      least_key(first, m, [&](int i) { return quotient[i] >= 0.0 ? quotient[i] : kNone; });
  int best = first;
  while (quotient[best] != smallest) ++best;
  return best;
}

// Entries of the lexicographic rule closer than this, relative to their size, count as equal:
// the tableau's rounding noise is far below it, and the exact finish decides what it leaves.
constexpr double kLexicographicTolerance = 1e-9;

// Where the rows of B^-1 B0 may differ from 0. Column k of B^-1 B0 is the tableau's column of
// B0's k-th basic variable; while that variable is still basic, the column is a unit vector,
// exactly, with its 1 in the variable's row. So two rows r and s can differ only at the
// positions of B0 whose variables have left the basis since the run began, and at the
// positions of their own basic variables.
struct TRunPositions {
  int left[MaxDim + 1];  // ascending
  int left_count = 0;
  int of_row[MaxDim + 1];  // of_row[i]: the position in B0 of row i's basic variable, 0: none
};

void find_run_positions(TRunPositions& positions) {
  const int m = problem.tab_rows;
  bool still_basic[MaxDim + 1] = {};
  for (int i = 1; i <= m; ++i) {
    positions.of_row[i] = solve_work.run_position[problem.basis_vars[i]];
    still_basic[positions.of_row[i]] = true;
  }
  positions.left_count = 0;
  for (int k = 1; k <= m; ++k) {
    if (!still_basic[k]) positions.left[positions.left_count++] = k;
  }
}

// -1, 0 or 1 as row r's row of B^-1 B0 over its entry in column col is lexicographically below,
// level with (within the tolerance) or above row s's, compared at the positions where they may
// differ, in order; the entries are multiplied by the reciprocals, with no division each.
int lexicographic_side(int r, int s, int col, const TRunPositions& positions) {
  const double* row_r = problem.tableau[r];
  const double* row_s = problem.tableau[s];
  const double inverse_r = 1.0 / row_r[col];
  const double inverse_s = 1.0 / row_s[col];
  const auto side_at = [&](int k) {
    const int v = solve_work.run_basis[k];
    const double a = row_r[v] * inverse_r;
    const double b = row_s[v] * inverse_s;
    if (std::fabs(a - b) <= kLexicographicTolerance * std::max({1.0, std::fabs(a), std::fabs(b)}))
      return 0;
    return a < b ? -1 : 1;
  };
  // The left positions and the two rows' own, merged in ascending order.
  int own[2] = {positions.of_row[r], positions.of_row[s]};
  if (own[0] > own[1]) std::swap(own[0], own[1]);
  int next_own = own[0] == 0 ? (own[1] == 0 ? 2 : 1) : 0;
  int next_left = 0;
  while (next_left < positions.left_count || next_own < 2) {
    const bool take_own = next_own < 2 && (next_left == positions.left_count ||
                                           own[next_own] < positions.left[next_left]);
    const int side = side_at(take_own ? own[next_own++] : positions.left[next_left++]);
    if (side != 0) return side;
  }
  return 0;
}

// Among the rows at level 0 that bound column col (quotient 0), the lexicographically least.
// Where the run begins at this basis, B^-1 B0 is the identity: row r's row is e_r over its
// entry, which is 0 where a lower row's is positive, so the highest of the tied rows is the
// least, with no comparison.
int lexicographic_row(const double quotient[], int first, int col) {
  const int m = problem.tab_rows;
  const bool run_begins = solve_work.degenerate_run == 0;
  TRunPositions positions;
  bool positions_found = false;
  int best = first;
  for (int i = first + 1; i <= m; ++i) {
    if (quotient[i] != 0.0) continue;
    solve_work.lexicographic_tie = true;
    if (run_begins) {
      best = i;
      continue;
    }
    if (!positions_found) {
      find_run_positions(positions);
      positions_found = true;
    }
    if (lexicographic_side(i, best, col, positions) < 0) best = i;
  }
  return best;
}

}  // namespace

int choose_entering_slot(int cost_row, int slots) { return most_negative_slot(cost_row, slots); }

int choose_leaving_row(int col, int preferred_var) {
  const int m = problem.tab_rows;
  double quotient[MaxDim + 1];
  ratio_quotients(col, quotient);
  solve_work.lexicographic_tie = false;
  int best = smallest_quotient_row(quotient, m);
  if (best == 0) return 0;
  const double best_quotient = quotient[best];
  const bool degenerate = best_quotient == 0.0;
  if (degenerate) {
    // A run begins at this basis.
    if (solve_work.degenerate_run == 0) {
      // The last run's positions go (its basis had m rows too; 0 stands for none), then this one's.
      for (int k = 1; k <= m; ++k) solve_work.run_position[solve_work.run_basis[k]] = 0;
      std::copy(problem.basis_vars + 1, problem.basis_vars + m + 1, solve_work.run_basis + 1);
      for (int k = 1; k <= m; ++k) solve_work.run_position[solve_work.run_basis[k]] = k;
    }
    best = lexicographic_row(quotient, best, col);
  }
  if (preferred_var != 0) {
    for (int i = 1; i <= m; ++i) {
      if (problem.basis_vars[i] != preferred_var || quotient[i] != best_quotient) continue;
      best = i;
      solve_work.lexicographic_tie = false;  // no tie was broken: the rule of x0 decided
    }
  }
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

namespace {

template <bool settle>
void record_levels() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  const int c = rhs_col();
  for (int j = 1; j <= n; ++j) problem.x_values[problem.free_vars[j]] = 0.0;
  for (int i = 1; i <= m; ++i) {
    double& level = problem.tableau[i][c];
    if (settle && level < 0.0) level = 0.0;
    const int var = problem.basis_vars[i];
    if (var <= n + m) problem.x_values[var] = level * solve_work.var_scale[var];
  }
}

}  // namespace

void record_basic_solution() { record_levels<false>(); }

void settle_levels_and_record_solution() { record_levels<true>(); }
