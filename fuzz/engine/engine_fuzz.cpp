// The engine alone on fuzzer-chosen problems as the windows can give them. Every solve must
// end with an outcome whose certificate passes the exact check on the problem as loaded (kept
// apart from the state the solve works in), with the values it shows the doubles nearest the
// certified ones, and stay inside the arrays (the sanitizers watch that).
#include <cstdio>
#include <cstdlib>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "exact/certificate.h"
#include "fuzz/fuzzed_problem.h"

namespace {

TProblemState loaded;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "engine_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzed::load_problem(data, size, loaded);
  problem = loaded;
  vvod_dop();
  solve();

  if (!problem.solve_done || problem.outcome == TOutcome::pending) fail("no outcome");
  TExactProblem exact;
  load_exact_problem(exact, loaded);
  const TCertificate& certificate = exact_results.certificate;
  if (certificate.outcome != problem.outcome) fail("the certificate is of another outcome");
  if (!certificate_holds(exact, certificate)) fail("the certificate does not hold");
  if (problem.outcome == TOutcome::infeasible) return 0;
  for (int j = 1; j <= loaded.tab_vars; ++j) {
    if (problem.x_values[j] != nearest_double(certificate.x.at(j - 1))) {
      fail("a shown value is not the certified one");
    }
  }
  return 0;
}
