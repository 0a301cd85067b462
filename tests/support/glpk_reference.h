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

// GLPK's sensitivity analysis of the optimum glp_simplex finds, in GLPK's numbering of the
// variables: 1..m the rows' auxiliary variables (a row's activity a_i.x), m+1..m+n the columns.
// An end GLPK reports as -DBL_MAX or +DBL_MAX (no limit) has its variable 0.
struct GlpkRowRange {
  bool basic = false;   // the row's auxiliary variable is basic: glp_analyze_bound refuses it
  double activity = 0;  // a_i.x
  // Non-basic: glp_analyze_bound's range of the active bound (b as stated) and the basic
  // variables that limit it at each end.
  double value1 = 0, value2 = 0;
  int var1 = 0, var2 = 0;
};
struct GlpkColumnRange {
  bool basic = false;
  double reduced_cost = 0;  // glp_get_col_dual
  // Basic: glp_analyze_coef's range of the cost and the non-basic variables that limit it.
  double coef1 = 0, coef2 = 0;
  int var1 = 0, var2 = 0;
};
struct GlpkSensitivity {
  bool optimal = false;  // glp_simplex ended with GLP_OPT; nothing else is filled otherwise
  double z = 0;
  std::vector<GlpkRowRange> rows;
  std::vector<GlpkColumnRange> columns;
};

// Solves with glp_simplex, unscaled, and analyses every row and column of its optimum.
GlpkSensitivity AnalyzeWithGlpk(const LpProblem& lp);
