/*
 * Factors problem.precise_matrix into L and U within the same array: U on and above the diagonal,
 * L's multipliers below it, its unit diagonal implied. Both solves read that array together with
 * swaps, so they are valid only until the matrix is refilled.
 */
#include "engine/precise_lu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/problem_state.h"

bool factor_precise_matrix(int m, int* swaps) {
  auto& a = problem.precise_matrix;
  long double largest = 0.0L;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) largest = std::max(largest, std::fabs(a[i][j]));
  }
  for (int k = 1; k <= m; ++k) {
    int best = k;
    for (int i = k + 1; i <= m; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[best][k])) best = i;
    }
    // With <= an all-zero matrix, where both sides are 0, also fails here, before any division by
    // the pivot.
    if (std::fabs(a[best][k]) <= 1e-18L * largest) return false;
    swaps[k] = best;
    if (best != k) {
      for (int j = 1; j <= m; ++j) std::swap(a[k][j], a[best][j]);
    }
    for (int i = k + 1; i <= m; ++i) {
      const long double f = a[i][k] / a[k][k];
      a[i][k] = f;
      if (f == 0.0L) continue;
      for (int j = k + 1; j <= m; ++j) a[i][j] -= f * a[k][j];
    }
  }
  return true;
}

void solve_with_factors(int m, const int* swaps, long double* v) {
  const auto& a = problem.precise_matrix;
  // The factorisation exchanged whole rows, multipliers included: all exchanges come first.
  for (int k = 1; k <= m; ++k) std::swap(v[k], v[swaps[k]]);
  for (int k = 1; k <= m; ++k) {
    for (int i = k + 1; i <= m; ++i) v[i] -= a[i][k] * v[k];
  }
  for (int k = m; k >= 1; --k) {
    for (int j = k + 1; j <= m; ++j) v[k] -= a[k][j] * v[j];
    v[k] /= a[k][k];
  }
}

void solve_transposed_with_factors(int m, const int* swaps, long double* v) {
  const auto& a = problem.precise_matrix;
  // U transposed is lower triangular, so it is solved first, downwards; L transposed follows
  // upwards and needs no division.
  for (int k = 1; k <= m; ++k) {
    for (int j = 1; j < k; ++j) v[k] -= a[j][k] * v[j];
    v[k] /= a[k][k];
  }
  for (int k = m; k >= 1; --k) {
    for (int i = k + 1; i <= m; ++i) v[k] -= a[i][k] * v[i];
  }
  // The exchanges come last and in reverse order, the transpose of those in solve_with_factors.
  for (int k = m; k >= 1; --k) std::swap(v[k], v[swaps[k]]);
}
