// What a reported optimum must satisfy: x >= 0, a finite z, and every original row within a
// tolerance relative to the sizes of the numbers involved.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/problem_state.h"

struct OriginalRow {
  double a[MaxDim + 1];
  double b;
  bool equality;
};

inline void print_problem(const OriginalRow* rows, int m, const double* c, int n) {
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) std::fprintf(stderr, "%.17g ", rows[i].a[j]);
    std::fprintf(stderr, "%s %.17g\n", rows[i].equality ? "=" : "<=", rows[i].b);
  }
  std::fprintf(stderr, "min:");
  for (int j = 1; j <= n; ++j) std::fprintf(stderr, " %.17g", c[j]);
  std::fprintf(stderr, "\nx:");
  for (int j = 1; j <= n; ++j) std::fprintf(stderr, " %.17g", problem.x_values[j]);
  std::fprintf(stderr, "\n");
}

// Aborts, printing what was wrong, when x_values do not solve rows 1..m of `rows`. `rows` and `c` are the problem as loaded, before any solve.
[[noreturn]] inline void fail(const OriginalRow* rows, int m, const double* c, int n) {
  print_problem(rows, m, c, n);
  std::abort();
}

inline void check_optimum(const OriginalRow* rows, int m, const double* c, int n) {
  const double* x = problem.x_values;
  double x_size = 0.0;
  for (int j = 1; j <= n; ++j) {
    if (!std::isfinite(x[j]) || x[j] < 0.0) {
      std::fprintf(stderr, "x%d = %g is negative or not finite\n", j, x[j]);
      fail(rows, m, c, n);
    }
    x_size = std::fmax(x_size, x[j]);
  }
  if (!std::isfinite(problem.z_value)) {
    std::fprintf(stderr, "z = %g is not finite\n", problem.z_value);
    fail(rows, m, c, n);
  }
  // Normwise backward error: each residual against the largest coefficient times the largest
  // value, plus the largest right-hand side. The engine decides feasibility to 1e-7 of its
  // scaled rows, whose scales may differ from the largest coefficient by orders of magnitude;
  // 1e-4 leaves room for that on nearly singular rows.
  double a_size = 0.0, b_size = 0.0;
  for (int i = 1; i <= m; ++i) {
    b_size = std::fmax(b_size, std::fabs(rows[i].b));
    for (int j = 1; j <= n; ++j) a_size = std::fmax(a_size, std::fabs(rows[i].a[j]));
  }
  const double tolerance = 1e-4 * (a_size * x_size + b_size);
  for (int i = 1; i <= m; ++i) {
    double lhs = 0.0;
    for (int j = 1; j <= n; ++j) lhs += rows[i].a[j] * x[j];
    const double excess = lhs - rows[i].b;
    const bool broken = rows[i].equality ? std::fabs(excess) > tolerance : excess > tolerance;
    if (broken) {
      std::fprintf(stderr, "row %d: lhs %.17g against b %.17g (%s)\n", i, lhs, rows[i].b,
                   rows[i].equality ? "=" : "<=");
      fail(rows, m, c, n);
    }
  }
}
