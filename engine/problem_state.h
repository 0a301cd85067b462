// The simplex engine: one program-wide problem state and the parameterless procedures that
// transform it. No windows toolkit here; the windows read and write `problem` directly and
// hear from the engine only through the listener of engine_listener.h.
//
// Which file holds what:
//   problem_state.h/.cpp     the state, the one instance `problem`, capacity
//   engine_listener.h/.cpp   notifications to the main window
//   solve_work.h/.cpp        the solver's own work fields, private to the engine
//   tolerances.h             every tolerance of the floating-point path, with its unit
//   tableau.cpp              vvod_dop: the starting tableau with one slack per row
//   pivoting.h/.cpp          pricing, ratio test and pivot shared by both phases
//   row_operations.cpp       the pivot's row division and elimination, in vector clones
//   vector_clones.h          AVX2 clones of the busiest loops, with the same results to the bit
//   scaling.h/.cpp           powers of 2 that bring the tableau's entries near 1 while solving
//   simplex_step.cpp         action1..action4 and chto_esli: one simplex step
//   feasible_start.h/.cpp    equality rows and the first phase (a feasible basis or none)
//   float_solve.cpp          the floating-point loop: a candidate basis and outcome
//   shortest_decimal.h/.cpp  the shortest decimal of a stored double, as the user typed it
//   exact_loading.h/.cpp     the stored problem read into exact rationals (exact/exact_problem.h)
//   exact_judge.h/.cpp       the state's basis handed to the exact layer and its verdict back
//   tableau_certificate.h/.cpp  the optimum's certificate read from the final tableau, where
//                            its doubles name small fractions that solve the basis exactly
//   exact_results.h/.cpp     the certified values as rationals
//   solve.cpp                solve: the loop, the certificate, the exact finish, the outcome
// The judge itself (the certificates and their check, the exact finish, the exact linear
// solver, the anti-cycling rule of both methods) is the exact layer, in exact/.
//
// Tableau layout, with m = tab_rows and n = tab_vars:
//   rows 1..m constraints, row m+1 the objective, row m+2 the first phase's objective;
//   columns 1..n decision variables, n+1..n+m slacks (n+i is the slack of row i),
//   column n+m+1 the right-hand sides, column n+m+2 the first phase's auxiliary variable x0.
// Every variable owns the tableau column of its number (x0 has number n+m+2), so the
// tableau column of a variable never moves, whichever slot or row names it.
#pragma once

#include "engine/engine_listener.h"
#include "exact/outcome.h"

inline constexpr int MaxDim = 100;

struct TProblemState {
  // Counts. entry_* describe the grids the user types into; tab_* the problem solved.
  // tab_rows runs ahead of entry_rows by one for every solve that reserved a what-if row.
  int entry_rows = 0;
  int entry_vars = 0;
  int tab_rows = 0;
  int tab_vars = 0;

  // Constraint coefficients, every row a <= row (">=" rows are negated on entry).
  double a_matrix[MaxDim + 1][MaxDim + 1] = {};
  // An m by m unit matrix, copied into the slack block by vvod_dop.
  double unit_matrix[MaxDim + 1][MaxDim + 1] = {};
  // The simplex tableau (layout above). tableau[m+1][n+m+1] is minus the current z.
  double tableau[MaxDim + 1][MaxDim + 1] = {};

  double b_vector[MaxDim + 1] = {};   // right-hand side of each row
  double c_vector[MaxDim + 1] = {};   // objective coefficient of each decision variable
  double x_values[MaxDim + 1] = {};   // value of each variable 1..n+m in the current basis
  double extra_row[MaxDim + 1] = {};  // the what-if constraint: 1..n coefficients, n+1 its b

  // equality_row[i]: row i is an equality; its slack must end at 0 and never enters.
  bool equality_row[MaxDim + 1] = {};
  // greater_equal_row[i]: row i was typed with ">=" and is stored negated, so that a dual
  // value can be stated for its b as typed. The engine never reads it.
  bool greater_equal_row[MaxDim + 1] = {};

  // free_vars[j]: the non-basic variable of decision slot j (1..n).
  // basis_vars[i]: the basic variable of row i (1..m).
  int free_vars[MaxDim + 1] = {};
  int basis_vars[MaxDim + 1] = {};

  // Pivot registers, meaningful between action1 and action4 of one pass.
  int pivot_col = 0;     // slot k of the entering variable, 1..n
  int entering_var = 0;  // p = free_vars[pivot_col]; its tableau column is p
  int pivot_row = 0;     // r, 1..m

  bool solution_found = false;  // the optimum is found and certified
  bool solve_done = false;      // the solve has ended (any outcome)
  TOutcome outcome = TOutcome::pending;

  // The optimum's z: the double nearest the exact value (the notification carries it
  // rounded to a whole number; exact_results.h has the exact value and its texts).
  double z_value = 0.0;
};

// The one problem of the program.
extern TProblemState problem;

// True when a problem of `rows` constraints and `vars` variables fits the arrays with all
// that solving it needs: the first phase's row and column, and one reserved what-if row.
bool problem_fits(int rows, int vars);

// The largest sum of constraint rows and variables that problem_fits accepts (each count at
// least 1), for the windows' messages: m + n + 3 columns (slacks, b, x0, the reserved row's
// slack) and m + 3 rows must fit MaxDim.
inline constexpr int MaxRowsPlusVars = MaxDim - 3;

// A solve of m rows and n variables stays inside the arrays: rows 1..m+2, columns 1..n+m+2,
// and n+1 slots while the first phase's x0 is non-basic.
inline bool solve_fits(int m, int n) {
  return m >= 1 && n >= 1 && m + 2 <= MaxDim && n + m + 2 <= MaxDim;
}

// Builds the starting tableau from a_matrix, b_vector and c_vector: slacks basic, decision
// variables in their own slots. Leaves flags, registers and x_values alone.
void vvod_dop();

// Optimality test on the objective row: chooses pivot_col and entering_var, or, when no
// cost is negative, ends the floating-point loop with the optimum as its candidate (solve
// announces it once it is certified).
void action1();
// Reserves a row for a what-if constraint (tab_rows + 1) and asks for the what-if button.
void chto_esli();
// Ratio test and exchange: chooses pivot_row and swaps the numbers in the two lists, or,
// when no row bounds the entering variable, ends the loop with "unbounded" as its candidate.
void action2();
// Divides the pivot row by the pivot element.
void action3();
// Clears the pivot column from every other row and records the values of the new basis.
void action4();

// The floating-point loop alone: a feasible start first when the origin is not one, then
// simplex steps until no cost is negative or no row bounds the entering column. Leaves a
// candidate basis in basis_vars and free_vars and announces nothing; allocates nothing.
void float_solve();

// The certified solve: the floating-point loop, then the exact certificate of its outcome,
// then, only where that fails, the exact finish; then the outcome is announced. Does nothing
// once solve_done is set.
void solve();

// Readies the solve loop for the problem now in the tableau, as after program start: no
// solution found, the solve not done, no outcome yet. Data entry and an accepted what-if
// constraint end with it.
void ready_to_solve();
