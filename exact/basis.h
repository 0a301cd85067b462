// A basis of the rows' system [A I x0] and the outcome it claims: what the exact layer is
// asked to judge, and what the exact finish ends with.
#pragma once

#include <vector>

#include "exact/outcome.h"

// Variables are numbered as in the tableau: x1..xn the decision variables, x(n+1)..x(n+m) the
// slacks of rows 1..m, x(n+m+2) the first phase's x0.
struct TExactBasis {
  std::vector<int> basic;     // basic[r]: the variable basic in row r = 1..m ([0] unused)
  std::vector<int> nonbasic;  // nonbasic[j]: the variable of slot j = 1..n+1 ([0] unused)
  TOutcome outcome = TOutcome::pending;
  int infeasible_row = 0;  // infeasible: the row whose basic variable proves it
  int unbounded_var = 0;   // unbounded: the variable whose column no row bounds
};
