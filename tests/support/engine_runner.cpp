/*
 * Moves an LpProblem through the engine's one global `problem`: 0-based rows go in, the engine
 * runs, and the 1-based x_values come back as vectors. Because that state is shared, each load and
 * solve overwrites the last results, so they must be read first. Stale values, when wanted, go in
 * before the load, which then replaces just the cells it uses.
 */
#include "tests/support/engine_runner.h"

#include <algorithm>
#include <limits>

const char* OutcomeName(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::pending:
      return "pending";
    case TOutcome::optimum:
      return "optimum";
    case TOutcome::infeasible:
      return "infeasible";
    case TOutcome::unbounded:
      return "unbounded";
  }
  return "?";
}

void FillEngineWithStaleValues(std::uint64_t salt) {
  constexpr double kStale = std::numeric_limits<double>::quiet_NaN();
  constexpr int kBadIndex = 1 << 30;
  for (auto* matrix : {&problem.a_matrix, &problem.unit_matrix, &problem.tableau}) {
    // NaN spreads through arithmetic and fails every ordered comparison, so a stale cell that is
    // read tends to show in the result.
    for (auto& row : *matrix) std::fill(std::begin(row), std::end(row), kStale);
  }
  for (auto* vector :
       {&problem.b_vector, &problem.c_vector, &problem.x_values, &problem.extra_row}) {
    std::fill(std::begin(*vector), std::end(*vector), kStale);
  }
  std::fill(std::begin(problem.equality_row), std::end(problem.equality_row), true);
  std::fill(std::begin(problem.free_vars), std::end(problem.free_vars), kBadIndex);
  std::fill(std::begin(problem.basis_vars), std::end(problem.basis_vars), kBadIndex);
  problem.pivot_col = problem.entering_var = problem.pivot_row = kBadIndex;
  problem.z_value = kStale;
  (void)salt;
}

void LoadIntoEngine(const LpProblem& lp) {
  problem.entry_rows = problem.tab_rows = lp.rows;
  problem.entry_vars = problem.tab_vars = lp.vars;
  for (int i = 1; i <= lp.rows; ++i) {
    // 2 x1 >= 6 is stored as -2 x1 <= -6, while equality rows keep their sign.
    double sign = lp.sense[i - 1] == RowSense::greater_equal ? -1.0 : 1.0;
    for (int j = 1; j <= lp.vars; ++j) problem.a_matrix[i][j] = sign * lp.a[i - 1][j - 1];
    problem.b_vector[i] = sign * lp.b[i - 1];
    problem.equality_row[i] = lp.sense[i - 1] == RowSense::equal;
    problem.greater_equal_row[i] = lp.sense[i - 1] == RowSense::greater_equal;
  }
  for (int j = 1; j <= lp.vars; ++j) problem.c_vector[j] = lp.c[j - 1];
  problem.solution_found = false;
  problem.solve_done = false;
  problem.outcome = TOutcome::pending;
}

EngineResult ReadEngineResult(const LpProblem& lp) {
  EngineResult result;
  result.outcome = problem.outcome;
  result.z = problem.z_value;
  // With 2 vars and 3 rows, x takes x_values[1..2] and the slacks take [3..5].
  result.x.assign(problem.x_values + 1, problem.x_values + 1 + lp.vars);
  result.slacks.assign(problem.x_values + 1 + lp.vars, problem.x_values + 1 + lp.vars + lp.rows);
  result.tab_rows_after = problem.tab_rows;
  result.solve_done = problem.solve_done;
  return result;
}

EngineResult SolveWithEngine(const LpProblem& lp) {
  LoadIntoEngine(lp);
  vvod_dop();
  solve();
  return ReadEngineResult(lp);
}
