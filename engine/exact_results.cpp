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

const mpq_class& certified_value(int v) {
  static const mpq_class zero;
  if (!exact_results.available || v < 1 || v >= static_cast<int>(exact_results.values.size())) {
    return zero;
  }
  return exact_results.values[v];
}
