// The exact finish on its own, from starting bases the floating-point loop would never leave:
// the slack basis, a basis with decision variables in arbitrary rows (often singular or
// infeasible), and the loop's own. Wherever it starts, it must end with a basis whose
// certificate holds and with the outcome and z of the certified solve.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/solve_work.h"
#include "exact/certificate.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

enum class Start { slack_basis, scrambled_basis, loop_basis };

// Replaces the loop's lists by the starting basis of the case.
void set_start(Start start, int m, int n, std::uint64_t seed) {
  if (start == Start::loop_basis) return;
  for (int j = 1; j <= n; ++j) problem.free_vars[j] = j;
  for (int i = 1; i <= m; ++i) problem.basis_vars[i] = n + i;
  if (start == Start::slack_basis) return;
  // Swap some decision variables into rows they may not fit: singular or infeasible bases.
  for (int j = 1; j <= n && j <= m; ++j) {
    if ((seed >> (j % 60)) & 1) continue;
    const int row = 1 + static_cast<int>((seed / (j + 1)) % m);
    std::swap(problem.free_vars[j], problem.basis_vars[row]);
  }
}

struct FinishCase {
  std::string name;
  RandomFamily family;
  int size;
  int decades;
  Start start;
};

void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.name; }

class ExactFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(ExactFinish, EndsWithTheCertifiedOutcomeFromAnyStart) {
  const FinishCase& c = GetParam();
  int outcomes[4] = {};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const RandomRecipe recipe{seed * 104729 + static_cast<std::uint64_t>(c.size),
                              c.size,
                              c.size,
                              c.family,
                              seed % 2 == 0,
                              false,
                              c.decades};
    const LpProblem lp = RandomProblem(recipe);
    SolveWithEngine(lp);
    const TOutcome certified = problem.outcome;
    const mpq_class certified_z = exact_results.z;
    ++outcomes[static_cast<int>(certified)];

    LoadIntoEngine(lp);
    vvod_dop();
    float_solve();
    set_start(c.start, lp.rows, lp.vars, seed * 2654435761u);
    TExactProblem exact;
    load_exact_problem(exact);
    exact_finish_from_state(exact);
    TCertificate certificate;
    ASSERT_TRUE(certificate_of_state_basis(exact, certificate)) << Describe(recipe);
    EXPECT_TRUE(certificate_holds(exact, certificate)) << Describe(recipe);
    EXPECT_EQ(certificate.outcome, certified) << Describe(recipe);
    if (certified != TOutcome::optimum) continue;
    mpq_class z = 0;
    for (int j = 0; j < lp.vars; ++j) z += exact.stored_c(j) * certificate.x.at(j);
    EXPECT_EQ(z, certified_z) << Describe(recipe);
  }
  // Every table row meets more than one outcome, or it tests less than it seems.
  EXPECT_GE((outcomes[1] > 0) + (outcomes[2] > 0) + (outcomes[3] > 0), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ExactFinish,
    testing::Values(
        FinishCase{"SlackBasisAnySense", RandomFamily::any_sense, 6, 0, Start::slack_basis},
        FinishCase{"ScrambledAnySense", RandomFamily::any_sense, 6, 0, Start::scrambled_basis},
        FinishCase{"ScrambledHiddenPoint", RandomFamily::hidden_feasible_point, 8, 0,
                   Start::scrambled_basis},
        FinishCase{"ScrambledWideRange", RandomFamily::inequalities_only, 6, 5,
                   Start::scrambled_basis},
        FinishCase{"SlackBasisLarger", RandomFamily::inequalities_only, 20, 0, Start::slack_basis},
        FinishCase{"LoopBasisWideRange", RandomFamily::any_sense, 8, 6, Start::loop_basis}),
    [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

}  // namespace
