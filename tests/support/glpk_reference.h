// GLPK as the reference solver: the same LpProblem loaded through GLPK's library calls.
#pragma once

#include <glpk.h>

#include <vector>

#include "engine/problem_state.h"
#include "tests/support/lp_problem.h"

// A new GLPK problem (minimise, x >= 0, rows as stated) that the caller frees with
// glp_delete_prob.
glp_prob* LoadIntoGlpk(const LpProblem& lp);

// glp_simplex's or glp_exact's control parameters: messages off, presolve off, an iteration
// limit far beyond any honest solve of ours.
glp_smcp QuietSimplexParameters();

struct ReferenceResult {
  // optimum, infeasible or unbounded; pending when GLPK's answer is not one of those
  // (an error return or a status other than GLP_OPT, GLP_NOFEAS, GLP_UNBND).
  TOutcome outcome = TOutcome::pending;
  double z = 0;
  std::vector<double> x;
  bool exact = false;  // the answer was confirmed by glp_exact (rational arithmetic)
  int return_code = 0;
  int status = 0;
};

// Solves with glp_simplex on the scaled problem, and when `exact` goes on from its basis
// with glp_exact.
ReferenceResult SolveWithGlpk(const LpProblem& lp, bool exact);
