#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/pivoting.h"
#include "exact/certificate.h"

namespace {

// The certified values: x from the certificate's point, each slack from its stored row
// (b_i - a_i.x, over the row's integral factor), z = c.x.
void record_exact_results(const TExactProblem& p, const TCertificate& cert) {
  const int n = p.vars;
  const int m = p.rows;
  exact_results.values.assign(n + m + 1, 0);
  exact_results.z = 0;
  exact_results.available = cert.outcome != TOutcome::infeasible;
  if (!exact_results.available) return;
  const TRationalVector& x = cert.x;
  for (int j = 0; j < n; ++j) exact_results.values[j + 1] = x.at(j);
  mpz_class sum;
  for (int i = 0; i < m; ++i) {
    sum = p.b[i] * x.denominator;
    for (int j = 0; j < n; ++j) sum -= p.at(i, j) * x.numerators[j];
    mpq_class slack(sum, x.denominator);
    slack.canonicalize();
    exact_results.values[n + i + 1] = slack / p.row_factor[i];
  }
  sum = 0;
  for (int j = 0; j < n; ++j) sum += p.cost[j] * x.numerators[j];
  exact_results.z = mpq_class(sum, p.cost_factor * x.denominator);
  exact_results.z.canonicalize();
  for (int v = 1; v <= n + m; ++v) problem.x_values[v] = nearest_double(exact_results.values[v]);
  problem.z_value = nearest_double(exact_results.z);
}

// A first phase that proposed "infeasible" leaves x0 basic; the lists of the state name
// variables 1..n+m only, so x0's row goes to the variable of slot n+1.
void drop_x0_from_lists() {
  const int x0 = x0_var();
  for (int i = 1; i <= problem.tab_rows; ++i) {
    if (problem.basis_vars[i] == x0)
      problem.basis_vars[i] = problem.free_vars[problem.tab_vars + 1];
  }
}

// The loop's candidate if its certificate holds, else the exact finish's outcome.
void settle_outcome() {
  TExactProblem& exact = exact_results.problem;
  load_exact_problem(exact);
  TCertificate& certificate = exact_results.certificate;
  if (!certificate_of_state_basis(exact, certificate) || !certificate_holds(exact, certificate)) {
    solve_work.exact_finish_used = true;
    exact_finish_from_state(exact);
    if (!certificate_of_state_basis(exact, certificate) || !certificate_holds(exact, certificate)) {
      // The exact method ends in a basis that proves its outcome; an unproven one is never
      // shown.
      std::fputs("simplex: the exact method's certificate failed its check\n", stderr);
      std::abort();
    }
  }
  drop_x0_from_lists();
  problem.outcome = certificate.outcome;
  record_exact_results(exact, certificate);
}

// The outcome's actions, in the method's order once it is certain.
void announce_outcome() {
  switch (problem.outcome) {
    case TOutcome::optimum: {
      const mpq_class whole(mpz_class(whole_number_text(exact_results.z)));
      notify_solution_found(nearest_double(whole));
      problem.solution_found = true;
      chto_esli();
      break;
    }
    case TOutcome::unbounded:
      // A bounding constraint may be added.
      chto_esli();
      break;
    case TOutcome::infeasible:
    case TOutcome::pending:
      break;
  }
  problem.solve_done = true;
  notify_outcome(problem.outcome);
}

}  // namespace

void solve() {
  if (problem.solve_done || !solve_fits(problem.tab_rows, problem.tab_vars)) return;
  clear_exact_results();  // the last solve's results are not this one's
  float_solve();
  settle_outcome();
  announce_outcome();
  // The refresh of the pass that ended the loop, now that its outcome is settled; and of an
  // optimum that the exact finish found where the loop made no pass, so that the results shown
  // are this problem's.
  if (solve_work.passes > 0 || problem.outcome == TOutcome::optimum) notify_refresh();
}
