#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/pivoting.h"

namespace {

// Column k of the basis matrix: the stored column of the basic variable of row k.
bool load_basis_matrix(int m, int n, double* rhs) {
  auto& w = problem.basis_matrix;
  for (int k = 1; k <= m; ++k) {
    const int var = problem.basis_vars[k];
    if (var < 1 || var > n + m) return false;  // x0 still basic: no basis of the real problem
    for (int i = 1; i <= m; ++i) w[i][k] = var <= n ? problem.a_matrix[i][var] : (var - n == i);
  }
  for (int i = 1; i <= m; ++i) rhs[i] = problem.b_vector[i];
  return true;
}

// Overwrites rhs with the solution of w x = rhs; false when w is singular.
bool gaussian_elimination(int m, double* rhs) {
  auto& w = problem.basis_matrix;
  for (int k = 1; k <= m; ++k) {
    int best = k;
    for (int i = k + 1; i <= m; ++i) {
      if (std::fabs(w[i][k]) > std::fabs(w[best][k])) best = i;
    }
    if (w[best][k] == 0.0) return false;
    if (best != k) {
      std::swap_ranges(w[k] + k, w[k] + m + 1, w[best] + k);
      std::swap(rhs[k], rhs[best]);
    }
    for (int i = k + 1; i <= m; ++i) {
      const double f = w[i][k] / w[k][k];
      if (f == 0.0) continue;
      for (int j = k + 1; j <= m; ++j) w[i][j] -= f * w[k][j];
      rhs[i] -= f * rhs[k];
    }
  }
  for (int k = m; k >= 1; --k) {
    double sum = rhs[k];
    for (int j = k + 1; j <= m; ++j) sum -= w[k][j] * rhs[j];
    rhs[k] = sum / w[k][k];
  }
  return true;
}

// The largest violation of the stored rows by the decision values x (equality rows both ways).
double largest_violation(int m, int n, const double* x) {
  double worst = 0.0;
  for (int i = 1; i <= m; ++i) {
    double lhs = 0.0;
    for (int j = 1; j <= n; ++j) lhs += problem.a_matrix[i][j] * x[j];
    const double excess = lhs - problem.b_vector[i];
    worst = std::max(worst, problem.equality_row[i] ? std::fabs(excess) : excess);
  }
  return worst;
}

}  // namespace

void solve_basic_solution_afresh() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  double values[MaxDim + 1];
  if (!load_basis_matrix(m, n, values) || !gaussian_elimination(m, values)) return;
  // The basis is feasible: a value below 0 is rounding around a zero level.
  double fresh[MaxDim + 1];
  for (int j = 1; j <= n; ++j) fresh[problem.free_vars[j]] = 0.0;
  for (int k = 1; k <= m; ++k) fresh[problem.basis_vars[k]] = std::max(values[k], 0.0);
  // An ill-conditioned basis can turn a level clipped at 0 into a large error elsewhere: keep
  // whichever values fit the stored rows better.
  if (largest_violation(m, n, fresh) > largest_violation(m, n, problem.x_values)) return;
  std::copy(fresh + 1, fresh + n + m + 1, problem.x_values + 1);
}

double basic_solution_misfit() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  double a_size = 0.0, b_size = 0.0, x_size = 0.0;
  for (int j = 1; j <= n; ++j) x_size = std::max(x_size, std::fabs(problem.x_values[j]));
  for (int i = 1; i <= m; ++i) {
    b_size = std::max(b_size, std::fabs(problem.b_vector[i]));
    for (int j = 1; j <= n; ++j) a_size = std::max(a_size, std::fabs(problem.a_matrix[i][j]));
  }
  const double violation = largest_violation(m, n, problem.x_values);
  if (violation <= 0.0) return 0.0;
  const double size = a_size * x_size + b_size;
  return size > 0.0 ? violation / size : violation;
}

bool basic_solution_fits_rows() { return basic_solution_misfit() <= kAnswerTolerance; }
