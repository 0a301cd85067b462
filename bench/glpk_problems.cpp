/*
 * Sizes a blank problem for callers to fill, and times GLPK's simplex on a problem object they
 * already built.
 */
#include "bench/glpk_problems.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "tests/support/glpk_reference.h"

LpProblem EmptyProblem(int rows, int vars) {
  LpProblem lp;
  lp.rows = rows;
  lp.vars = vars;
  // Indexed a[row][variable], both from 0.
  lp.a.assign(rows, std::vector<double>(vars, 0.0));
  lp.b.assign(rows, 0.0);
  lp.c.assign(vars, 0.0);
  lp.sense.assign(rows, RowSense::less_equal);
  return lp;
}

double GlpkSimplexSeconds(glp_prob* glpk) {
  // Built on the first call only, and before the clock starts, so no measurement includes it.
  static const glp_smcp parameters = QuietSimplexParameters();
  glp_std_basis(glpk);
  const auto start = std::chrono::steady_clock::now();
  const int code = glp_simplex(glpk, &parameters);
  const auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(code);
  return std::chrono::duration<double>(stop - start).count();
}
