// The certificate that the floating-point loop's basis claims, worked out exactly from the
// stored problem. Only the basic decision columns make the systems hard: a basic slack's
// column is a unit vector, so with k basic decision variables every system is k x k.
// Internal to the engine.
#pragma once

#include "exact/certificate.h"
#include "exact/exact_problem.h"

// The certificate of solve_work.candidate for the basis in problem.basis_vars: the basis's
// exact point and multipliers (optimum), its point and the ray along
// solve_work.unbounded_var (unbounded), or the multipliers read from the row
// solve_work.infeasible_row (infeasible). False when the basis has no such certificate to
// offer (singular, or not a basis); a certificate offered must still pass its check.
bool certificate_of_basis(const TExactProblem& exact, TCertificate& certificate);
