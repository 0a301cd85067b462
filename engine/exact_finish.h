// The exact finish: the simplex method with the program's own rules, in rational arithmetic
// with no tolerance anywhere, for the solves whose floating-point candidate failed its
// certificate. Internal to the engine.
#pragma once

#include "engine/certificate.h"
#include "engine/exact_problem.h"

// Starts from the basis the floating-point loop left in problem.basis_vars (as much of it as
// is nonsingular in exact arithmetic; a first phase first where its exact point is not
// feasible), pivots to an outcome, writes the final basis into problem.basis_vars and
// problem.free_vars, and returns the outcome's certificate.
TCertificate exact_finish(const TExactProblem& exact);
