/*
 * Bridges the engine's global problem and solve_work to the exact routines by copying the basis
 * and its claimed outcome into one shared TExactBasis. Checking a certificate only reads the
 * global state, while the exact finish also copies its result back.
 */
#include "engine/exact_judge.h"

#include <algorithm>

#include "engine/problem_state.h"
#include "engine/solve_record.h"
#include "engine/solve_work.h"
#include "exact/basis_certificate.h"
#include "exact/exact_finish.h"

namespace {

// Working storage of the certificates, kept from one solve to the next.
TBasisSystems basis_systems;
// Refilled by read_state_basis before each use, so no basis carries over between calls, which must
// not overlap.
TExactBasis state_basis;

void record_exact_step(TStepKind kind, int entering_var, int leaving_row, bool lexicographic) {
  record_step(kind, entering_var, leaving_row, lexicographic, /*exact=*/true);
}

}  // namespace

void read_state_basis(TExactBasis& basis) {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // Slot 0 is copied too, keeping the lists' 1-based indices: m = 3 takes entries 0 to 3.
  basis.basic.assign(problem.basis_vars, problem.basis_vars + m + 1);
  basis.nonbasic.assign(problem.free_vars, problem.free_vars + n + 2);
  basis.outcome = solve_work.candidate;
  basis.infeasible_row = solve_work.infeasible_row;
  basis.unbounded_var = solve_work.unbounded_var;
}

void write_state_basis(const TExactBasis& basis) {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // Slot 0 stays untouched; with n = 4, free_vars[1] to free_vars[5] are overwritten, so nonbasic
  // needs n + 2 entries.
  std::copy(basis.basic.begin() + 1, basis.basic.begin() + m + 1, problem.basis_vars + 1);
  std::copy(basis.nonbasic.begin() + 1, basis.nonbasic.begin() + n + 2, problem.free_vars + 1);
  solve_work.candidate = basis.outcome;
  solve_work.infeasible_row = basis.infeasible_row;
  solve_work.unbounded_var = basis.unbounded_var;
}

bool certificate_of_state_basis(const TExactProblem& exact, TCertificate& certificate) {
  read_state_basis(state_basis);
  return certificate_of_basis(exact, state_basis, certificate, basis_systems);
}

void exact_finish_from_state(const TExactProblem& exact) {
  read_state_basis(state_basis);
  exact_finish(exact, state_basis, record_exact_step);
  write_state_basis(state_basis);
}
