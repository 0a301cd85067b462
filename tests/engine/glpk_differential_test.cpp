// The engine against GLPK on random problems: the same outcome, the same optimum, and a point
// that satisfies every row of the problem as it was typed. Every problem comes from a fixed
// seed; a failure prints the recipe and the problem, so `RandomProblem(recipe)` brings it
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/problem_state.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/glpk_test_environment.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr double kZRelativeTolerance = 1e-6;
constexpr double kRowTolerance = 1e-7;
constexpr double kNonNegativeTolerance = 1e-9;
// Wide-range problems: rows hold to this fraction of the size of their terms.
constexpr double kWideRangeRowTolerance = 1e-9;
// More failures than this in one test print only their count.
constexpr int kFailuresShown = 5;

[[maybe_unused]] testing::Environment* const glpk_environment = QuietGlpkForTests();

bool ZAgrees(double z, double reference) {
  return std::fabs(z - reference) <= kZRelativeTolerance * std::max(1.0, std::fabs(reference));
}

std::string Values(const std::vector<double>& values) {
  std::string text;
  for (double value : values) text += " " + NumberText(value);
  return text;
}

// Everything wrong with the engine's answer, given the reference; empty when it is right.
std::string Disagreement(const LpProblem& lp, const EngineResult& ours,
                         const ReferenceResult& reference, double relative_row_tolerance) {
  std::string text;
  if (ours.outcome != reference.outcome) {
    return std::string("outcome ") + OutcomeName(ours.outcome) + ", GLPK " +
           OutcomeName(reference.outcome) + "\n";
  }
  if (!ours.solve_done) text += "solve_done is false\n";
  int reserved = ours.outcome == TOutcome::infeasible ? 0 : 1;
  if (ours.tab_rows_after != lp.rows + reserved) {
    text += "tab_rows " + std::to_string(ours.tab_rows_after) + " after the solve\n";
  }
  if (ours.outcome != TOutcome::optimum) return text;

  if (!ZAgrees(ours.z, reference.z)) {
    text += "z " + NumberText(ours.z) + ", GLPK " + NumberText(reference.z) + "\n";
  }
  if (!ZAgrees(ObjectiveAt(lp, ours.x), ours.z)) {
    text += "c.x " + NumberText(ObjectiveAt(lp, ours.x)) + " differs from z_value\n";
  }
  std::string violated =
      ViolatedConstraints(lp, ours.x, kRowTolerance, kNonNegativeTolerance, relative_row_tolerance);
  if (!violated.empty()) text += "x_values break the rows:\n" + violated;
  // Each slack is what its "<=" row leaves over: b - a.x of the row as the engine holds it,
  // to within the rounding of the row's terms.
  for (int i = 0; i < lp.rows; ++i) {
    double left_over = lp.b[i];
    double size = std::fabs(lp.b[i]);
    for (int j = 0; j < lp.vars; ++j) {
      left_over -= lp.a[i][j] * ours.x[j];
      size += std::fabs(lp.a[i][j] * ours.x[j]);
    }
    if (lp.sense[i] == RowSense::greater_equal) left_over = -left_over;
    if (std::fabs(ours.slacks[i] - left_over) > kRowTolerance * std::max(1.0, size) ||
        !(ours.slacks[i] >= -kNonNegativeTolerance)) {
      text += "slack of row " + std::to_string(i + 1) + " is " + NumberText(ours.slacks[i]) +
              ", the row leaves " + NumberText(left_over) + "\n";
    }
  }
  return text;
}

// Counts the outcomes, so that a test can show its problems are not all of one kind.
struct OutcomeTally {
  int optimum = 0;
  int infeasible = 0;
  int unbounded = 0;
  int exact_confirmations = 0;
  int unclear = 0;  // GLPK gave no clear answer either way

  std::string Text() const {
    return std::to_string(optimum) + " optimum, " + std::to_string(infeasible) + " infeasible, " +
           std::to_string(unbounded) + " unbounded; glp_exact consulted " +
           std::to_string(exact_confirmations) + " times" +
           (unclear > 0 ? "; no clear answer from GLPK on " + std::to_string(unclear) : "");
  }
};

