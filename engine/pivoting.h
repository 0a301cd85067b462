// The pieces of a simplex pivot that both phases share: the zero tolerance, pricing, the ratio
// test and the row operations. Internal to the engine.
#pragma once

#include "engine/problem_state.h"

// Entries within this distance of 0 count as 0 in the optimality and ratio tests. Solve scales
// the tableau so that its rows and columns are of size about 1: genuine nonzeros then stay far
// above it, while the rounding noise of a few hundred pivots (about 1e-15) stays far below.
inline constexpr double kZeroTolerance = 1e-9;

// How far a row of the scaled tableau may miss its bound and still count as holding, when
// deciding whether the problem is feasible at all: the pivots of the first phase leave an
// error of about 1e-16 times the largest products they subtracted (up to kGrowthLimit).
inline constexpr double kFeasibilityTolerance = 1e-7;

// A pivot entry below this fraction of its own row's largest entry is taken for what
// cancellation left of a zero and refused, while another row bounds the step. It is far below
// the ratios of entries within a (scaled) row and far above the noise of cancellation.
inline constexpr double kRelativePivotTolerance = 1e-8;

// Once an elimination since the tableau was built has subtracted products this large from
// entries of size about 1, their rounding error (1e-16 of the products) reaches 1e-10 and the
// tableau has drifted (see TProblemState::pivot_growth).
inline constexpr double kGrowthLimit = 1e5;

// A solve started again carefully rebuilds its tableau far sooner.
inline constexpr double kCarefulGrowthLimit = 1e2;

inline double growth_limit(TRebuildRule rule) {
  return rule == TRebuildRule::on_large_growth ? kGrowthLimit : kCarefulGrowthLimit;
}

// Records the size of the largest product an elimination subtracted; past the growth limit
// the tableau has drifted.
void note_growth(double size);

inline bool is_negative(double v) { return v < -kZeroTolerance; }
inline bool is_positive(double v) { return v > kZeroTolerance; }

// A solve of m rows and n variables stays inside the arrays: rows 1..m+2, columns 1..n+m+2,
// and n+1 slots while the first phase's x0 is non-basic.
inline bool solve_fits(int m, int n) {
  return m >= 1 && n >= 1 && m + 2 <= MaxDim && n + m + 2 <= MaxDim;
}

// Column of the right-hand sides and number (= column) of the first phase's x0.
inline int rhs_col() { return problem.tab_vars + problem.tab_rows + 1; }
inline int x0_var() { return problem.tab_vars + problem.tab_rows + 2; }

// The first phase's objective "minimise x0" in row m+2 (x0 out of the real objective row) and
// x0 non-basic in slot n+1; x0's column in the constraint rows is the caller's.
void lay_out_first_phase_objective();

// An equality row's slack is fixed at 0: it may leave the basis but never enter it.
bool may_enter(int var);

// The slot (1..slots) whose variable enters by the current rule, reading the costs in
// cost_row: the most negative cost (ties to the higher slot), or under Bland's rule the
// lowest variable number with a negative cost. 0 when no cost is negative.
int choose_entering_slot(int cost_row, int slots);

// The row that leaves when the variable of column `col` enters: the smallest quotient among
// rows with a positive entry and a non-negative right-hand side (a zero one included); ties
// go to the lowest row, or under Bland's rule to the lowest basic variable. 0 when none.
// A row of preferred_var that ties (within the tolerance) takes the place: the first phase
// lets x0 leave as soon as it can, so that it rarely stays basic at level 0. An entry far
// below its column's and its row's largest is refused as rounding unless the column computed
// afresh in extended precision confirms it. When refusing changes the choice and the tableau
// has been pivoted since it was built, returns kRebuildBeforePivot instead (while rebuilds
// are left): the caller rebuilds it and chooses again. Records whether the pivot will leave
// z where it is.
int choose_leaving_row(int col, int preferred_var = 0);
inline constexpr int kRebuildBeforePivot = -1;

// Swaps the variable of `slot` into the basis at `row` and the leaving one into `slot`.
void exchange(int slot, int row);

// Divides `row` by its entry in `col`, over columns 1..last_col.
void divide_row(int row, int col, int last_col);

// Subtracts multiples of the (divided) pivot row from rows 1..last_row so that column `col`
// becomes a unit column.
void eliminate(int row, int col, int last_row, int last_col);

// One whole pivot: exchange, divide, eliminate.
void pivot(int slot, int row, int last_row, int last_col);

// Once the basis is feasible, a level below 0 can only be what a refused tiny pivot entry or
// rounding left: it becomes 0, and one beyond the tolerance marks the tableau as drifted.
void settle_negative_levels();

// x_values of the current basis: basic variables at their right-hand sides, others 0.
void record_basic_solution();

// x_values of the current basis solved afresh from a_matrix and b_vector (B x_B = b by
// Gaussian elimination with partial pivoting), free of the error that pivots accumulate in
// the tableau's right-hand sides. Keeps the tableau's values if the basis matrix is singular.
void solve_basic_solution_afresh();

// A reported optimum must fit the stored rows to this fraction of the sizes involved (the
// largest coefficient times the largest value, plus the largest right-hand side).
inline constexpr double kAnswerTolerance = 1e-6;

// How far x_values miss the stored rows: the largest violation over the largest coefficient
// times the largest value plus the largest right-hand side (0 when every row holds).
double basic_solution_misfit();

// True when x_values fit every stored row within kAnswerTolerance.
bool basic_solution_fits_rows();
