#include "engine/precise_column.h"

#include <cmath>
#include <utility>

#include "engine/pivoting.h"

namespace {

// Overwrites rhs with the solution of w x = rhs; false when w is singular.
bool solve_in_place(int m, long double* rhs) {
  auto& w = problem.precise_matrix;
  for (int k = 1; k <= m; ++k) {
    int best = k;
    for (int i = k + 1; i <= m; ++i) {
      if (std::fabs(w[i][k]) > std::fabs(w[best][k])) best = i;
    }
    if (w[best][k] == 0.0L) return false;
    if (best != k) {
      for (int j = k; j <= m; ++j) std::swap(w[k][j], w[best][j]);
      std::swap(rhs[k], rhs[best]);
    }
    for (int i = k + 1; i <= m; ++i) {
      const long double f = w[i][k] / w[k][k];
      if (f == 0.0L) continue;
      for (int j = k + 1; j <= m; ++j) w[i][j] -= f * w[k][j];
      rhs[i] -= f * rhs[k];
    }
  }
  for (int k = m; k >= 1; --k) {
    long double sum = rhs[k];
    for (int j = k + 1; j <= m; ++j) sum -= w[k][j] * rhs[j];
    rhs[k] = sum / w[k][k];
  }
  return true;
}

}  // namespace

long double scaled_starting_entry(int i, int var) {
  const int n = problem.tab_vars;
  if (var == x0_var()) return problem.x0_column[i];
  if (var > n) return var - n == i ? 1.0L : 0.0L;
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
  for (int i = 1; i <= m; ++i) y[i] = scaled_starting_entry(i, col);
  return solve_in_place(m, y);
}