// Solves one problem both ways. GLPK's floating-point answer is trusted only when it is a
// clean status that our answer matches; otherwise glp_exact decides.
// Without `require_reference`, a problem that GLPK cannot answer is counted and passed over.
void CheckRecipe(const RandomRecipe& recipe, OutcomeTally& tally, int& failures,
                 bool require_reference = true, double relative_row_tolerance = 0.0) {
  LpProblem lp = RandomProblem(recipe);
  FillEngineWithStaleValues(recipe.seed);
  EngineResult ours = SolveWithEngine(lp);
  ReferenceResult reference = SolveWithGlpk(lp, /*exact=*/false);
  std::string disagreement;
  if (reference.outcome == TOutcome::pending ||
      !(disagreement = Disagreement(lp, ours, reference, relative_row_tolerance)).empty()) {
    reference = SolveWithGlpk(lp, /*exact=*/true);
    ++tally.exact_confirmations;
    disagreement = Disagreement(lp, ours, reference, relative_row_tolerance);
  }
  switch (reference.outcome) {
    case TOutcome::optimum:
      ++tally.optimum;
      break;
    case TOutcome::infeasible:
      ++tally.infeasible;
      break;
    case TOutcome::unbounded:
      ++tally.unbounded;
      break;
    case TOutcome::pending:
      break;
  }
  if (reference.outcome == TOutcome::pending) {
    ++tally.unclear;
    if (!require_reference) return;
    ADD_FAILURE() << "GLPK gave no clear answer (return " << reference.return_code << ", status "
                  << reference.status << ") on " << Describe(recipe) << "\n"
                  << Describe(lp);
    return;
  }
  if (disagreement.empty()) return;
  if (++failures > kFailuresShown) return;
  ADD_FAILURE() << Describe(recipe) << "\n"
                << Describe(lp) << "engine: " << OutcomeName(ours.outcome) << " z " << ours.z
                << " x" << Values(ours.x) << " slacks" << Values(ours.slacks) << "\nGLPK"
                << (reference.exact ? " (glp_exact)" : "") << ": " << OutcomeName(reference.outcome)
                << " z " << reference.z << " x" << Values(reference.x) << "\n"
                << disagreement;
}

// Small problems: 2,500 for each row count 1..8, the variable count cycling through 1..8.
// Most draw each row's sign freely or use "<=" and ">=" only; some start at a feasible
// origin; three kinds in eight have non-negative costs, so that more of them end at an
// optimum, where z and the point are checked.
class SmallRandomProblems : public testing::TestWithParam<int> {};

TEST_P(SmallRandomProblems, AgreeWithGlpk) {
  const int rows = GetParam();
  OutcomeTally tally;
  int failures = 0;
  for (int k = 0; k < kSmallProblemsPerRowCount; ++k) {
    CheckRecipe(SmallDifferentialRecipe(rows, k), tally, failures);
  }
  EXPECT_EQ(failures, 0) << "problems the engine got wrong; " << tally.Text();
  RecordProperty("outcomes", tally.Text());
  std::printf("%d rows: %s\n", rows, tally.Text().c_str());
}

INSTANTIATE_TEST_SUITE_P(RowCounts, SmallRandomProblems,
                         testing::Range(1, kSmallProblemsMaxRows + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Rows" + std::to_string(info.param);
                         });

// The largest problems that fit, every coefficient non-zero (LargestDifferentialRecipe).
TEST(LargestRandomProblems, AgreeWithGlpk) {
  OutcomeTally tally;
  int failures = 0;
  for (int k = 0; k < kLargestProblems; ++k) {
    const RandomRecipe recipe = LargestDifferentialRecipe(k);
    ASSERT_TRUE(problem_fits(recipe.rows, recipe.vars));
    ASSERT_FALSE(problem_fits(recipe.rows + 1, recipe.vars));
    ASSERT_FALSE(problem_fits(recipe.rows, recipe.vars + 1));
    CheckRecipe(recipe, tally, failures);
  }
  EXPECT_EQ(failures, 0) << "problems the engine got wrong; " << tally.Text();
  RecordProperty("outcomes", tally.Text());
  std::printf("largest: %s\n", tally.Text().c_str());
}

// Integer problems whose coefficients and right-hand sides span seven decades (1..9 times
// 10^0..10^6, all well inside 32 bits): 2,000 of 1..8 rows and variables. Their rows' terms
// reach 1e13, so rows are held to a tolerance relative to the size of their terms; where
// degenerate first phases meet entries of 1e6 and 1e-6 in one tableau, the exact finish
// settles what rounding left unsure. The same problems are checked against glp_exact with no
// tolerance in exact_reference_test.cpp.
TEST(WideRangeRandomProblems, AgreeWithGlpk) {
  OutcomeTally tally;
  int failures = 0;
  for (int k = 0; k < kWideRangeProblems; ++k) {
    CheckRecipe(WideRangeDifferentialRecipe(k), tally, failures, /*require_reference=*/false,
                kWideRangeRowTolerance);
  }
  EXPECT_EQ(failures, 0) << "problems the engine got wrong; " << tally.Text();
  std::printf("wide range: %s\n", tally.Text().c_str());
}

}  // namespace
