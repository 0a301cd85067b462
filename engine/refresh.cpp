#include "engine/refresh.h"

#include <algorithm>
#include <cmath>

#include "engine/feasible_start.h"
#include "engine/pivoting.h"
#include "engine/scaling.h"

namespace {

void copy_tableau(double (&from)[MaxDim + 1][MaxDim + 1], double (&to)[MaxDim + 1][MaxDim + 1],
                  int rows, int cols) {
  for (int i = 1; i <= rows; ++i) std::copy(from[i] + 1, from[i] + cols + 1, to[i] + 1);
}

int slot_of(int var) {
  for (int j = 1; j <= problem.tab_vars; ++j) {
    if (problem.free_vars[j] == var) return j;
  }
  return 0;
}

}  // namespace

bool refresh_tableau() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  bool wanted[MaxDim + 1] = {};
  for (int i = 1; i <= m; ++i) {
    const int var = problem.basis_vars[i];
    if (var < 1 || var > n + m) return false;
    wanted[var] = true;
  }
  int saved_free[MaxDim + 1];
  int saved_basis[MaxDim + 1];
  std::copy(problem.free_vars + 1, problem.free_vars + n + 1, saved_free + 1);
  std::copy(problem.basis_vars + 1, problem.basis_vars + m + 1, saved_basis + 1);
  copy_tableau(problem.tableau, problem.basis_matrix, m + 1, rhs_col());

  vvod_dop();
  apply_scale();
  problem.pivot_growth = 1.0;
  for (int var = 1; var <= n + m; ++var) {
    const int slot = slot_of(var);
    if (!wanted[var] || slot == 0) continue;  // not wanted, or basic already
    int row = 0;
    double largest = kZeroTolerance;
    for (int i = 1; i <= m; ++i) {
      const double size = std::fabs(problem.tableau[i][var]);
      if (!wanted[problem.basis_vars[i]] && size > largest) {
        row = i;
        largest = size;
      }
    }
    if (row == 0) {
      copy_tableau(problem.basis_matrix, problem.tableau, m + 1, rhs_col());
      std::copy(saved_free + 1, saved_free + n + 1, problem.free_vars + 1);
      std::copy(saved_basis + 1, saved_basis + m + 1, problem.basis_vars + 1);
      return false;
    }
    pivot(slot, row, m + 1, rhs_col());
  }
  return true;
}

void refresh_if_drifted() {
  if (!problem.tableau_drifted || problem.solve_done) return;
  problem.tableau_drifted = false;
  if (problem.refreshes_left <= 0) return;
  --problem.refreshes_left;
  if (!refresh_tableau()) return;
  // The rebuilt levels are the true ones: a level the drift had hidden below 0 needs the
  // first phase again, from this basis.
  find_feasible_start();
  if (!problem.solve_done) record_basic_solution();
}
