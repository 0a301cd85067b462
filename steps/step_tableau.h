// One simplex tableau of a solve in exact rationals, in the program's own layout, and the two
// ways to get one: pivoting from the starting tableau, or computing the tableau of a basis
// directly. Qt-free, for the steps window and its tests.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

#include "exact/exact_problem.h"

// With m rows and n variables: rows 1..m are the constraints, row m+1 the objective (its b
// entry is -z), row m+2 the first phase's objective "minimise x0"; columns 1..n are the
// decision variables, n+1..n+m the slacks, n+m+1 the right-hand sides and n+m+2 the first
// phase's x0. Row m+2 and column n+m+2 hold zeros while the first phase is off.
struct TStepTableau {
  int rows = 0;  // m
  int vars = 0;  // n
  bool first_phase = false;
  std::vector<int> basis;      // basis[r]: the basic variable of row r (1..m); x0 is n+m+2
  std::vector<int> free_vars;  // free_vars[j]: the non-basic variable of slot j (1..n; n+1: x0's)
  std::vector<mpq_class> cells;
  // The basis (basic variable by row) at which the current run of degenerate pivots began, or
  // empty when the last pivot was not one: the ratio test breaks ties at level 0 by it
  // (exact/anti_cycling.h).
  std::vector<int> run_basis;

  int b_col() const { return vars + rows + 1; }
  int x0() const { return vars + rows + 2; }
  int z_row() const { return rows + 1; }
  int phase_row() const { return rows + 2; }
  // The row whose objective the method is minimising now.
  int cost_row() const { return first_phase ? phase_row() : z_row(); }

  mpq_class& at(int row, int col) { return cells[index(row, col)]; }
  const mpq_class& at(int row, int col) const { return cells[index(row, col)]; }

  mpq_class z() const { return -at(z_row(), b_col()); }
  // The row where `var` is basic, or 0.
  int row_of(int var) const;
  // The slot of non-basic `var`, or 0.
  int slot_of(int var) const;
  // The value of `var` in the basic solution: its row's b when basic, else 0.
  mpq_class value(int var) const;

 private:
  size_t index(int row, int col) const {
    return static_cast<size_t>(row - 1) * static_cast<size_t>(x0()) + static_cast<size_t>(col - 1);
  }
};

// The tableau vvod_dop builds from the stored problem: slacks basic, x_j in slot j.
TStepTableau starting_tableau(const TExactProblem& p);

// A slack of an equality row is fixed at 0: it may leave the basis but never enter.
bool may_enter(const TExactProblem& p, int var);

// Exchanges the variable of `slot` with the basic one of `row`, divides the row by the pivot
// element and clears the column from every other row. False, changing nothing, when the
// element is 0.
bool pivot_tableau(TStepTableau& t, int slot, int row);

// Starts the first phase as the engine does: x0 with -weight[r] in row r (1..m; the weight
// is 0 in rows that are not relaxed), non-basic in slot n+1, and the objective "minimise x0"
// in row m+2.
void begin_first_phase(TStepTableau& t, const std::vector<mpq_class>& weight);

// The textbook's weights: 1 in every row whose b is negative.
std::vector<mpq_class> rows_below_zero(const TStepTableau& t);

// Ends the first phase once x0 has left the basis: x0's slot goes to the variable of slot n+1.
// Returns true when it ended.
bool end_first_phase_if_x0_left(TStepTableau& t);

// x0 as the first phase adds it to a basis: its column by stored row, and the cost that
// leaves its entry in the objective row 0 in that basis's tableau.
struct TAuxiliaryColumn {
  std::vector<mpq_class> column;
  mpq_class cost;
};

// The tableau of the basis named by lists.basis and lists.free_vars, worked out from the stored
// problem by fraction-free Gauss-Jordan elimination, with the first phase on when
// lists.first_phase (x0 as `x0` gives it). Nothing when the basis is singular.
std::optional<TStepTableau> tableau_of_basis(const TExactProblem& p, const TStepTableau& lists,
                                             const TAuxiliaryColumn& x0 = {});
