// Textbook linear programs with known optima, each named after its source, and the small
// problems that show the engine's rules at their edges: degenerate cycling, exponential
// paths, zero right-hand sides, ">=" and "=" rows, infeasible and unbounded problems.
// GLPK (in rational arithmetic) confirms every expected answer of the table as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "exact/certificate.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr RowSense LE = RowSense::less_equal;
constexpr RowSense GE = RowSense::greater_equal;
constexpr RowSense EQ = RowSense::equal;

struct ClassicalCase {
  std::string name;
  LpProblem lp;
  TOutcome outcome;
  double z = 0;           // at an optimum
  std::vector<double> x;  // the optimal point where it is unique; empty otherwise
};

// Klee and Minty (1972): the most-negative rule visits all 2^n vertices (see lp_problem.h).
ClassicalCase KleeMintyCase(int n) {
  ClassicalCase klee_minty{
      "KleeMinty1972_n" + std::to_string(n), KleeMintyCube(n), TOutcome::optimum, 0, {}};
  klee_minty.z = -std::pow(5.0, n);
  klee_minty.x.assign(n, 0.0);
  klee_minty.x[n - 1] = std::pow(5.0, n);
  return klee_minty;
}

std::vector<ClassicalCase> AllCases() {
  std::vector<ClassicalCase> cases = {
      // Beale (1955), the classical cycling example, minimisation form. The most-negative
      // rule with lowest-row ties cycles on it; the optimum is -5/4 at (1, 0, 1, 0).
      {"Beale1955_Cycling",
       {3,
        4,
        {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}},
        {0, 0, 1},
        {-0.75, 20, -0.5, 6},
        {LE, LE, LE}},
       TOutcome::optimum,
       -1.25,
       {1, 0, 1, 0}},
      // Chvatal, Linear Programming (1983), the cycling example of chapter 3: maximise
      // 10 x1 - 57 x2 - 9 x3 - 24 x4; optimum 1 at (1, 0, 1, 0), here minimised as -1.
      {"Chvatal1983_Cycling",
       {3,
        4,
        {{0.5, -5.5, -2.5, 9}, {0.5, -1.5, -0.5, 1}, {1, 0, 0, 0}},
        {0, 0, 1},
        {-10, 57, 9, 24},
        {LE, LE, LE}},
       TOutcome::optimum,
       -1,
       {1, 0, 1, 0}},
      // Found by a search of random integer problems: from the slack basis the method's own
      // rules cycle on it for ever, in floating point and in exact arithmetic alike (its rows
      // are integral, so the exact finish pivots the same tableau). Optimum -19/5.
      {"Search_IntegralCycling",
       {4,
        6,
        {{2, 28, -16, -21, 1, -16},
         {23, -12, -13, 3, -7, -24},
         {-11, 6, 10, 29, 5, -6},
         {8, 6, 8, 5, 8, 0}},
        {0, 0, 0, 6},
        {8, 1, -4, -8, 7, 1},
        {LE, LE, LE, LE}},
       TOutcome::optimum,
       -3.8,
       {}},
      // Chvatal (1983), the first example of chapter 2: maximise 5 x1 + 4 x2 + 3 x3;
      // optimum 13 at (2, 0, 1).
      {"Chvatal1983_Chapter2",
       {3, 3, {{2, 3, 1}, {4, 1, 2}, {3, 4, 2}}, {5, 11, 8}, {-5, -4, -3}, {LE, LE, LE}},
       TOutcome::optimum,
       -13,
       {2, 0, 1}},
      // Hillier and Lieberman, the Wyndor Glass Co. problem: maximise 3 x1 + 5 x2;
      // optimum 36 at (2, 6).
      {"HillierLieberman_Wyndor",
       {3, 2, {{1, 0}, {0, 2}, {3, 2}}, {4, 12, 18}, {-3, -5}, {LE, LE, LE}},
       TOutcome::optimum,
       -36,
       {2, 6}},
      // A zero right-hand side that must bound the entering variable: minimise -x1 subject
      // to x1 - x2 <= 0, x1 + x2 <= 4; optimum -2 at (2, 2) (not -4 at the infeasible (4, 0)).
      {"ZeroRightHandSide",
       {2, 2, {{1, -1}, {1, 1}}, {0, 4}, {-1, 0}, {LE, LE}},
       TOutcome::optimum,
       -2,
       {2, 2}},
      // The origin is infeasible: minimise x1 + x2 subject to x1 + x2 >= 2; optimum 2 on a
      // whole edge (not 0 at the origin).
      {"GreaterEqualRow", {1, 2, {{1, 1}}, {2}, {1, 1}, {GE}}, TOutcome::optimum, 2, {}},
      // Every objective coefficient non-negative: optimal at the origin without a pivot;
      // z = 0 at (0, 0) and the slack keeps its right-hand side.
      {"OptimalAtOrigin", {1, 2, {{1, 1}}, {5}, {1, 2}, {LE}}, TOutcome::optimum, 0, {0, 0}},
      // An equality row: minimise 2 x1 + 3 x2 subject to x1 + x2 = 4, x1 <= 3; optimum 9 at
      // (3, 1).
      {"EqualityRow",
       {2, 2, {{1, 1}, {1, 0}}, {4, 3}, {2, 3}, {EQ, LE}},
       TOutcome::optimum,
       9,
       {3, 1}},
      // An equality row with a negative right-hand side: -x1 + 2 x2 = -2, minimise x1 + x2;
      // optimum 2 at (2, 0).
      {"EqualityRowNegativeRightHandSide",
       {1, 2, {{-1, 2}}, {-2}, {1, 1}, {EQ}},
       TOutcome::optimum,
       2,
       {2, 0}},
      // The same equality twice (a redundant row): x1 + x2 = 4 twice, x1 >= 1, minimise
      // 2 x1 + x2; optimum 5 at (1, 3).
      {"RepeatedEqualityRow",
       {3, 2, {{1, 1}, {1, 1}, {1, 0}}, {4, 4, 1}, {2, 1}, {EQ, EQ, GE}},
       TOutcome::optimum,
       5,
       {1, 3}},
      // A row 0 = 0 is no constraint: minimise -x1 subject to it and x1 + x2 <= 3; optimum
      // -3 at (3, 0).
      {"ZeroEqualsZeroRow",
       {2, 2, {{0, 0}, {1, 1}}, {0, 3}, {-1, 0}, {EQ, LE}},
       TOutcome::optimum,
       -3,
       {3, 0}},
      // A row 0 = 5 holds for no x.
      {"ZeroEqualsNonZeroRow",
       {2, 2, {{0, 0}, {1, 1}}, {5, 3}, {-1, 0}, {EQ, LE}},
       TOutcome::infeasible,
       0,
       {}},
      // Two equalities that contradict each other: x1 + x2 = 4 and x1 + x2 = 5.
      {"ContradictoryEqualityRows",
       {2, 2, {{1, 1}, {1, 1}}, {4, 5}, {1, 1}, {EQ, EQ}},
       TOutcome::infeasible,
       0,
       {}},
      // x1 + x2 <= 1 and x1 + x2 >= 3.
      {"ContradictoryInequalityRows",
       {2, 2, {{1, 1}, {1, 1}}, {1, 3}, {1, 0}, {LE, GE}},
       TOutcome::infeasible,
       0,
       {}},
      // x1 + x2 <= -1 with x >= 0.
      {"NegativeRightHandSideInfeasible",
       {1, 2, {{1, 1}}, {-1}, {-1, -1}, {LE}},
       TOutcome::infeasible,
       0,
       {}},
      // Minimise -x1 - x2 subject to x1 - x2 <= 1, -x1 + x2 <= 1: z falls without end
      // along (1, 1).
      {"UnboundedFromOrigin",
       {2, 2, {{1, -1}, {-1, 1}}, {1, 1}, {-1, -1}, {LE, LE}},
       TOutcome::unbounded,
       0,
       {}},
      // Unbounded after a first phase: minimise -x1 subject to x1 >= 2.
      {"UnboundedAfterFirstPhase", {1, 1, {{1}}, {2}, {-1}, {GE}}, TOutcome::unbounded, 0, {}},
  };
  for (int n = 3; n <= 8; ++n) cases.push_back(KleeMintyCase(n));
  return cases;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClassicalCase& test_case, std::ostream* out) { *out << test_case.name; }

