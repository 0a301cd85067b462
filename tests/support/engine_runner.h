// Runs the engine on an LpProblem the way the main window does: ">=" rows negated into
// "<=" rows, "=" rows marked in equality_row, then vvod_dop and solve.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/problem_state.h"
#include "tests/support/lp_problem.h"

// "optimum", "infeasible", ...
const char* OutcomeName(TOutcome outcome);

// Lets GoogleTest print outcomes by name.
inline void PrintTo(TOutcome outcome, std::ostream* out) { *out << OutcomeName(outcome); }

struct EngineResult {
  TOutcome outcome = TOutcome::pending;
  double z = 0;                // z_value; meaningful at an optimum
  std::vector<double> x;       // x_values[1..vars]
  std::vector<double> slacks;  // x_values[vars+1..vars+rows]
  int tab_rows_after = 0;
  bool solve_done = false;
};

// Fills every array of `problem` with values no solve may read (NaN numbers, indices out of
// range, equality marks beyond the rows), as a larger earlier problem might have left them.
// `salt` varies the flags a previous solve may have left behind.
void FillEngineWithStaleValues(std::uint64_t salt);

// Writes the problem into `problem` (counts, a_matrix, b_vector, c_vector, equality_row)
// and readies the flags for a new solve. Touches nothing outside the problem's own rows and
// columns.
void LoadIntoEngine(const LpProblem& lp);

// LoadIntoEngine, vvod_dop, solve, and the results read back.
EngineResult SolveWithEngine(const LpProblem& lp);

// The results of the last solve.
EngineResult ReadEngineResult(const LpProblem& lp);
