#include "engine/refresh.h"

#include <algorithm>
#include <cmath>

#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/scaling.h"

namespace {

// Gauss-Jordan takes the largest entry left in each column, so an entry this small means the
// basis is singular in the stored numbers, not merely ill-conditioned.
constexpr double kSingularPivot = 1e-13;

void copy_tableau(double (&from)[MaxDim + 1][MaxDim + 1], double (&to)[MaxDim + 1][MaxDim + 1],
                  int rows, int cols) {
  for (int i = 1; i <= rows; ++i) std::copy(from[i] + 1, from[i] + cols + 1, to[i] + 1);
}

int slot_of(int var, int slots) {
  for (int j = 1; j <= slots; ++j) {
    if (problem.free_vars[j] == var) return j;
  }
  return 0;
}

// vvod_dop's tableau, scaled; during the first phase with x0's column as it stood among the
// stored rows and the first phase's objective "minimise x0".
void build_starting_tableau() {
  vvod_dop();
  apply_scale();
  if (!problem.in_first_phase) return;
  const int m = problem.tab_rows;
  const int x0 = x0_var();
  for (int i = 1; i <= m; ++i) problem.tableau[i][x0] = problem.x0_column[i];
  lay_out_first_phase_objective();
}

}  // namespace

bool refresh_tableau(bool require_feasible);

namespace {

// A basis singular in the stored numbers came from a pivot on what rounding left of a zero:
// the basis before it is rebuilt instead, where that entry is computed afresh.
bool refresh_previous_basis() {
  if (!problem.previous_lists_valid || problem.in_first_phase) return false;
  problem.previous_lists_valid = false;
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  int free_now[MaxDim + 1];
  int basis_now[MaxDim + 1];
  std::copy(problem.free_vars + 1, problem.free_vars + n + 1, free_now + 1);
  std::copy(problem.basis_vars + 1, problem.basis_vars + m + 1, basis_now + 1);
  std::copy(problem.previous_free_vars + 1, problem.previous_free_vars + n + 1,
            problem.free_vars + 1);
  std::copy(problem.previous_basis_vars + 1, problem.previous_basis_vars + m + 1,
            problem.basis_vars + 1);
  if (refresh_tableau(false)) return true;
  // The tableau kept is the one of the lists now.
  std::copy(free_now + 1, free_now + n + 1, problem.free_vars + 1);
  std::copy(basis_now + 1, basis_now + m + 1, problem.basis_vars + 1);
  return false;
}

}  // namespace

bool refresh_tableau(bool require_feasible) {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  const bool first_phase = problem.in_first_phase;
  const int slots = first_phase ? n + 1 : n;
  const int last_row = first_phase ? m + 2 : m + 1;
  const int last_col = first_phase ? x0_var() : rhs_col();
  const int last_var = first_phase ? x0_var() : n + m;
  bool wanted[MaxDim + 1] = {};
  for (int i = 1; i <= m; ++i) {
    const int var = problem.basis_vars[i];
    if (var < 1 || var > last_var) return false;
    wanted[var] = true;
  }
  int saved_free[MaxDim + 1];
  int saved_basis[MaxDim + 1];
  std::copy(problem.free_vars + 1, problem.free_vars + slots + 1, saved_free + 1);
  std::copy(problem.basis_vars + 1, problem.basis_vars + m + 1, saved_basis + 1);
  copy_tableau(problem.tableau, problem.basis_matrix, last_row, last_col);
  const bool was_fresh = problem.tableau_fresh;

  build_starting_tableau();
  problem.pivot_growth = 1.0;
  for (int var = 1; var <= last_var; ++var) {
    const int slot = slot_of(var, slots);
    if (!wanted[var] || slot == 0) continue;  // not wanted, or basic already
    int row = 0;
    double largest = kSingularPivot;
    for (int i = 1; i <= m; ++i) {
      const double size = std::fabs(problem.tableau[i][var]);
      if (!wanted[problem.basis_vars[i]] && size > largest) {
        row = i;
        largest = size;
      }
    }
    if (row == 0) break;
    pivot(slot, row, last_row, last_col);
  }
  bool rebuilt = true;
  for (int var = 1; var <= last_var; ++var) {
    if (wanted[var] && slot_of(var, slots) != 0) rebuilt = false;  // singular
  }
  if (rebuilt && require_feasible) {
    for (int i = 1; i <= m; ++i) {
      if (problem.tableau[i][rhs_col()] < -kFeasibilityTolerance) rebuilt = false;
    }
  }
  if (rebuilt) {
    // The rebuilt tableau is as exact as its basis allows; the products of the rebuild itself
    // are its starting point, not a drift.
    problem.pivot_growth = 1.0;
    problem.tableau_drifted = false;
    problem.tableau_fresh = true;
  } else {
    problem.tableau_fresh = was_fresh;
    copy_tableau(problem.basis_matrix, problem.tableau, last_row, last_col);
    std::copy(saved_free + 1, saved_free + slots + 1, problem.free_vars + 1);
    std::copy(saved_basis + 1, saved_basis + m + 1, problem.basis_vars + 1);
  }
  return rebuilt;
}

void refresh_if_drifted() {
  if (!problem.tableau_drifted || problem.solve_done) return;
  problem.tableau_drifted = false;
  if (problem.refreshes_left <= 0) return;
  --problem.refreshes_left;
  if (!refresh_tableau(false) && !refresh_previous_basis()) return;
  // The rebuilt levels are the true ones: a level the drift had hidden below 0 needs the
  // first phase again, from this basis.
  find_feasible_start();
  if (!problem.solve_done) record_basic_solution();
}
