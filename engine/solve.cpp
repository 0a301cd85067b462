#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/pivoting.h"
#include "engine/tableau_certificate.h"
#include "exact/certificate.h"

namespace {

// q := num / den (den > 0) as they stand: the results put their values in lowest terms only
// when read (a word's gcd was a twentieth of a solve of decimals at 10 x 10, GMP's gcd of
// several limbs a sixth at 30 x 30). Whether q is in lowest terms, so far as that shows without
// a gcd.
inline bool set_as_given(mpq_class& q, const mpz_class& num, const mpz_class& den) {
  if (sgn(num) == 0) {
    q = 0;
    return true;
  }
  mpz_set(q.get_num_mpz_t(), num.get_mpz_t());
  mpz_set(q.get_den_mpz_t(), den.get_mpz_t());
  const auto is_one = [](mpz_srcptr v) { return mpz_size(v) == 1 && mpz_getlimbn(v, 0) == 1; };
  return is_one(den.get_mpz_t()) || is_one(num.get_mpz_t());
}

// q := num / den (den > 0) in lowest terms: by a word's gcd where both are of one limb, as
// most are.
void set_in_lowest_terms(mpq_class& q, const mpz_class& num, const mpz_class& den) {
  if (set_as_given(q, num, den)) return;
  if (mpz_size(num.get_mpz_t()) != 1 || mpz_size(den.get_mpz_t()) != 1) {
    q.canonicalize();
    return;
  }
  const mp_limb_t n = mpz_getlimbn(num.get_mpz_t(), 0);
  const mp_limb_t d = mpz_getlimbn(den.get_mpz_t(), 0);
  // Most are in lowest terms already: no division then.
  const mp_limb_t common = std::gcd(n, d);
  if (common == 1) return;
  mpz_set_ui(q.get_num_mpz_t(), n / common);
  if (sgn(num) < 0) mpz_neg(q.get_num_mpz_t(), q.get_num_mpz_t());
  mpz_set_ui(q.get_den_mpz_t(), d / common);
}

// q := slack den(factor) / (denominator num(factor)), as it stands, where all four and both
// products are of one limb, as on rows of short decimals; false otherwise. Whether q is in
// lowest terms into `lowest`.
bool set_word_slack(mpq_class& q, const mpz_class& slack, const mpq_class& factor,
                    const mpz_class& denominator, char& lowest) {
  const mpz_srcptr parts[] = {slack.get_mpz_t(), factor.get_den_mpz_t(), denominator.get_mpz_t(),
                              factor.get_num_mpz_t()};
  for (const mpz_srcptr part : parts) {
    if (mpz_size(part) != 1) return false;
  }
  __extension__ typedef unsigned __int128 UWide;
  const UWide above = UWide{mpz_getlimbn(parts[0], 0)} * mpz_getlimbn(parts[1], 0);
  const UWide below = UWide{mpz_getlimbn(parts[2], 0)} * mpz_getlimbn(parts[3], 0);
  if ((above >> 64) != 0 || (below >> 64) != 0) return false;
  mpz_set_ui(q.get_num_mpz_t(), static_cast<mp_limb_t>(above));
  if (sgn(slack) < 0) mpz_neg(q.get_num_mpz_t(), q.get_num_mpz_t());
  mpz_set_ui(q.get_den_mpz_t(), static_cast<mp_limb_t>(below));
  lowest = above == 1 || below == 1;
  return true;
}

// The certified values: x from the certificate's point, each slack from its stored row
// (b_i - a_i.x, over the row's integral factor) and z = c.x, both as the check computed them.
void record_exact_results(const TExactProblem& p, const TCertificate& cert,
                          const TPointProducts& products) {
  const int n = p.vars;
  const int m = p.rows;
  std::vector<mpq_class>& values = exact_results.quotients;
  std::vector<char>& lowest = exact_results.lowest;
  values.resize(n + m + 1);
  lowest.assign(n + m + 1, 1);
  exact_results.available = cert.outcome != TOutcome::infeasible;
  if (!exact_results.available) {
    for (mpq_class& value : values) value = 0;
    exact_results.z = 0;
    return;
  }
  values[0] = 0;
  const TRationalVector& x = cert.x;
  for (int j = 0; j < n; ++j) {
    lowest[j + 1] = set_as_given(values[j + 1], x.numerators[j], x.denominator);
  }
  thread_local mpz_class num, den;
  for (int i = 0; i < m; ++i) {
    const mpq_class& factor = p.row_factor[i];
    const int v = n + i + 1;
    const mpz_class& slack = products.row_slacks[i];
    if (sgn(slack) == 0) {
      values[v] = 0;
    } else if (set_word_slack(values[v], slack, factor, x.denominator, lowest[v])) {
      continue;
    } else if (factor == 1) {
      lowest[v] = set_as_given(values[v], slack, x.denominator);
    } else {
      mpz_mul(num.get_mpz_t(), slack.get_mpz_t(), factor.get_den_mpz_t());
      mpz_mul(den.get_mpz_t(), x.denominator.get_mpz_t(), factor.get_num_mpz_t());
      lowest[v] = set_as_given(values[v], num, den);
    }
  }
  mpz_mul(den.get_mpz_t(), p.cost_factor.get_mpz_t(), x.denominator.get_mpz_t());
  set_in_lowest_terms(exact_results.z, products.cost, den);
  // The doubles are those of the values, whatever their terms.
  for (int v = 1; v <= n + m; ++v) problem.x_values[v] = nearest_double(values[v]);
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
  TExactProblem& exact = exact_results.loaded_problem;
  // Where the tableau may hold the certificate, the problem's GMP integers wait until read.
  reload_exact_problem(exact, /*owe=*/tableau_may_hold_certificate());
  TCertificate& certificate = exact_results.certificate;
  TPointProducts& products = exact_results.products;
  // The certificate read from the tableau is the one the basis's systems would give, and needs
  // only the problem's words; where it cannot be read, the systems are solved.
  bool proven = certificate_from_tableau(exact, certificate);
  if (!proven) {
    write_owed_integers(exact);
    proven = certificate_of_state_basis(exact, certificate);
  }
  proven = proven && certificate_holds(exact, certificate, &products);
  if (!proven) {
    write_owed_integers(exact);
    solve_work.exact_finish_used = true;
    exact_finish_from_state(exact);
    if (!certificate_of_state_basis(exact, certificate) ||
        !certificate_holds(exact, certificate, &products)) {
      // The exact method ends in a basis that proves its outcome; an unproven one is never
      // shown.
      std::fputs("simplex: the exact method's certificate failed its check\n", stderr);
      std::abort();
    }
  }
  drop_x0_from_lists();
  problem.outcome = certificate.outcome;
  record_exact_results(exact, certificate, products);
}

// The outcome's actions, in the method's order once it is certain.
void announce_outcome() {
  switch (problem.outcome) {
    case TOutcome::optimum: {
      const mpz_class whole = nearest_whole_number(exact_results.z);
      notify_solution_found(mpz_sizeinbase(whole.get_mpz_t(), 2) <= 53
                                ? whole.get_d()
                                : nearest_double(mpq_class(whole)));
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
