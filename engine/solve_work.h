// The solver's own work fields: what one solve keeps between its steps beyond the state the
// windows share. Private to the engine; every solve starts from a fresh one (reset_solve_work).
#pragma once

#include <array>

#include "engine/problem_state.h"

constexpr std::array<double, MaxDim + 1> all_ones() {
  std::array<double, MaxDim + 1> ones{};
  for (double& one : ones) one = 1.0;
  return ones;
}

struct TSolveWork {
  // Scaling while solving, by powers of 2: one unit of tableau variable v is var_scale[v] of
  // the problem's own units, and the objective row holds cost_scale times z. All 1 outside
  // the floating-point loop, which undoes them when it ends.
  std::array<double, MaxDim + 1> var_scale = all_ones();
  double cost_scale = 1.0;
  // Some scale is not 1 (the problem's numbers needed scaling).
  bool scaled = false;

  // barred[v]: variable v may not enter the basis, being the slack of an equality row, which
  // is fixed at 0 (set by bar_equality_slacks at the start of the loop).
  bool barred[MaxDim + 1] = {};

  // The first phase is on: x0 (column n+m+2, slot n+1 while non-basic) and its objective
  // (row m+2) are in the tableau.
  bool in_first_phase = false;

  // Anti-cycling (exact/anti_cycling.h): how many pivots in a row have left z where it was,
  // and the basic variables, by row, of the basis at which that run began.
  int degenerate_run = 0;
  int run_basis[MaxDim + 1] = {};
  // run_position[v]: the row of variable v in that basis, 0 when it was not basic there.
  int run_position[MaxDim + 1] = {};
  // The last ratio test broke a tie between rows at level 0 by the lexicographic rule.
  bool lexicographic_tie = false;

  // The floating-point loop has ended, with this outcome as its candidate (pending when it
  // gave up: the exact finish then starts from the basis it left).
  bool loop_ended = false;
  TOutcome candidate = TOutcome::pending;
  // An infeasible candidate: the row whose basic variable (x0 above 0, or the slack of an
  // equality row that reads 0 = b) proves it; the other basic columns give the multipliers.
  int infeasible_row = 0;
  // An unbounded candidate: the variable whose column no row bounds.
  int unbounded_var = 0;

  // The determinant of the loop's basis, up to its sign: the product of the pivot elements, as
  // each pivot multiplies the determinant by its element and the slack basis has 1. In the
  // scaled tableau's units while the loop runs, in the problem's once it has ended.
  double basis_determinant = 1.0;

  int passes = 0;
  // Pivots made by the loop, in both phases (the benchmark prints them beside GLPK's).
  int pivots = 0;
  // The loop's candidate failed its certificate and the exact finish decided.
  bool exact_finish_used = false;
};

extern TSolveWork solve_work;

// Every field back to its value at the start of a solve, copied from a fresh one made once:
// assigning TSolveWork{} builds the kilobytes of a temporary at every solve, and copies it.
void reset_solve_work();
