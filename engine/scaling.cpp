#include "engine/scaling.h"

#include <algorithm>
#include <cmath>

#include "engine/problem_state.h"

namespace {

// The exponent e with 2^e nearest the size of v from below; 0 for 0 or what is not finite.
int binary_exponent(double v) {
  if (v == 0.0 || !std::isfinite(v)) return 0;
  int e = 0;
  std::frexp(v, &e);
  return std::clamp(e - 1, -400, 400);
}

bool row_has_coefficients(int i, int n) {
  for (int j = 1; j <= n; ++j) {
    if (problem.a_matrix[i][j] != 0.0) return true;
  }
  return false;
}

void rescale(int m, int n, int direction) {
  const int* e = problem.var_scale_exp;
  const int rhs = n + m + 1;
  for (int i = 1; i <= m; ++i) {
    double* row = problem.tableau[i];
    const int basic = e[problem.basis_vars[i]];
    for (int v = 1; v < rhs; ++v) row[v] = std::ldexp(row[v], direction * (e[v] - basic));
    row[rhs] = std::ldexp(row[rhs], -direction * basic);
  }
  double* cost = problem.tableau[m + 1];
  for (int v = 1; v < rhs; ++v)
    cost[v] = std::ldexp(cost[v], direction * (e[v] + problem.cost_scale_exp));
  cost[rhs] = std::ldexp(cost[rhs], direction * problem.cost_scale_exp);
}

}  // namespace

// The exponent halfway between those of the smallest and largest nonzero sizes among
// count entries of a_matrix, each scaled by 2^exp_of(k); 0 when all are zero.
template <typename Entry>
int geometric_middle(int count, Entry entry) {
  int low = 0, high = 0;
  bool any = false;
  for (int k = 1; k <= count; ++k) {
    const double size = std::fabs(entry(k));
    if (size == 0.0 || !std::isfinite(size)) continue;
    const int e = binary_exponent(size);
    low = any ? std::min(low, e) : e;
    high = any ? std::max(high, e) : e;
    any = true;
  }
  return any ? (low + high) / 2 : 0;
}

void scale_tableau() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  const auto& a = problem.a_matrix;
  // Geometric scaling, rows then columns, a few rounds: entries of one row or column that
  // differ by a factor of 1e9 end up near 1e-4.5 and 1e4.5 instead of 1e-9 and 1.
  int row_exp[MaxDim + 1] = {};
  int col_exp[MaxDim + 1] = {};
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i <= m; ++i) {
      row_exp[i] -=
          geometric_middle(n, [&](int j) { return std::ldexp(a[i][j], row_exp[i] + col_exp[j]); });
    }
    for (int j = 1; j <= n; ++j) {
      col_exp[j] -=
          geometric_middle(m, [&](int i) { return std::ldexp(a[i][j], row_exp[i] + col_exp[j]); });
    }
  }
  // Then each column's largest entry near 1, so that no column is left with every entry small.
  for (int j = 1; j <= n; ++j) {
    double largest = 0.0;
    for (int i = 1; i <= m; ++i) {
      largest = std::max(largest, std::fabs(std::ldexp(a[i][j], row_exp[i] + col_exp[j])));
    }
    col_exp[j] -= binary_exponent(largest);
  }
  // Every variable also carries the size of the right-hand sides, so that those are near 1.
  // A row without coefficients (0 <= b) says nothing of that size; its own scale brings its b
  // near 1 instead.
  const int rhs_exp = geometric_middle(m, [&](int i) {
    return row_has_coefficients(i, n) ? std::ldexp(problem.b_vector[i], row_exp[i]) : 0.0;
  });
  for (int i = 1; i <= m; ++i) {
    if (!row_has_coefficients(i, n)) row_exp[i] = rhs_exp - binary_exponent(problem.b_vector[i]);
  }
  int* e = problem.var_scale_exp;
  for (int j = 1; j <= n; ++j) e[j] = rhs_exp + col_exp[j];
  for (int i = 1; i <= m; ++i) e[n + i] = rhs_exp - row_exp[i];
  e[n + m + 1] = e[n + m + 2] = 0;  // the right-hand side's column, x0
  problem.cost_scale_exp =
      -geometric_middle(n, [&](int j) { return std::ldexp(problem.c_vector[j], e[j]); });
  rescale(m, n, 1);
}

void apply_scale() { rescale(problem.tab_rows, problem.tab_vars, 1); }

void unscale_tableau(int m, int n) {
  rescale(m, n, -1);
  std::fill(problem.var_scale_exp, problem.var_scale_exp + MaxDim + 1, 0);
  problem.cost_scale_exp = 0;
}
