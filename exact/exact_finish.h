// The exact finish: the simplex method with the program's own rules in rational arithmetic,
// with no tolerance anywhere, for the solves whose floating-point candidate failed its
// certificate. A revised method: each step factors the basis exactly once (see
// exact_linear_solve.h) and solves for the values, the multipliers and the entering column,
// about the cost of one certificate. Internal to the engine.
#pragma once

#include "exact/exact_problem.h"

// Starts from the basis the floating-point loop left in problem.basis_vars and
// problem.free_vars (or, where those lists are no nonsingular basis, from the slack basis with
// as much of it pivoted in as is independent; a first phase first where its exact point is
// not feasible) and pivots to an outcome. Leaves the final basis in the lists and the outcome
// in solve_work.candidate, with the proving row or the unbounded variable beside it, so that
// the basis's certificate can be worked out as for the loop's own proposal.
void exact_finish(const TExactProblem& exact);
