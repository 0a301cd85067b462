// The exact geometry of the picture alone: the feasible region's corners and rays as fractions
// for the classical cases, then, on many random problems, the corners against every pair of
// lines and the walk's end against the solve's certificate, and the walk against the steps
// window's tableaux.
#include "picture/region_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "picture/graph_model.h"
#include "picture/solve_walk.h"
#include "steps/solve_steps.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

struct Row {
  double a1, a2;
  RowSense sense;
  double b;
};

LpProblem two_variable_problem(const std::vector<Row>& rows, double c1, double c2) {
  LpProblem lp;
  lp.rows = static_cast<int>(rows.size());
  lp.vars = 2;
  for (const Row& r : rows) {
    lp.a.push_back({r.a1, r.a2});
    lp.b.push_back(r.b);
    lp.sense.push_back(r.sense);
  }
  lp.c = {c1, c2};
  return lp;
}

constexpr RowSense le = RowSense::less_equal;
constexpr RowSense ge = RowSense::greater_equal;
constexpr RowSense eq = RowSense::equal;

std::string texts(const std::vector<TPlanePoint>& points) {
  std::string text;
  for (const TPlanePoint& p : points) text += (text.empty() ? "" : " ") + point_text(p);
  return text;
}

// "bounded (0; 0) (3; 0)", "unbounded (0; 2) (0; 0) (2; 0) in (1; 1) out (1; 1)", "empty".
std::string region_text(const TFeasibleRegion& region) {
  if (region.empty) return "empty";
  if (region.bounded) return "bounded " + texts(region.corners);
  return "unbounded " + texts(region.corners) + " in " + point_text(region.incoming_ray) + " out " +
         point_text(region.outgoing_ray);
}

