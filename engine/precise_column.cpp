/*
 * Gathers the basic variables' starting columns in problem.precise_matrix, factors them there and
 * solves for one column, so each call overwrites whatever factors that matrix held.
 */
#include "engine/precise_column.h"

#include "engine/pivoting.h"
#include "engine/precise_lu.h"

long double scaled_starting_entry(int i, int var) {
  const int n = problem.tab_vars;
  if (var == x0_var()) return problem.x0_column[i];
  if (var > n) return var - n == i ? 1.0L : 0.0L;
  // A row's factor is the reciprocal of its slack's scale, which is why slack entries stay exactly
  // 1.
  return static_cast<long double>(problem.a_matrix[i][var]) * problem.var_scale[var] /
         problem.var_scale[n + i];
}

bool compute_precise_column(int col) {
  const int m = problem.tab_rows;
  auto& w = problem.precise_matrix;
  long double* y = problem.precise_column;
  for (int k = 1; k <= m; ++k) {
    const int var = problem.basis_vars[k];
    if (var < 1 || var > x0_var()) return false;
    for (int i = 1; i <= m; ++i) w[i][k] = scaled_starting_entry(i, var);
  }
  int swaps[MaxDim + 1];
  if (!factor_precise_matrix(m, swaps)) return false;
  for (int i = 1; i <= m; ++i) y[i] = scaled_starting_entry(i, col);
  solve_with_factors(m, swaps, y);
  return true;
}
