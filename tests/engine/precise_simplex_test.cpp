// The last-resort solver alone against glp_exact: a solve reaches it only when the tableau has
// twice gone astray, which no ordinary problem provokes, so it is tested here on its own, on
// the same random problems as the tableau (wide-range ones included).
#include "engine/precise_simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/problem_state.h"
#include "engine/scaling.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/glpk_test_environment.h"
#include "tests/support/lp_problem.h"

namespace {

// What is wrong with the basis lists after an optimum: every variable 1..n+m exactly once.
std::string ListsProblem(int rows, int vars) {
  std::vector<int> seen(rows + vars + 1, 0);
  for (int i = 1; i <= rows; ++i) {
    const int var = problem.basis_vars[i];
    if (var < 1 || var > rows + vars) return "basis_vars holds " + std::to_string(var) + "\n";
    ++seen[var];
  }
  for (int j = 1; j <= vars; ++j) {
    const int var = problem.free_vars[j];
    if (var < 1 || var > rows + vars) return "free_vars holds " + std::to_string(var) + "\n";
    ++seen[var];
  }
  for (int var = 1; var <= rows + vars; ++var) {
    if (seen[var] != 1)
      return "variable " + std::to_string(var) + " is listed " + std::to_string(seen[var]) +
             " times\n";
  }
  return "";
}

std::string Disagreement(const LpProblem& lp, TOutcome ours, const ReferenceResult& reference) {
  if (ours != reference.outcome) {
    return std::string("outcome ") + OutcomeName(ours) + ", glp_exact " +
           OutcomeName(reference.outcome) + "\n";
  }
  if (ours != TOutcome::optimum) return "";
  std::string text = ListsProblem(lp.rows, lp.vars);
  const std::vector<double> x(problem.x_values + 1, problem.x_values + 1 + lp.vars);
  const double z_tolerance = 1e-7 * std::max(1.0, std::fabs(reference.z));
  if (std::fabs(problem.z_value - reference.z) > z_tolerance) {
    text += "z " + NumberText(problem.z_value) + ", glp_exact " + NumberText(reference.z) + "\n";
  }
  if (std::fabs(ObjectiveAt(lp, x) - problem.z_value) > z_tolerance) {
    text += "c.x " + NumberText(ObjectiveAt(lp, x)) + " differs from z_value\n";
  }
  text += ViolatedConstraints(lp, x, 1e-7, 1e-9, 1e-12);
  return text;
}

[[maybe_unused]] testing::Environment* const glpk_environment = QuietGlpkForTests();

// Every family and shape up to 8 x 8, plain and with coefficients over six decades, then
// larger dense shapes up to 40 x 40.
TEST(PreciseSimplex, AgreesWithExactGlpk) {
  constexpr RandomFamily kFamilies[] = {RandomFamily::any_sense, RandomFamily::inequalities_only,
                                        RandomFamily::feasible_origin,
                                        RandomFamily::hidden_feasible_point};
  int outcomes[4] = {};
  int failures = 0;
  for (int k = 0; k < 2800; ++k) {
    RandomRecipe recipe;
    recipe.seed = 77000000ULL + static_cast<std::uint64_t>(k);
    const bool large = k >= 2400;
    recipe.rows = large ? 10 + k % 31 : 1 + k % 8;
    recipe.vars = large ? 10 + (k * 7) % 31 : 1 + (k / 8) % 8;
    recipe.dense = large;
    recipe.family = kFamilies[(k / 64) % 4];
    recipe.nonnegative_costs = (k / 256) % 2 == 1;
    recipe.decades = !large && (k / 512) % 2 == 1 ? 6 : 0;
    const LpProblem lp = RandomProblem(recipe);
    FillEngineWithStaleValues(recipe.seed);
    LoadIntoEngine(lp);
    vvod_dop();
    scale_tableau();  // as solve leaves it when it turns to the last resort
    const TOutcome ours = solve_precisely();
    unscale_tableau(lp.rows, lp.vars);
    const ReferenceResult reference = SolveWithGlpk(lp, /*exact=*/true);
    ASSERT_NE(reference.outcome, TOutcome::pending) << Describe(recipe);
    ++outcomes[static_cast<int>(reference.outcome)];
    const std::string wrong = Disagreement(lp, ours, reference);
    if (!wrong.empty() && ++failures <= 5) {
      ADD_FAILURE() << Describe(recipe) << "\n" << Describe(lp) << wrong;
    }
  }
  EXPECT_EQ(failures, 0);
  // Every outcome is among them.
  EXPECT_GT(outcomes[static_cast<int>(TOutcome::optimum)], 500);
  EXPECT_GT(outcomes[static_cast<int>(TOutcome::infeasible)], 200);
  EXPECT_GT(outcomes[static_cast<int>(TOutcome::unbounded)], 200);
}

}  // namespace
