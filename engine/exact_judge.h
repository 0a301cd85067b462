// The engine's side of the exact judge: the basis in the state's lists and the loop's claim
// handed to the exact layer, and the exact finish's basis and outcome written back.
#pragma once

#include "exact/basis.h"
#include "exact/certificate.h"
#include "exact/exact_problem.h"

// The basis of problem.basis_vars and problem.free_vars with solve_work's candidate, proving
// row and unbounded variable.
void read_state_basis(TExactBasis& basis);
// Writes a basis and its outcome back there.
void write_state_basis(const TExactBasis& basis);

// The certificate that the state's basis and candidate claim (see basis_certificate.h).
bool certificate_of_state_basis(const TExactProblem& exact, TCertificate& certificate);

// The exact finish from the state's lists (see exact_finish.h): its pivots recorded in
// solve_record, its final basis and outcome written back into the lists and solve_work.
void exact_finish_from_state(const TExactProblem& exact);
