/*
 * Keeps the last solve's results in one shared object and finishes them on demand, so that even a
 * read through these functions may write to it.
 */
#include "engine/exact_results.h"

#include "engine/exact_loading.h"

TExactResults exact_results;

const TExactProblem& certified_problem() {
  write_owed_integers(exact_results.loaded_problem);
  return exact_results.loaded_problem;
}

void clear_exact_results() {
  exact_results.available = false;
  exact_results.certificate.outcome = TOutcome::pending;
}

mpq_class exact_value(int v) { return certified_value(v); }

namespace {

bool names_a_value(int v) {
  return exact_results.available && v >= 1 && v < static_cast<int>(exact_results.quotients.size());
}

}  // namespace

const mpq_class& certified_value(int v) {
  static const mpq_class zero;
  if (!names_a_value(v)) return zero;
  mpq_class& value = exact_results.quotients[v];
  // Reduced in place at the first read and marked, so that later reads skip the work; whoever
  // stores a new quotient must reset its mark.
  if (exact_results.lowest[v] == 0) {
    value.canonicalize();
    exact_results.lowest[v] = 1;
  }
  return value;
}

mpz_class certified_whole_number(int v) {
  return names_a_value(v) ? nearest_whole_number(exact_results.quotients[v]) : mpz_class(0);
}