bool Near(double value, double expected) {
  return std::fabs(value - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

// The engine's answer, checked against the expected one.
void ExpectKnownAnswer(const ClassicalCase& test_case) {
  const LpProblem& lp = test_case.lp;
  FillEngineWithStaleValues(0);
  EngineResult ours = SolveWithEngine(lp);

  ASSERT_EQ(ours.outcome, test_case.outcome) << Describe(lp);
  EXPECT_TRUE(ours.solve_done);
  EXPECT_EQ(ours.tab_rows_after, lp.rows + (test_case.outcome == TOutcome::infeasible ? 0 : 1));
  if (test_case.outcome == TOutcome::optimum) {
    EXPECT_TRUE(Near(ours.z, test_case.z)) << "z " << ours.z << ", expected " << test_case.z;
    EXPECT_EQ(ViolatedConstraints(lp, ours.x, 1e-9, 1e-12), "");
    for (std::size_t j = 0; j < test_case.x.size(); ++j) {
      EXPECT_TRUE(Near(ours.x[j], test_case.x[j]))
          << "x" << j + 1 << " = " << ours.x[j] << ", expected " << test_case.x[j];
    }
  }
}

// The table itself: GLPK, confirmed in rational arithmetic, reaches the same outcome and
// optimum.
void ExpectGlpkAgrees(const ClassicalCase& test_case) {
  ReferenceResult reference = SolveWithGlpk(test_case.lp, /*exact=*/true);
  glp_free_env();
  ASSERT_EQ(reference.outcome, test_case.outcome);
  if (test_case.outcome == TOutcome::optimum) {
    EXPECT_TRUE(Near(reference.z, test_case.z));
  }
}

// The exact method alone, from the slack basis: it ends at the same answer, proven, on the
// problem where its rules cycle too.
void ExpectExactFinishFromSlackBasis(const ClassicalCase& test_case) {
  LoadIntoEngine(test_case.lp);
  vvod_dop();
  TExactProblem exact;
  load_exact_problem(exact);
  exact_finish_from_state(exact);
  TCertificate certificate;
  ASSERT_TRUE(certificate_of_state_basis(exact, certificate));
  ASSERT_EQ(certificate.outcome, test_case.outcome);
  EXPECT_TRUE(certificate_holds(exact, certificate));
  if (test_case.outcome == TOutcome::optimum) {
    mpq_class z = 0;
    for (int j = 0; j < exact.vars; ++j) z += exact.stored_c(j) * certificate.x.at(j);
    EXPECT_EQ(nearest_double(z), test_case.z) << z;
  }
}

class ClassicalInstances : public testing::TestWithParam<ClassicalCase> {};

TEST_P(ClassicalInstances, EndAtKnownOptimum) { ExpectKnownAnswer(GetParam()); }
TEST_P(ClassicalInstances, ExactFinishFromSlackBasisEndsThere) {
  ExpectExactFinishFromSlackBasis(GetParam());
}
TEST_P(ClassicalInstances, ExpectationAgreesWithGlpk) { ExpectGlpkAgrees(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, ClassicalInstances, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ClassicalCase>& info) {
                           return info.param.name;
                         });

// Integer problems whose coefficients span many decades (all inside 32 bits), each the
// smallest that random problems of that kind led to on which the engine went wrong: a chain
// of rows such as x1 <= 20000 x2, x3 <= 30000/7 x1 ties each variable to the next, so that
// tableau entries become products of large and small ratios.
std::vector<ClassicalCase> WideRangeCases() {
  return {
      // x2 <= 0 forces x1 = 0, then x3 = 0: only the origin is feasible; optimum 0 there.
      // The engine once said unbounded.
      {"WideRange_ChainDownToTheOrigin",
       {4,
        3,
        {{1, -20000, 0}, {-30000, 0, 7}, {0, 1, 0}, {0, -9, -50}},
        {0, 0, 0, 0},
        {0, 0, -1},
        {LE, LE, LE, LE}},
       TOutcome::optimum,
       0,
       {0, 0, 0}},
      // Feasible, e.g. at (25000000, 50, 0); the objective is 0, so the optimum is 0.
      // The engine once said infeasible.
      {"WideRange_ChainWithEquality",
       {3, 3, {{-1, 500000, 0}, {-100, 0, 1}, {0, 1, -5000}}, {0, 0, 50}, {0, 0, 0}, {LE, LE, EQ}},
       TOutcome::optimum,
       0,
       {}},
      // Feasible, e.g. at (10000, 50, 0.005); optimum 0. The engine once said infeasible.
      {"WideRange_ChainOfGreaterEqualRows",
       {4,
        3,
        {{1, -200, 0}, {10000, 0, 1}, {0, 1, -10000}, {0, 0, -200}},
        {0, 0, 0, -1},
        {0, 0, 0},
        {GE, GE, GE, LE}},
       TOutcome::optimum,
       0,
       {}},
      // Non-negative costs cannot be unbounded: x1 = 1/2000, x3 >= 1/700, x4 = 0 gives the
      // optimum 1/700. The engine once said unbounded.
      {"WideRange_NonNegativeCosts",
       {4,
        4,
        {{0, 800000, -9, 0}, {-2, 7, 0, 50000}, {2000, 0, 0, 0}, {0, 0, -700000, 4}},
        {0, 0, 1, -1000},
        {0, 0, 1, 1},
        {GE, GE, EQ, LE}},
       TOutcome::optimum,
       1.0 / 700,
       {}},
  };
}

class WideRangeInstances : public testing::TestWithParam<ClassicalCase> {};

TEST_P(WideRangeInstances, EndAtKnownOptimum) { ExpectKnownAnswer(GetParam()); }
TEST_P(WideRangeInstances, ExpectationAgreesWithGlpk) { ExpectGlpkAgrees(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, WideRangeInstances, testing::ValuesIn(WideRangeCases()),
                         [](const testing::TestParamInfo<ClassicalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
