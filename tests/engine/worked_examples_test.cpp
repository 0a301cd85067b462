// The tableau, the step and the loop on small worked examples whose every number is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "engine/solve_record.h"
#include "engine/solve_work.h"
#include "tests/support/load_problem.h"

namespace {

// minimise -2 x1 - 3 x2 subject to x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at (2, 3).
void load_two_variable_example() { load_problem({{{1, 2}, 8}, {{3, 1}, 9}}, {-2, -3}); }

std::vector<double> tableau_row(int i, int last_col) {
  std::vector<double> row;
  for (int j = 1; j <= last_col; ++j) row.push_back(problem.tableau[i][j]);
  return row;
}

std::vector<int> list(const int* values, int count) { return {values + 1, values + 1 + count}; }

// Writes down every notification, in order.
class RecordingListener : public TEngineListener {
 public:
  RecordingListener() { set_engine_listener(this); }
  ~RecordingListener() override { set_engine_listener(nullptr); }
  void solution_found(double z) override { log.push_back("found " + std::to_string(int(z))); }
  void show_what_if() override { log.push_back("what-if"); }
  void outcome_reached(TOutcome outcome) override {
    log.push_back("outcome " + std::to_string(static_cast<int>(outcome)));
  }
  void refresh() override { log.push_back("refresh"); }
  std::vector<std::string> log;
};

TEST(Tableau, StartsWithSlacksBasicAndTheObjectiveBelow) {
  load_two_variable_example();
  EXPECT_EQ(tableau_row(1, 5), (std::vector<double>{1, 2, 1, 0, 8}));
  EXPECT_EQ(tableau_row(2, 5), (std::vector<double>{3, 1, 0, 1, 9}));
  EXPECT_EQ(tableau_row(3, 5), (std::vector<double>{-2, -3, 0, 0, 0}));
  EXPECT_EQ(list(problem.free_vars, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(list(problem.basis_vars, 2), (std::vector<int>{3, 4}));
}

TEST(Tableau, RebuildingAfterPivotsGivesTheSameTableau) {
  load_two_variable_example();
  std::vector<std::vector<double>> first;
  for (int i = 1; i <= 3; ++i) first.push_back(tableau_row(i, 5));
  solve();
  problem.tab_rows = 2;  // forget the reserved what-if row
  vvod_dop();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(tableau_row(i, 5), first[i - 1]);
  EXPECT_EQ(list(problem.free_vars, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(list(problem.basis_vars, 2), (std::vector<int>{3, 4}));
}

TEST(Tableau, ListsAfterConstructionOfTwoRowsAndThreeVariables) {
  load_problem({{{1, 1, 1}, 1}, {{1, 1, 1}, 1}}, {1, 1, 1});
  EXPECT_EQ(list(problem.free_vars, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list(problem.basis_vars, 2), (std::vector<int>{4, 5}));
}

struct PricingCase {
  std::vector<double> costs;
  int expected_col;  // 0: the optimum is found
};

class Pricing : public testing::TestWithParam<PricingCase> {};

TEST_P(Pricing, ChoosesTheMostNegativeCostTiesToTheHigherColumn) {
  const PricingCase& test = GetParam();
  std::vector<LoadedRow> rows = {{std::vector<double>(test.costs.size(), 1.0), 10}};
  load_problem(rows, test.costs);
  action1();
  if (test.expected_col == 0) {
    // The step only proposes the optimum; the solve announces it once it is certified.
    EXPECT_FALSE(problem.solution_found);
    solve();
    EXPECT_TRUE(problem.solution_found);
    EXPECT_TRUE(problem.solve_done);
    EXPECT_EQ(problem.outcome, TOutcome::optimum);
  } else {
    EXPECT_FALSE(problem.solution_found);
    EXPECT_EQ(problem.pivot_col, test.expected_col);
    EXPECT_EQ(problem.entering_var, test.expected_col);
  }
}

INSTANTIATE_TEST_SUITE_P(Costs, Pricing,
                         testing::Values(PricingCase{{-2, -3}, 2}, PricingCase{{-3, -3}, 2},
                                         PricingCase{{0, 5, 0}, 0}, PricingCase{{-1}, 1},
                                         PricingCase{{4}, 0}, PricingCase{{-1e-12, 3}, 0}));

struct RatioCase {
  std::vector<double> column;
  std::vector<double> rhs;
  int expected_row;  // 0: unbounded
};

class RatioTest : public testing::TestWithParam<RatioCase> {};

TEST_P(RatioTest, ChoosesTheSmallestQuotientTiesToTheLowerRow) {
  const RatioCase& test = GetParam();
  std::vector<LoadedRow> rows;
  for (size_t i = 0; i < test.column.size(); ++i) rows.push_back({{test.column[i]}, test.rhs[i]});
  load_problem(rows, {-1});
  action1();
  action2();
  if (test.expected_row == 0) {
    // Proposed, not yet certified: the certified solve decides (see NoiseSizedEntry below).
    EXPECT_EQ(solve_work.candidate, TOutcome::unbounded);
    EXPECT_FALSE(problem.solve_done);
  } else {
    EXPECT_EQ(problem.pivot_row, test.expected_row);
    EXPECT_EQ(problem.basis_vars[test.expected_row], 1);
    EXPECT_EQ(problem.free_vars[1], 1 + test.expected_row);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RatioTest,
    testing::Values(RatioCase{{1, 3}, {8, 9}, 2}, RatioCase{{2, 1}, {8, 4}, 1},
                    // a zero right-hand side is the smallest quotient, not a row to skip
                    RatioCase{{1, 5}, {8, 0}, 2},
                    // noise in the column is not a pivot
                    RatioCase{{1e-17, 2}, {1, 8}, 2}, RatioCase{{-1, 0}, {3, 4}, 0},
                    RatioCase{{1e-12}, {5}, 0}));

// The floating-point step takes an entry of 1e-12 for noise and proposes "unbounded"; in
// exact arithmetic 1e-12 x1 <= 5 bounds x1 at 5e12, and the certified solve says so (scaling
// brings the entry near 1, so the loop itself may already find it).
TEST(RatioTest, NoiseSizedEntryStillBoundsExactly) {
  load_problem({{{1e-12}, 5}}, {-1});
  solve();
  EXPECT_EQ(problem.outcome, TOutcome::optimum);
  EXPECT_EQ(fraction_text(exact_results.z), "-5000000000000");
}

TEST(TwoVariableExample, TwoPivotsThenTheOptimumInThreePasses) {
  load_two_variable_example();
  RecordingListener listener;
  solve();
  EXPECT_EQ(listener.log, (std::vector<std::string>{"refresh", "refresh", "found -13", "what-if",
                                                    "outcome 1", "refresh"}));
  EXPECT_EQ(problem.z_value, -13.0);
  EXPECT_EQ(list(problem.basis_vars, 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(list(problem.free_vars, 2), (std::vector<int>{4, 3}));
  EXPECT_DOUBLE_EQ(problem.x_values[1], 2.0);
  EXPECT_DOUBLE_EQ(problem.x_values[2], 3.0);
  EXPECT_EQ(problem.x_values[3], 0.0);
  EXPECT_EQ(problem.x_values[4], 0.0);
  EXPECT_EQ(problem.tab_rows, 3);  // one row reserved for a what-if constraint
  EXPECT_EQ(problem.entry_rows, 2);
}

// The steps the solve records, for the window that shows them: (kind, entering, row).
std::vector<std::string> recorded_steps() {
  std::vector<std::string> steps;
  for (int k = 0; k < solve_record.count; ++k) {
    const TRecordedStep& s = solve_record.steps[k];
    steps.push_back(std::to_string(static_cast<int>(s.kind)) + " x" +
                    std::to_string(s.entering_var) + " r" + std::to_string(s.leaving_row) +
                    (s.lexicographic ? " lexicographic" : "") + (s.exact ? " exact" : ""));
  }
  return steps;
}

TEST(SolveRecord, HoldsEveryPivotOfBothPhases) {
  load_two_variable_example();
  solve();
  // second phase: x2 enters on row 1, then x1 on row 2
  EXPECT_EQ(recorded_steps(), (std::vector<std::string>{"4 x2 r1", "4 x1 r2"}));
  EXPECT_EQ(solve_record.total, 2);
  // x1 + x2 >= 2, minimise x1 + x2: x0 (variable n+m+2 = 5) enters row 1, x2 replaces it.
  load_problem({{{-1, -1}, -2}}, {1, 1});
  solve();
  EXPECT_EQ(recorded_steps(), (std::vector<std::string>{"1 x5 r1", "2 x2 r1"}));
  // an equality row's slack leaves first
  load_problem({{{1, 1}, 4, true}}, {1, 2});
  solve();
  ASSERT_GE(solve_record.count, 1);
  EXPECT_EQ(solve_record.steps[0].kind, TStepKind::equality_slack_out);
}

TEST(TwoVariableExample, FirstStepChoosesColumnTwoAndRowOne) {
  load_two_variable_example();
  action1();
  EXPECT_EQ(problem.pivot_col, 2);
  EXPECT_EQ(problem.entering_var, 2);
  action2();
  EXPECT_EQ(problem.pivot_row, 1);
  action3();
  EXPECT_EQ(tableau_row(1, 5), (std::vector<double>{0.5, 1, 0.5, 0, 4}));
  action4();
  EXPECT_EQ(tableau_row(2, 5), (std::vector<double>{2.5, 0, -0.5, 1, 5}));
  EXPECT_EQ(tableau_row(3, 5), (std::vector<double>{-0.5, 0, 1.5, 0, 12}));
  EXPECT_EQ(problem.x_values[2], 4.0);
  EXPECT_EQ(problem.x_values[4], 5.0);
}

TEST(SolveLoop, OptimumAtTheOriginShowsTheStartingBasis) {
  load_problem({{{1, 1}, 4}, {{2, -1}, 3}}, {1, 0});
  problem.x_values[1] = 99;  // left over from an earlier solve
  RecordingListener listener;
  solve();
  EXPECT_EQ(listener.log, (std::vector<std::string>{"found 0", "what-if", "outcome 1", "refresh"}));
  EXPECT_EQ(problem.x_values[1], 0.0);
  EXPECT_EQ(problem.x_values[3], 4.0);
  EXPECT_EQ(problem.x_values[4], 3.0);
}

TEST(SolveLoop, DoesNothingOnceDone) {
  load_two_variable_example();
  solve();
  const TProblemState after = problem;
  RecordingListener listener;
  solve();
  EXPECT_TRUE(listener.log.empty());
  EXPECT_EQ(problem.tab_rows, after.tab_rows);
  EXPECT_EQ(list(problem.basis_vars, 2), list(after.basis_vars, 2));
}

TEST(SolveLoop, UnboundedReservesTheWhatIfRowToo) {
  load_problem({{{1, -1}, 2}}, {-1, -1});
  RecordingListener listener;
  solve();
  EXPECT_EQ(problem.outcome, TOutcome::unbounded);
  EXPECT_TRUE(problem.solve_done);
  EXPECT_FALSE(problem.solution_found);
  EXPECT_EQ(problem.tab_rows, 2);
  EXPECT_EQ(listener.log.back(), "refresh");
  EXPECT_NE(std::find(listener.log.begin(), listener.log.end(), "what-if"), listener.log.end());
}

TEST(SolveLoop, InfeasibleOnlyEndsTheSolve) {
  load_problem({{{1}, 1}, {{-1}, -3}}, {1});  // x1 <= 1 and x1 >= 3
  RecordingListener listener;
  solve();
  EXPECT_EQ(problem.outcome, TOutcome::infeasible);
  EXPECT_TRUE(problem.solve_done);
  EXPECT_FALSE(problem.solution_found);
  EXPECT_EQ(problem.tab_rows, 2);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"outcome 2"}));
}

// The equality step proposes "infeasible" before any pass, and the exact finish finds the
// optimum: its results are refreshed all the same, as after the pass that ends a loop.
TEST(SolveLoop, AnOptimumWithoutAPassIsRefreshed) {
  load_problem({{{-3, -7015256}, -18890855, true}, {{-52538828, 3}, 0}, {{0, 2}, 0, true}}, {2, 1});
  RecordingListener listener;
  solve();
  ASSERT_EQ(problem.outcome, TOutcome::optimum);
  EXPECT_EQ(solve_work.passes, 0);
  EXPECT_TRUE(solve_work.exact_finish_used);
  EXPECT_EQ(listener.log.back(), "refresh");
  EXPECT_EQ(fraction_text(exact_value(1)), "18890855/3");
}

TEST(SolveLoop, WhatIfRowSolvesOnTopOfTheFirstSolution) {
  load_two_variable_example();
  solve();
  // x1 <= 1 into the reserved row: z = -12.5 at (1, 3.5).
  const int m = problem.tab_rows;
  problem.a_matrix[m][1] = 1;
  problem.a_matrix[m][2] = 0;
  problem.b_vector[m] = 1;
  vvod_dop();
  problem.solution_found = problem.solve_done = false;
  solve();
  EXPECT_EQ(problem.outcome, TOutcome::optimum);
  EXPECT_DOUBLE_EQ(problem.z_value, -12.5);
  EXPECT_DOUBLE_EQ(problem.x_values[1], 1.0);
  EXPECT_DOUBLE_EQ(problem.x_values[2], 3.5);
  EXPECT_EQ(problem.tab_rows, 4);
}

TEST(Capacity, CountsTheFirstPhaseAndTheReservedRow) {
  EXPECT_TRUE(problem_fits(3, 3));
  EXPECT_TRUE(problem_fits(48, 49));
  EXPECT_FALSE(problem_fits(49, 49));
  EXPECT_TRUE(problem_fits(96, 1));
  EXPECT_FALSE(problem_fits(97, 1));
  EXPECT_TRUE(problem_fits(1, 96));
  EXPECT_FALSE(problem_fits(1, 97));
  EXPECT_FALSE(problem_fits(0, 3));
  EXPECT_FALSE(problem_fits(3, 0));
}

TEST(Capacity, ProceduresStayInsideTheArraysForAnyCounts) {
  problem = TProblemState{};
  problem.tab_rows = 100;
  problem.tab_vars = 100;
  vvod_dop();
  solve();
  EXPECT_EQ(problem.outcome, TOutcome::pending);
  problem.tab_rows = -5;
  vvod_dop();
  action1();
  action2();
  action3();
  action4();
  EXPECT_FALSE(problem.solve_done);
}

}  // namespace
