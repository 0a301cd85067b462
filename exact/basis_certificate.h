// The certificate that a basis claims, worked out exactly from the stored problem. Only the
// basic decision columns make the systems hard: a basic slack's column is a unit vector, so
// with k basic decision variables every system is k x k (see basis_systems.h).
#pragma once

#include "exact/basis.h"
#include "exact/basis_systems.h"
#include "exact/certificate.h"
#include "exact/exact_problem.h"

// The certificate of basis.outcome for the basis in basis.basic: the basis's exact point and
// multipliers (optimum), its point and the ray along basis.unbounded_var (unbounded), or the
// multipliers read from the row basis.infeasible_row (infeasible). False when the basis has no
// such certificate to offer (singular, or not a basis); a certificate offered must still pass
// its check. `systems` is working storage, kept from one basis to the next.
bool certificate_of_basis(const TExactProblem& exact, const TExactBasis& basis,
                          TCertificate& certificate, TBasisSystems& systems);
