// The exact finish: the simplex method with the program's own rules in rational arithmetic,
// with no tolerance anywhere, for the solves whose floating-point candidate failed its
// certificate. A revised method: each step factors the basis exactly once (see
// exact_linear_solve.h) and solves for the values, the multipliers and the entering column,
// about the cost of one certificate.
#pragma once

#include "exact/basis.h"
#include "exact/exact_problem.h"
#include "exact/step_kind.h"

// Told of each pivot the exact finish makes, and of its restart from the slack basis.
using TExactStepSink = void (*)(TStepKind kind, int entering_var, int leaving_row,
                                bool lexicographic);

// Starts from `basis` (basic[1..m] and nonbasic[1..n], as the floating-point loop left them;
// or, where those lists are no nonsingular basis, from the slack basis with as much of them
// pivoted in as is independent; a first phase first where its exact point is not feasible)
// and pivots to an outcome. Leaves the final basis in `basis` (nonbasic[1..n+1]) with its
// outcome, the proving row or the unbounded variable beside it, so that the basis's
// certificate can be worked out as for the loop's own proposal.
void exact_finish(const TExactProblem& exact, TExactBasis& basis, TExactStepSink record_step);
