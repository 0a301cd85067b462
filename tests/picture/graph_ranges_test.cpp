// The picture's ranges alone, exact and without widgets: the cone of -c at the optimum and the
// rows shifted to the ends of their b ranges, worked out by hand for small problems; then, on
// random problems of two variables, -c as a combination of the cone's normals with the signs
// the cone allows, and each shifted optimum on its shifted line and on the other line that
// meets it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "picture/graph_sensitivity.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

std::optional<TGraphRanges> RangesOf(const LpProblem& lp) {
  SolveWithEngine(lp);
  return graph_ranges(graph_model_of_last_solve());
}

mpq_class Q(const char* text) {
  mpq_class q(text);
  q.canonicalize();
  return q;
}

TPlanePoint P(const char* x1, const char* x2) { return {Q(x1), Q(x2)}; }

const LpProblem kExample{2,      2,        {{1, 2}, {3, 1}},
                         {8, 9}, {-2, -3}, {RowSense::less_equal, RowSense::less_equal}};

TEST(GraphRanges, TheExamplesConeLiesBetweenTheNormalsOfItsTwoRows) {
  const std::optional<TGraphRanges> ranges = RangesOf(kExample);
  ASSERT_TRUE(ranges);
  const TCostCone& cone = ranges->cone;
  EXPECT_EQ(cone.sides[0].row, 1);
  EXPECT_EQ(cone.sides[0].normal, P("1", "2"));
  EXPECT_EQ(*cone.sides[0].slope, Q("-1/2"));
  EXPECT_EQ(cone.sides[1].row, 2);
  EXPECT_EQ(cone.sides[1].normal, P("3", "1"));
  EXPECT_EQ(*cone.sides[1].slope, -3);
  EXPECT_FALSE(cone.sides[0].both_ways || cone.sides[1].both_ways);
  EXPECT_EQ(cone.caption, "конус −c: наклоны -1/2 (прямая 1) и -3 (прямая 2)");
}

TEST(GraphRanges, TheExamplesRowsSlideTheOptimumAlongTheOtherRow) {
  const std::optional<TGraphRanges> ranges = RangesOf(kExample);
  ASSERT_TRUE(ranges);
  ASSERT_EQ(ranges->shifts.size(), 2u);
  // b1 from 3 to 18: the optimum runs along 3 x1 + x2 = 9 from (3; 0) to (0; 9), by (-1/5; 3/5)
  // per unit of b1.
  const TRowShift& first = ranges->shifts[0];
  EXPECT_EQ(first.low_b, 3);
  EXPECT_EQ(first.high_b, 18);
  EXPECT_EQ(first.low_vertex, P("3", "0"));
  EXPECT_EQ(first.high_vertex, P("0", "9"));
  EXPECT_EQ(first.slide, P("-1/5", "3/5"));
  EXPECT_EQ(first.text, "b1 от 3 до 18: оптимум скользит от (3; 0) до (0; 9)");
  // b2 from 4 to 24: along x1 + 2 x2 = 8 from (0; 4) to (8; 0).
  const TRowShift& second = ranges->shifts[1];
  EXPECT_EQ(second.low_vertex, P("0", "4"));
  EXPECT_EQ(second.high_vertex, P("8", "0"));
  EXPECT_EQ(second.text, "b2 от 4 до 24: оптимум скользит от (0; 4) до (8; 0)");
}

TEST(GraphRanges, AnAxisAnUprightLineAndARowThatIsNotTight) {
  // min -x1 + x2 with x1 <= 3 and x1 + x2 <= 10: the optimum (3; 0) where x1 = 3 meets the x1
  // axis; row 2 is slack there.
  const LpProblem lp{2,       2,       {{1, 0}, {1, 1}},
                     {3, 10}, {-1, 1}, {RowSense::less_equal, RowSense::less_equal}};
  const std::optional<TGraphRanges> ranges = RangesOf(lp);
  ASSERT_TRUE(ranges);
  EXPECT_EQ(ranges->cone.sides[0].row, 1);
  EXPECT_FALSE(ranges->cone.sides[0].slope);
  EXPECT_EQ(ranges->cone.sides[1].axis, 2);
  EXPECT_EQ(ranges->cone.sides[1].normal, P("0", "-1"));
  EXPECT_EQ(ranges->cone.caption, "конус −c: наклоны вертикаль (прямая 1) и 0 (ось x1)");
  EXPECT_EQ(ranges->shifts[0].text, "b1 от 0 до 10: оптимум скользит от (0; 0) до (10; 0)");
  EXPECT_EQ(ranges->shifts[1].text, "b2 от 3 до +∞: оптимум остаётся в (3; 0)");
}

TEST(GraphRanges, AnEqualityLetsMinusCPassItsNormalBothWays) {
  // min x1 + 2 x2 with x1 + x2 = 4 and x1 <= 3: the optimum (3; 1).
  const LpProblem lp{2,      2,      {{1, 1}, {1, 0}},
                     {4, 3}, {1, 2}, {RowSense::equal, RowSense::less_equal}};
  const std::optional<TGraphRanges> ranges = RangesOf(lp);
  ASSERT_TRUE(ranges);
  EXPECT_TRUE(ranges->cone.sides[0].both_ways);
  EXPECT_FALSE(ranges->cone.sides[1].both_ways);
  EXPECT_NE(ranges->cone.sentence.find("в обе стороны"), std::string::npos);
}