struct RegionCase {
  const char* name;
  std::vector<Row> rows;
  const char* region;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class FeasibleRegion : public testing::TestWithParam<RegionCase> {};

TEST_P(FeasibleRegion, HasExactlyTheseCorners) {
  const RegionCase& c = GetParam();
  LoadIntoEngine(two_variable_problem(c.rows, 1, 1));
  TExactProblem exact;
  load_exact_problem(exact);
  EXPECT_EQ(region_text(feasible_region(exact)), c.region);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeasibleRegion,
    testing::Values(
        RegionCase{"TwoVariableExample",
                   {{1, 2, le, 8}, {3, 1, le, 9}},
                   "bounded (0; 0) (3; 0) (2; 3) (0; 4)"},
        RegionCase{"WithWhatIfRow",
                   {{1, 2, le, 8}, {3, 1, le, 9}, {1, 0, le, 1}},
                   "bounded (0; 0) (1; 0) (1; 7/2) (0; 4)"},
        RegionCase{"FractionalCorner",
                   {{2, 3, le, 7}, {3, 1, le, 5}},
                   "bounded (0; 0) (5/3; 0) (8/7; 11/7) (0; 7/3)"},
        RegionCase{"GreaterEqualRowCutsTheOrigin",
                   {{1, 1, ge, 2}, {1, 0, le, 3}, {0, 1, le, 3}},
                   "bounded (0; 2) (2; 0) (3; 0) (3; 3) (0; 3)"},
        RegionCase{"ThreeLinesThroughOneCorner",
                   {{1, 2, le, 8}, {3, 1, le, 9}, {1, 1, le, 5}},
                   "bounded (0; 0) (3; 0) (2; 3) (0; 4)"},
        RegionCase{"ParallelRows",
                   {{1, 1, le, 4}, {1, 1, le, 2}, {1, 1, ge, 1}},
                   "bounded (0; 1) (1; 0) (2; 0) (0; 2)"},
        RegionCase{"RowWithoutLineThatAlwaysHolds",
                   {{1, 2, le, 8}, {3, 1, le, 9}, {0, 0, le, 5}},
                   "bounded (0; 0) (3; 0) (2; 3) (0; 4)"},
        RegionCase{"RowWithoutLineThatNeverHolds", {{1, 2, le, 8}, {0, 0, le, -5}}, "empty"},
        RegionCase{"WhatIfRowThatCutsNothing",
                   {{1, 2, le, 8}, {3, 1, le, 9}, {1, 1, le, 100}},
                   "bounded (0; 0) (3; 0) (2; 3) (0; 4)"},
        RegionCase{"Infeasible", {{1, 1, le, 1}, {1, 1, ge, 3}}, "empty"},
        RegionCase{
            "EqualityRowMakesASegment", {{1, 1, eq, 4}, {1, 0, le, 3}}, "bounded (0; 4) (3; 1)"},
        RegionCase{"TwoEqualityRowsMakeAPoint", {{1, 0, eq, 2}, {0, 1, eq, 3}}, "bounded (2; 3)"},
        RegionCase{"EqualityThroughTheOriginOnly", {{1, 1, eq, 0}}, "bounded (0; 0)"},
        RegionCase{
            "EqualityRowMakesAHalfLine", {{1, -1, eq, 0}}, "unbounded (0; 0) in (1; 1) out (1; 1)"},
        RegionCase{"Unbounded",
                   {{1, -1, le, 2}, {-1, 1, le, 2}},
                   "unbounded (0; 2) (0; 0) (2; 0) in (1; 1) out (1; 1)"},
        RegionCase{"UnboundedAlongAnAxis",
                   {{1, 1, ge, 2}},
                   "unbounded (0; 2) (2; 0) in (0; 1) out (1; 0)"},
        RegionCase{"WholeQuadrant", {{0, 0, le, 0}}, "unbounded (0; 0) in (0; 1) out (1; 0)"}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(PointText, ExactFractionsOrTheDecimalOfAnUnreadableOne) {
  mpz_class big;
  mpz_ui_pow_ui(big.get_mpz_t(), 10, 50);
  EXPECT_EQ(point_text({1, mpq_class(7, 2)}), "(1; 7/2)");
  EXPECT_EQ(point_text({mpq_class(-25, 2), 0}), "(-25/2; 0)");
  EXPECT_EQ(point_text({mpq_class(big, 3), 1}), "(≈3,333333333e+49; 1)");
}

// --- against references, on random problems -----------------------------------------------

// The reference corners: every point where two independent lines of the rows or axes meet and
// every row holds. In the plane such a point is always a corner of the region, and every
// corner is one.
std::set<std::string> corners_by_pairs(const TExactProblem& p) {
  struct Line {
    mpq_class a1, a2, b;
  };
  std::vector<Line> lines = {{1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < p.rows; ++i) lines.push_back({p.at(i, 0), p.at(i, 1), p.b[i]});
  std::set<std::string> corners;
  for (size_t k = 0; k < lines.size(); ++k) {
    for (size_t l = k + 1; l < lines.size(); ++l) {
      const Line& e = lines[k];
      const Line& f = lines[l];
      const mpq_class det = e.a1 * f.a2 - e.a2 * f.a1;
      if (sgn(det) == 0) continue;
      const TPlanePoint x{(e.b * f.a2 - e.a2 * f.b) / det, (e.a1 * f.b - e.b * f.a1) / det};
      if (satisfies_rows(p, x)) corners.insert(point_text(x));
    }
  }
  return corners;
}

std::set<std::string> corner_set(const TFeasibleRegion& region) {
  std::set<std::string> set;
  for (const TPlanePoint& p : region.corners) set.insert(point_text(p));
  return set;
}

TPlanePoint certified_point(const TCertificate& certificate) {
  return {certificate.x.at(0), certificate.x.at(1)};
}

struct RandomCase {
  const char* name;
  RandomFamily family;
  int rows;
};

void PrintTo(const RandomCase& c, std::ostream* out) { *out << c.name; }

class RandomTwoVariableProblems : public testing::TestWithParam<RandomCase> {};

TEST_P(RandomTwoVariableProblems, RegionMatchesEveryPairOfLinesAndTheCertificate) {
  const RandomCase& c = GetParam();
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const RandomRecipe recipe{seed * 7919 + static_cast<std::uint64_t>(c.rows), c.rows, 2, c.family,
                              seed % 3 == 0};
    SolveWithEngine(RandomProblem(recipe));
    const TExactProblem& p = certified_problem();
    const TCertificate& certificate = exact_results.certificate;
    const TFeasibleRegion region = feasible_region(p);
    SCOPED_TRACE(Describe(recipe));
    EXPECT_EQ(corner_set(region), corners_by_pairs(p));
    EXPECT_EQ(region.corners.size(), corner_set(region).size()) << "a corner twice";
    EXPECT_EQ(region.empty, certificate.outcome == TOutcome::infeasible);
    if (region.empty) continue;
    // Counter-clockwise and convex: every turn of a region with an area goes left.
    const std::vector<TPlanePoint>& v = region.corners;
    if (region.bounded && v.size() >= 3) {
      for (size_t k = 0; k < v.size(); ++k) {
        const TPlanePoint &a = v[k], &b = v[(k + 1) % v.size()], &d = v[(k + 2) % v.size()];
        EXPECT_GT(sgn((b.x1 - a.x1) * (d.x2 - a.x2) - (b.x2 - a.x2) * (d.x1 - a.x1)), 0);
      }
    }
    if (certificate.outcome == TOutcome::optimum) {
      // The minimum of a linear function over a polygon sits at a corner.
      ASSERT_TRUE(region.bounded || !v.empty());
      auto z_at = [&p](const TPlanePoint& x) -> mpq_class {
        return p.stored_c(0) * x.x1 + p.stored_c(1) * x.x2;
      };
      mpq_class best = z_at(v[0]);
      for (const TPlanePoint& x : v) best = std::min(best, z_at(x));
      EXPECT_EQ(best, exact_results.z);
    }
    if (certificate.outcome == TOutcome::unbounded) {
      EXPECT_FALSE(region.bounded);
    }
  }
}

TEST_P(RandomTwoVariableProblems, WalkEndsAtTheCertifiedPoint) {
  const RandomCase& c = GetParam();
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const RandomRecipe recipe{seed * 7919 + static_cast<std::uint64_t>(c.rows), c.rows, 2, c.family,
                              seed % 3 == 0};
    SolveWithEngine(RandomProblem(recipe));
    TSolveSteps steps;
    steps.take_last_solve();
    const std::vector<TWalkPoint> walk = solve_walk(steps);
    SCOPED_TRACE(Describe(recipe));
    // Every step has its basic solution, the start first.
    ASSERT_EQ(walk.size(), static_cast<size_t>(solve_record.count) + 1);
    EXPECT_EQ(walk.front().point, (TPlanePoint{0, 0}));
    const TOutcome outcome = exact_results.certificate.outcome;
    if (outcome == TOutcome::infeasible) {
      EXPECT_FALSE(walk.back().feasible);
      continue;
    }
    EXPECT_EQ(walk.back().point, certified_point(exact_results.certificate));
    EXPECT_TRUE(walk.back().feasible);
    // Once feasible, the method stays in the region.
    const auto first_feasible =
        std::find_if(walk.begin(), walk.end(), [](const TWalkPoint& w) { return w.feasible; });
    for (auto w = first_feasible; w != walk.end(); ++w) EXPECT_TRUE(w->feasible) << w->step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, RandomTwoVariableProblems,
    testing::Values(RandomCase{"AnySense3", RandomFamily::any_sense, 3},
                    RandomCase{"AnySense6", RandomFamily::any_sense, 6},
                    RandomCase{"HiddenPoint5", RandomFamily::hidden_feasible_point, 5},
                    RandomCase{"InequalitiesOnly8", RandomFamily::inequalities_only, 8},
                    RandomCase{"FeasibleOrigin10", RandomFamily::feasible_origin, 10}),
    [](const testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

// Problems whose first phase the picture once drew apart from the steps window: x0 weighed by
// the powers of 2 of the loop's scaling, and a first phase that the exact method begins again
// after the loop's ended by a pivot.
struct WalkCase {
  const char* name;
  std::vector<Row> rows;
  double c1, c2;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class FirstPhaseWalks : public testing::TestWithParam<WalkCase> {};

// Every pass of the steps window has its point in the walk, the basic solution of the tableau
// that the steps window shows; none of them lies outside x1, x2 >= 0, as no basic solution of
// a first phase can; the last is the certified optimum.
TEST_P(FirstPhaseWalks, AreTheStepsWindowsBasicSolutions) {
  const WalkCase& c = GetParam();
  SolveWithEngine(two_variable_problem(c.rows, c.c1, c.c2));
  ASSERT_EQ(exact_results.certificate.outcome, TOutcome::optimum);
  TSolveSteps steps;
  steps.take_last_solve();
  const std::vector<TWalkPoint> walk = graph_model_of_last_solve().walk;
  ASSERT_EQ(static_cast<long>(walk.size()), steps.pass_count());
  for (long k = 0; k < steps.pass_count(); ++k) {
    SCOPED_TRACE("pass " + std::to_string(k + 1));
    const auto shown = steps.shown_pass(k);
    ASSERT_TRUE(shown.has_value());
    const TPlanePoint basic{shown->tableau.value(1), shown->tableau.value(2)};
    EXPECT_EQ(walk[k].step, k);
    EXPECT_EQ(point_text(walk[k].point), point_text(basic));
    EXPECT_GE(walk[k].point.x1, 0);
    EXPECT_GE(walk[k].point.x2, 0);
  }
  EXPECT_EQ(walk.back().point, certified_point(exact_results.certificate));
  EXPECT_TRUE(walk.back().feasible);
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, FirstPhaseWalks,
    testing::Values(
        // Once drawn "шаг 2 — (0; −12998)": x0 with a column of -1 where the loop weighs it.
        WalkCase{"ScaledFirstPhase", {{0, 1, ge, 2}, {10000, 0, ge, 13000}}, 2, 2},
        // Once stopped at step 2, outside the region, of the steps window's 5 passes.
        WalkCase{"FirstPhaseBegunAgain",
                 {{0, 618615248, ge, 1}, {1881710359, -2, ge, 1229655429}, {0, 0, ge, -1911740823}},
                 1,
                 0}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The exact finish's steps: from a basis the loop never leaves (here one naming x0, which
// makes it begin again from the slack basis), replayed like the loop's own.
TEST(ExactFinishWalk, EndsAtTheCertifiedPoint) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const RandomRecipe recipe{seed * 6151, 5, 2, RandomFamily::hidden_feasible_point,
                              seed % 2 == 0};
    const LpProblem lp = RandomProblem(recipe);
    LoadIntoEngine(lp);
    vvod_dop();
    float_solve();
    problem.basis_vars[1] = lp.vars + lp.rows + 2;
    TExactProblem exact;
    load_exact_problem(exact);
    exact_finish_from_state(exact);
    TCertificate certificate;
    SCOPED_TRACE(Describe(recipe));
    ASSERT_TRUE(certificate_of_state_basis(exact, certificate));
    // The steps replay the solve as the engine leaves it.
    exact_results.loaded_problem = exact;
    exact_results.certificate = certificate;
    problem.outcome = certificate.outcome;
    TSolveSteps steps;
    steps.take_last_solve();
    const std::vector<TWalkPoint> walk = solve_walk(steps);
    ASSERT_EQ(walk.size(), static_cast<size_t>(solve_record.count) + 1);
    if (certificate.outcome == TOutcome::infeasible) {
      EXPECT_FALSE(walk.back().feasible);
    } else {
      EXPECT_EQ(walk.back().point, certified_point(certificate));
    }
  }
}

}  // namespace
