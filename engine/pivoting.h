// The pieces of a simplex pivot that both phases share: pricing, the ratio test and the row
// operations. Internal to the engine.
#pragma once

#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "engine/tolerances.h"
#include "exact/anti_cycling.h"

inline bool is_negative(double v) { return v < -kZeroTolerance; }
inline bool is_positive(double v) { return v > kZeroTolerance; }

// Column of the right-hand sides and number (= column) of the first phase's x0.
inline int rhs_col() { return problem.tab_vars + problem.tab_rows + 1; }
inline int x0_var() { return problem.tab_vars + problem.tab_rows + 2; }

// The first phase's objective "minimise x0" in row m+2 (x0 out of the real objective row) and
// x0 non-basic in slot n+1; x0's column in the constraint rows is the caller's.
void lay_out_first_phase_objective();

// An equality row's slack is fixed at 0: it may leave the basis but never enter it. Marks those
// slacks in solve_work.barred, for may_enter.
void bar_equality_slacks();
inline bool may_enter(int var) { return !solve_work.barred[var]; }

// The slot (1..slots) whose variable enters, reading the costs in cost_row: the most negative
// cost, ties to the higher slot. 0 when no cost is negative.
int choose_entering_slot(int cost_row, int slots);

// The row that leaves when the variable of column `col` enters: the smallest quotient among
// rows with a positive entry and a non-negative right-hand side (a zero one included); ties
// go to the lowest row, or, between rows at level 0, to the lexicographic rule of
// anti_cycling.h (solve_work.lexicographic_tie says so). 0 when none. A row of preferred_var
// that ties takes the place: the first phase lets x0 leave as soon as it can, so that it
// rarely stays basic at level 0. Counts the pivot into the run of those that leave z where it
// is, or ends the run when it lowers z.
int choose_leaving_row(int col, int preferred_var = 0);

// Swaps the variable of `slot` into the basis at `row` and the leaving one into `slot`.
void exchange(int slot, int row);

// Divides `row` by its entry in `col`, over columns 1..last_col: the pivot element, which
// multiplies the basis's determinant.
void divide_row(int row, int col, int last_col);

// Subtracts multiples of the (divided) pivot row from rows 1..last_row so that column `col`
// becomes a unit column.
void eliminate(int row, int col, int last_row, int last_col);

// One whole pivot: exchange, divide, eliminate.
void pivot(int slot, int row, int last_row, int last_col);

// Once the basis is feasible, a level below 0 can only be rounding (or a proposal the
// certificate will refuse): it becomes 0, so that the ratio test keeps its row.
void settle_negative_levels();

// x_values of the current basis: basic variables at their right-hand sides, others 0.
void record_basic_solution();
// settle_negative_levels, then record_basic_solution, in one pass down the right-hand sides
// (a column's entries lie a row apart, in as many cache lines as there are rows).
void settle_levels_and_record_solution();