TEST(GraphRanges, AGreaterOrEqualRowShiftsWithBAsTyped) {
  // min x1 + 2 x2 with x1 + x2 >= 2 and x2 >= 1 (stored negated): the optimum (1; 1).
  const LpProblem lp{2,      2,      {{1, 1}, {0, 1}},
                     {2, 1}, {1, 2}, {RowSense::greater_equal, RowSense::greater_equal}};
  const std::optional<TGraphRanges> ranges = RangesOf(lp);
  ASSERT_TRUE(ranges);
  const TRowShift& first = ranges->shifts[0];
  // b1 as typed from 1 (x1 = 0) up without end; the picture's line is the stored row, its b -1.
  EXPECT_EQ(first.range.low.value, 1);
  EXPECT_EQ(first.low_b, -1);
  EXPECT_EQ(first.low_vertex, P("0", "1"));
  EXPECT_EQ(first.slide, P("1", "0"));
  EXPECT_EQ(first.text, "b1 от 1 до +∞: оптимум скользит от (0; 1) до бесконечности");
}

TEST(GraphRanges, NoneWithoutAnOptimum) {
  EXPECT_FALSE(RangesOf({1, 2, {{1, -1}}, {1}, {-1, 0}, {RowSense::less_equal}}));
  EXPECT_FALSE(RangesOf(
      {2, 2, {{1, 1}, {1, 1}}, {1, 3}, {1, 1}, {RowSense::less_equal, RowSense::greater_equal}}));
}

// x with a.x = b, exactly.
bool OnLine(const TExactProblem& p, int row, const mpq_class& b, const TPlanePoint& x) {
  return p.stored_a(row - 1, 0) * x.x1 + p.stored_a(row - 1, 1) * x.x2 == b;
}

bool OnSide(const TExactProblem& p, const TConeSide& side, const TPlanePoint& x) {
  if (side.row != 0) return OnLine(p, side.row, p.stored_b(side.row - 1), x);
  return sgn(side.axis == 1 ? x.x1 : x.x2) == 0;
}

TEST(GraphRanges, OnRandomProblemsMinusCIsInTheConeAndEveryShiftedOptimumOnItsLines) {
  int optima = 0;
  for (std::uint64_t k = 0; k < 600; ++k) {
    const RandomRecipe recipe{
        18200 + k, 1 + static_cast<int>(k % 5), 2,
        k % 2 == 0 ? RandomFamily::hidden_feasible_point : RandomFamily::inequalities_only};
    const LpProblem lp = RandomProblem(recipe);
    SCOPED_TRACE(Describe(lp));
    const std::optional<TGraphRanges> ranges = RangesOf(lp);
    if (!ranges) {
      EXPECT_NE(problem.outcome, TOutcome::optimum);
      continue;
    }
    ++optima;
    const TExactProblem& p = certified_problem();
    const TPlanePoint optimum{exact_results.certificate.x.at(0), exact_results.certificate.x.at(1)};
    // -c = w0 n0 + w1 n1 by Cramer's rule; w >= 0 on a side -c may not pass.
    const TConeSide* sides = ranges->cone.sides;
    const TPlanePoint& n0 = sides[0].normal;
    const TPlanePoint& n1 = sides[1].normal;
    const mpq_class det = n0.x1 * n1.x2 - n1.x1 * n0.x2;
    ASSERT_NE(sgn(det), 0);
    const mpq_class c1 = -p.stored_c(0), c2 = -p.stored_c(1);
    const mpq_class w0 = (c1 * n1.x2 - n1.x1 * c2) / det;
    const mpq_class w1 = (n0.x1 * c2 - c1 * n0.x2) / det;
    EXPECT_TRUE(sides[0].both_ways || sgn(w0) >= 0) << w0;
    EXPECT_TRUE(sides[1].both_ways || sgn(w1) >= 0) << w1;
    for (const TConeSide& side : ranges->cone.sides) EXPECT_TRUE(OnSide(p, side, optimum));
    for (const TRowShift& shift : ranges->shifts) {
      const int row = shift.range.row;
      SCOPED_TRACE("b" + std::to_string(row));
      const TConeSide* other = nullptr;  // the other constraint that meets this row there
      for (const TConeSide& side : ranges->cone.sides) {
        if (side.row != row) other = &side;
      }
      const bool tight = sides[0].row == row || sides[1].row == row;
      for (const auto& [finite, b, vertex] :
           {std::tuple{shift.range.low.finite, shift.low_b, shift.low_vertex},
            std::tuple{shift.range.high.finite, shift.high_b, shift.high_vertex}}) {
        if (!finite) continue;
        if (tight) {
          EXPECT_TRUE(OnLine(p, row, b, vertex));
          EXPECT_TRUE(OnSide(p, *other, vertex));
        } else {
          EXPECT_EQ(vertex, optimum);
        }
      }
    }
  }
  EXPECT_GT(optima, 200);
}

}  // namespace
