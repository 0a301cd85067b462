// The simplex engine: one program-wide problem state and the parameterless procedures that
// transform it. No windows toolkit here; the windows read and write `problem` directly and
// hear from the engine only through the listener of engine_listener.h.
//
// Which file holds what:
//   problem_state.h/.cpp   the state, the one instance `problem`, capacity
//   engine_listener.h/.cpp notifications to the main window
//   tableau.cpp            vvod_dop: the starting tableau with one slack per row
//   pivoting.h/.cpp        tolerance, pricing, ratio test and pivot shared by both phases
//   scaling.h/.cpp         powers of 2 that bring the tableau's entries near 1 while solving
//   simplex_step.cpp       action1..action4 and chto_esli: one simplex step
//   feasible_start.cpp     equality rows and the first phase (a feasible basis or none)
//   basic_solution.cpp     the optimum's values solved afresh from the stored problem
//   precise_lu.h/.cpp      LU factors in extended precision, for the two below
//   precise_column.h/.cpp  one tableau column solved afresh in extended precision
//   precise_simplex.h/.cpp the last resort: a revised simplex method in extended precision
//   refresh.h/.cpp         the tableau of the current basis rebuilt from the stored problem
//   solve.cpp              solve: the loop that repeats the step until an outcome
//
// Tableau layout, with m = tab_rows and n = tab_vars:
//   rows 1..m constraints, row m+1 the objective, row m+2 the first phase's objective;
//   columns 1..n decision variables, n+1..n+m slacks (n+i is the slack of row i),
//   column n+m+1 the right-hand sides, column n+m+2 the first phase's auxiliary variable x0.
// Every variable owns the tableau column of its number (x0 has number n+m+2), so the
// tableau column of a variable never moves, whichever slot or row names it.
#pragma once

#include <array>

#include "engine/engine_listener.h"

inline constexpr int MaxDim = 100;

constexpr std::array<double, MaxDim + 1> ones() {
  std::array<double, MaxDim + 1> all{};
  for (double& one : all) one = 1.0;
  return all;
}

// How the last solve ended.
enum class TOutcome { pending, optimum, infeasible, unbounded };

// When a solve rebuilds its tableau from the stored problem: once pivots have grown its
// entries past a large limit, or past a small one (a solve begun again after its optimum
// missed the stored rows).
enum class TRebuildRule { on_large_growth, on_small_growth };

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

  // free_vars[j]: the non-basic variable of decision slot j (1..n).
  // basis_vars[i]: the basic variable of row i (1..m).
  int free_vars[MaxDim + 1] = {};
  int basis_vars[MaxDim + 1] = {};

  // Pivot registers, meaningful between action1 and action4 of one pass.
  int pivot_col = 0;     // slot k of the entering variable, 1..n
  int entering_var = 0;  // p = free_vars[pivot_col]; its tableau column is p
  int pivot_row = 0;     // r, 1..m

  bool solution_found = false;  // the optimality test found the optimum
  bool solve_done = false;      // the solve loop has ended (any outcome)
  TOutcome outcome = TOutcome::pending;

  // The optimum's z, unrounded (the notification carries it rounded).
  double z_value = 0.0;

  // Scaling while solving, by powers of 2: one unit of tableau variable v is var_scale[v] of
  // the problem's own units, and the objective row holds cost_scale times z. All 1 outside
  // solve, so the tableau is then the plain one; solve sets them so that the rows and columns
  // it compares with the tolerance are of size about 1, and undoes them when it ends.
  std::array<double, MaxDim + 1> var_scale = ones();
  double cost_scale = 1.0;

  // Work space of the final basis matrix, for computing the optimum's values afresh, and a
  // copy of the tableau while it is rebuilt.
  double basis_matrix[MaxDim + 1][MaxDim + 1] = {};

  // Work space of one tableau column computed afresh in extended precision, which tells a
  // small true entry from what cancellation left of a zero (see precise_column.h).
  long double precise_matrix[MaxDim + 1][MaxDim + 1] = {};
  long double precise_column[MaxDim + 1] = {};

  // The largest product that an elimination has subtracted since the tableau was last built
  // (pivots on small entries make them large, and the rounding error with them). Past a limit
  // the tableau has drifted, and solve rebuilds the tableau of the current basis from the
  // stored problem, at most refreshes_left more times.
  double pivot_growth = 1.0;
  bool tableau_drifted = false;
  int refreshes_left = 0;
  // The first phase is on: x0 (column n+m+2, slot n+1 while non-basic) and its objective
  // (row m+2) are in the tableau. x0_column is x0's column among the stored rows, scaled,
  // so that a rebuilt tableau can hold it too.
  bool in_first_phase = false;
  double x0_column[MaxDim + 1] = {};

  // The lists before the last pivot of the second phase, for a rebuild that finds the basis
  // after it singular in the stored numbers (the pivot was on rounding).
  int previous_free_vars[MaxDim + 1] = {};
  int previous_basis_vars[MaxDim + 1] = {};
  bool previous_lists_valid = false;

  // An optimum whose values did not fit the stored rows: the solve starts again from the
  // starting tableau with the stricter rule for rebuilding it (see TRebuildRule); should its
  // optimum miss them too, the revised simplex method of precise_simplex.h decides.
  bool restart_requested = false;
  TRebuildRule rebuild_rule = TRebuildRule::on_large_growth;

  // The tableau drifted in this solve: the optimum's values are then solved afresh from the
  // stored problem.
  bool unstable_pivots = false;

  // Anti-cycling: set after a pivot that left z where it was; while set, pricing and the
  // ratio test follow Bland's rule. Cleared by the next pivot that lowers z.
  bool degenerate_mode = false;

  // No pivot since the tableau was built or rebuilt from the stored problem: its entries carry
  // no more rounding than one elimination pass, so the ratio test may trust smaller ones.
  bool tableau_fresh = false;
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

// Builds the starting tableau from a_matrix, b_vector and c_vector: slacks basic, decision
// variables in their own slots. Leaves flags, registers and x_values alone.
void vvod_dop();

// Optimality test on the objective row: chooses pivot_col and entering_var, or performs the
// solution-found actions (z, notification, solution_found, chto_esli, solve_done).
void action1();
// Reserves a row for a what-if constraint (tab_rows + 1) and asks for the what-if button.
void chto_esli();
// Ratio test and exchange: chooses pivot_row and swaps the numbers in the two lists, or,
// when no row bounds the entering variable, ends the solve as unbounded.
void action2();
// Divides the pivot row by the pivot element.
void action3();
// Clears the pivot column from every other row and records the values of the new basis.
void action4();

// Solves the problem in the tableau: a feasible start first when the origin is not one,
// then simplex steps until an outcome. Does nothing once solve_done is set.
void solve();

// Readies the solve loop for the problem now in the tableau, as after program start: no
// solution found, the solve not done, no outcome yet. Data entry and an accepted what-if
// constraint end with it.
void ready_to_solve();
