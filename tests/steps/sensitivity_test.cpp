// The ranges of b and c over which the final basis stays optimal, without widgets: worked out by
// hand for small problems; against GLPK's glp_analyze_bound and glp_analyze_coef on thousands of
// random nondegenerate optima; and exactly, by the judge: at every finite end the same basis
// still has a certificate of optimality for the changed problem, just beyond it none, and a
// solve there proves its answer with another basis. The what-if check, inside a range, gives
// what a solve of the changed problem gives.
#include "steps/sensitivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "exact/certificate.h"
#include "exact/exact_texts.h"
#include "steps/sensitivity_text.h"
#include "steps/solve_steps.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/glpk_test_environment.h"
#include "tests/support/lp_problem.h"

namespace {

[[maybe_unused]] testing::Environment* const glpk = QuietGlpkForTests();

mpq_class Q(const char* text) {
  mpq_class q(text);
  q.canonicalize();
  return q;
}

// A solve of `lp` as the window would show it: the engine's solve, its steps taken.
struct Solved {
  TSolveSteps steps;
  std::optional<TSensitivity> ranges;
  const TStepTableau* final_tableau = nullptr;
};

void Solve(const LpProblem& lp, Solved& solved) {
  SolveWithEngine(lp);
  solved.steps.take_last_solve();
  solved.ranges = sensitivity_of(solved.steps);
  solved.final_tableau = solved.steps.final_tableau();
}

// One end as the tables below write it: "" for no end, else value, z there and the variable.
struct End {
  const char* value;
  const char* z;
  int var;
};

void ExpectEnd(const TRangeEnd& end, const End& expected, const std::string& what) {
  SCOPED_TRACE(what);
  if (expected.value[0] == '\0') {
    EXPECT_FALSE(end.finite);
    EXPECT_EQ(end.var, 0);
    return;
  }
  ASSERT_TRUE(end.finite);
  EXPECT_EQ(end.value, Q(expected.value));
  EXPECT_EQ(end.z, Q(expected.z));
  EXPECT_EQ(end.var, expected.var);
}

struct RowCase {
  const char* b;
  const char* dual;
  End low, high;
};
struct CostCase {
  const char* c;
  bool basic;
  const char* reduced_cost;
  End low, high;
};
struct HandCase {
  const char* name;
  LpProblem lp;
  std::vector<RowCase> rows;
  std::vector<CostCase> costs;
  bool degenerate;
};

// Worked out on paper from each final tableau (see the comments).
const HandCase kHandCases[] = {
    // The two-variable example: min -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9, optimum
    // (2; 3), z = -13. Final rows x2 = 3 - 3/5 x3 + 1/5 x4, x1 = 2 + 1/5 x3 - 2/5 x4, reduced
    // costs 7/5 and 1/5. b1 moves x2 by 3/5 and x1 by -1/5 per unit: from 3 (x2 = 0) to 18
    // (x1 = 0), z = -13 - 7/5 (b1 - 8). b2 moves them by -1/5 and 2/5: from 4 (x1 = 0) to 24
    // (x2 = 0). c1 may rise by (1/5)/(2/5) = 1/2 before x4 enters and fall by (7/5)/(1/5) = 7
    // before x3 does; c2 may rise by (7/5)/(3/5) = 7/3 (x3) and fall by (1/5)/(1/5) = 1 (x4).
    {"TwoVariableExample",
     {2, 2, {{1, 2}, {3, 1}}, {8, 9}, {-2, -3}, {RowSense::less_equal, RowSense::less_equal}},
     {{"8", "-7/5", {"3", "-6", 2}, {"18", "-27", 1}},
      {"9", "-1/5", {"4", "-12", 1}, {"24", "-16", 2}}},
     {{"-2", true, "0", {"-9", "-27", 3}, {"-3/2", "-12", 4}},
      {"-3", true, "0", {"-4", "-16", 4}, {"-2/3", "-6", 3}}},
     false},
    // min x1 + x2, x1 + x2 >= 2: x2 = 2 at the optimum, x1 non-basic with reduced cost 0. The
    // row is stored as -x1 - x2 <= -2; b as typed may fall to 0, where x2 leaves, and rise
    // freely, z = b. c2 may rise by 0 (x1 enters) and fall by 1 (x3 enters); c1 may fall by
    // its reduced cost 0.
    {"GreaterOrEqualRowAndAZeroReducedCost",
     {1, 2, {{1, 1}}, {2}, {1, 1}, {RowSense::greater_equal}},
     {{"2", "1", {"0", "0", 2}, {"", "", 0}}},
     {{"1", false, "0", {"1", "2", 1}, {"", "", 0}},
      {"1", true, "0", {"0", "0", 3}, {"1", "2", 1}}},
     true},
    // min x1 + 2 x2, x1 + x2 = 4, x1 <= 3: x1 = 3 - x4, x2 = 1 - x3 + x4, z = 5 - 2 x3 + x4 (x3,
    // the equality's slack, never enters). b1 moves x2 alone, by 1: from 3 up; b2 moves x1 by
    // 1 and x2 by -1: from 0 to 4. c1 may rise by 1 before x4 enters, c2 fall by 1.
    {"EqualityRow",
     {2, 2, {{1, 1}, {1, 0}}, {4, 3}, {1, 2}, {RowSense::equal, RowSense::less_equal}},
     {{"4", "2", {"3", "3", 2}, {"", "", 0}}, {"3", "-1", {"0", "8", 1}, {"4", "4", 2}}},
     {{"1", true, "0", {"", "", 0}, {"2", "8", 4}}, {"2", true, "0", {"1", "4", 4}, {"", "", 0}}},
     false},
    // A row that is not tight: min -x1, x1 <= 4, x1 + x2 <= 10. Row 2's slack x4 = 6 is basic:
    // b2 may fall by 6, where x4 leaves, and rise freely, z unchanged. x2 is non-basic with
    // reduced cost 0 (z does not see it).
    {"ARowThatIsNotTight",
     {2, 2, {{1, 0}, {1, 1}}, {4, 10}, {-1, 0}, {RowSense::less_equal, RowSense::less_equal}},
     {{"4", "-1", {"0", "0", 1}, {"10", "-10", 4}}, {"10", "0", {"4", "-4", 4}, {"", "", 0}}},
     {{"-1", true, "0", {"", "", 0}, {"0", "0", 3}},
      {"0", false, "0", {"0", "-4", 2}, {"", "", 0}}},
     true},
};

class HandWorked : public testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, RangesAreThoseWorkedOutOnPaper) {
  const HandCase& c = GetParam();
  Solved solved;
  Solve(c.lp, solved);
  ASSERT_TRUE(solved.ranges);
  const TSensitivity& s = *solved.ranges;
  ASSERT_EQ(s.rows.size(), c.rows.size());
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const std::string what = "b" + std::to_string(i + 1);
    EXPECT_EQ(s.rows[i].row, static_cast<int>(i) + 1);
    EXPECT_EQ(s.rows[i].b, Q(c.rows[i].b)) << what;
    EXPECT_EQ(s.rows[i].dual, Q(c.rows[i].dual)) << what;
    ExpectEnd(s.rows[i].low, c.rows[i].low, what + " low");
    ExpectEnd(s.rows[i].high, c.rows[i].high, what + " high");
  }
  ASSERT_EQ(s.costs.size(), c.costs.size());
  for (size_t j = 0; j < c.costs.size(); ++j) {
    const std::string what = "c" + std::to_string(j + 1);
    EXPECT_EQ(s.costs[j].c, Q(c.costs[j].c)) << what;
    EXPECT_EQ(s.costs[j].basic, c.costs[j].basic) << what;
    EXPECT_EQ(s.costs[j].reduced_cost, Q(c.costs[j].reduced_cost)) << what;
    ExpectEnd(s.costs[j].low, c.costs[j].low, what + " low");
    ExpectEnd(s.costs[j].high, c.costs[j].high, what + " high");
  }
  EXPECT_EQ(s.degenerate, c.degenerate);
}

INSTANTIATE_TEST_SUITE_P(Problems, HandWorked, testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SensitivityOutcomes, OnlyAnOptimumHasRanges) {
  const LpProblem infeasible{1, 1, {{1}}, {-1}, {1}, {RowSense::less_equal}};
  const LpProblem unbounded{1, 1, {{-1}}, {1}, {-1}, {RowSense::less_equal}};
  for (const LpProblem& lp : {infeasible, unbounded}) {
    Solved solved;
    Solve(lp, solved);
    EXPECT_FALSE(solved.ranges);
    EXPECT_EQ(sensitivity_plain_text(solved.steps), "");
  }
  TSolveSteps never_solved;
  EXPECT_FALSE(sensitivity_of(never_solved));
}

TEST(SensitivityOutcomes, ATableauThatIsNotOptimalHasNoRanges) {
  Solved solved;
  Solve(kHandCases[0].lp, solved);
  // The starting tableau of the example: x1 and x2 may still enter at negative cost.
  const TStepTableau start = starting_tableau(solved.steps.exact_problem());
  EXPECT_FALSE(sensitivity(solved.steps.exact_problem(), start, {false, false, false}));
}

TEST(WhatIf, InsideARangeMovesZAndTheValuesLinearlyOutsideItNamesTheEnd) {
  Solved solved;
  Solve(kHandCases[0].lp, solved);
  const TStepTableau& t = *solved.final_tableau;
  const TSensitivity& s = *solved.ranges;
  // b1 = 10: x2 = 3 + 3/5 * 2, x1 = 2 - 1/5 * 2, z = -13 - 7/5 * 2.
  TWhatIf w = what_if_rhs(t, s, 1, 10);
  ASSERT_TRUE(w.in_range);
  EXPECT_EQ(w.z, Q("-79/5"));
  EXPECT_EQ(w.values[1], Q("8/5"));
  EXPECT_EQ(w.values[2], Q("21/5"));
  EXPECT_EQ(w.values[3], 0);
  // The ends belong to the range; beyond them the basis changes.
  EXPECT_TRUE(what_if_rhs(t, s, 1, 18).in_range);
  EXPECT_TRUE(what_if_rhs(t, s, 1, 3).in_range);
  w = what_if_rhs(t, s, 1, Q("181/10"));
  EXPECT_FALSE(w.in_range);
  EXPECT_EQ(w.passed, +1);
  EXPECT_EQ(what_if_rhs(t, s, 1, Q("29/10")).passed, -1);
  // c2 = -1: the point stays, z = -2 * 2 - 1 * 3.
  w = what_if_cost(t, s, 2, -1);
  ASSERT_TRUE(w.in_range);
  EXPECT_EQ(w.z, -7);
  EXPECT_EQ(w.values[1], 2);
  EXPECT_EQ(w.values[2], 3);
  EXPECT_EQ(what_if_cost(t, s, 2, 0).passed, +1);
  EXPECT_EQ(what_if_cost(t, s, 1, -10).passed, -1);
}

TEST(WhatIf, AGreaterOrEqualRowMovesWithBAsTyped) {
  Solved solved;
  Solve(kHandCases[1].lp, solved);
  // x1 + x2 >= 5: x2 = 5, z = 5.
  const TWhatIf w = what_if_rhs(*solved.final_tableau, *solved.ranges, 1, 5);
  ASSERT_TRUE(w.in_range);
  EXPECT_EQ(w.z, 5);
  EXPECT_EQ(w.values[2], 5);
  EXPECT_EQ(what_if_rhs(*solved.final_tableau, *solved.ranges, 1, -1).passed, -1);
}

// --- random problems ---------------------------------------------------------------------------

// Problems of `rows` rows with a nondegenerate optimum: every basic value above 0, every reduced
// cost of a variable that may enter above 0, so that the optimal basis is the only one.
std::vector<LpProblem> NondegenerateOptima(int rows, int count) {
  static const RandomFamily kFamilies[] = {RandomFamily::hidden_feasible_point,
                                           RandomFamily::any_sense, RandomFamily::inequalities_only,
                                           RandomFamily::feasible_origin};
  std::vector<LpProblem> problems;
  for (std::uint64_t k = 0; static_cast<int>(problems.size()) < count && k < 40000; ++k) {
    RandomRecipe recipe;
    recipe.seed = 181000000ULL + 10000ULL * static_cast<std::uint64_t>(rows) + k;
    recipe.rows = rows;
    recipe.vars = 1 + static_cast<int>(k % 8);
    recipe.family = kFamilies[(k / 8) % 4];
    recipe.nonnegative_costs = (k / 32) % 2 == 1;
    const LpProblem lp = RandomProblem(recipe);
    Solved solved;
    Solve(lp, solved);
    if (solved.ranges && !solved.ranges->degenerate) problems.push_back(lp);
  }
  return problems;
}

constexpr int kProblemsPerRowCount = 400;  // rows 1..8: 3,200 problems

// Our variable v (1..n decision, n+i row i's slack) in GLPK's numbering.
int GlpkVar(int v, int rows, int vars) { return v <= vars ? rows + v : v - vars; }

bool Close(double glpk_value, const mpq_class& exact) {
  const double ours = nearest_double(exact);
  return std::fabs(glpk_value - ours) <= 1e-7 * std::max(1.0, std::fabs(ours));
}

// The change of row i's stored b at which basic variable v reaches 0, or nothing when b does not
// move it; for the ties GLPK may break otherwise than we do.
std::optional<mpq_class> RowLimitOf(const TStepTableau& t, int i, int v) {
  const int r = t.row_of(v);
  if (r == 0 || sgn(t.at(r, t.vars + i)) == 0) return std::nullopt;
  return -t.at(r, t.b_col()) / t.at(r, t.vars + i);
}

// The change of basic x_j's cost at which non-basic v's reduced cost reaches 0.
std::optional<mpq_class> CostLimitOf(const TStepTableau& t, int j, int v) {
  const int r = t.row_of(j);
  if (r == 0 || t.slot_of(v) == 0 || sgn(t.at(r, v)) == 0) return std::nullopt;
  return t.at(t.z_row(), v) / t.at(r, v);
}

class AgainstGlpk : public testing::TestWithParam<int> {};

TEST_P(AgainstGlpk, EveryEndAndEveryLimitingVariableAgree) {
  const int rows = GetParam();
  const std::vector<LpProblem> problems = NondegenerateOptima(rows, kProblemsPerRowCount);
  ASSERT_EQ(static_cast<int>(problems.size()), kProblemsPerRowCount);
  for (size_t k = 0; k < problems.size(); ++k) {
    const LpProblem& lp = problems[k];
    SCOPED_TRACE("problem " + std::to_string(k) + ": " + Describe(lp));
    Solved solved;
    Solve(lp, solved);
    const TStepTableau& t = *solved.final_tableau;
    const TSensitivity& s = *solved.ranges;
    const GlpkSensitivity g = AnalyzeWithGlpk(lp);
    ASSERT_TRUE(g.optimal);
    ASSERT_TRUE(Close(g.z, t.z()));
    const int m = lp.rows, n = lp.vars;
    // The optimum is unique, and so is its basis: GLPK's must be ours.
    for (int i = 1; i <= m; ++i)
      ASSERT_EQ(g.rows[i - 1].basic, t.row_of(n + i) != 0) << "row " << i;
    for (int j = 1; j <= n; ++j) ASSERT_EQ(g.columns[j - 1].basic, t.row_of(j) != 0) << "x" << j;

    // A limiting variable that differs must be a tie: it reaches its bound at the same change.
    const auto same_var = [&](int ours, int theirs, auto limit_of, int at, const mpq_class& delta) {
      if (GlpkVar(ours, m, n) == theirs) return true;
      for (int v = 1; v <= n + m; ++v) {
        if (GlpkVar(v, m, n) != theirs) continue;
        const std::optional<mpq_class> limit = limit_of(t, at, v);
        if (limit && *limit == delta) return true;
      }
      return false;
    };
    for (int i = 1; i <= m; ++i) {
      SCOPED_TRACE("b" + std::to_string(i));
      const TRhsRange& r = s.rows[i - 1];
      const GlpkRowRange& gr = g.rows[i - 1];
      if (gr.basic) {
        // A row that is not tight may move toward its activity, and away from it freely.
        const TRangeEnd& toward = r.greater_equal ? r.high : r.low;
        const TRangeEnd& away = r.greater_equal ? r.low : r.high;
        ASSERT_TRUE(toward.finite);
        EXPECT_TRUE(Close(gr.activity, toward.value));
        EXPECT_EQ(toward.var, n + i);
        EXPECT_FALSE(away.finite);
        EXPECT_EQ(r.dual, 0);
        continue;
      }
      const int sign = r.greater_equal ? -1 : 1;  // typed b against stored b
      EXPECT_EQ(r.low.finite, gr.value1 != -DBL_MAX);
      EXPECT_EQ(r.high.finite, gr.value2 != DBL_MAX);
      if (r.low.finite) {
        EXPECT_TRUE(Close(gr.value1, r.low.value)) << gr.value1;
        EXPECT_TRUE(same_var(r.low.var, gr.var1, RowLimitOf, i, sign * (r.low.value - r.b)))
            << "ours x" << r.low.var << ", GLPK's " << gr.var1;
      }
      if (r.high.finite) {
        EXPECT_TRUE(Close(gr.value2, r.high.value)) << gr.value2;
        EXPECT_TRUE(same_var(r.high.var, gr.var2, RowLimitOf, i, sign * (r.high.value - r.b)))
            << "ours x" << r.high.var << ", GLPK's " << gr.var2;
      }
    }
    for (int j = 1; j <= n; ++j) {
      SCOPED_TRACE("c" + std::to_string(j));
      const TCostRange& c = s.costs[j - 1];
      const GlpkColumnRange& gc = g.columns[j - 1];
      if (!gc.basic) {
        EXPECT_TRUE(Close(gc.reduced_cost, c.reduced_cost));
        ASSERT_TRUE(c.low.finite);
        EXPECT_EQ(c.low.value, c.c - c.reduced_cost);
        EXPECT_EQ(c.low.var, j);
        EXPECT_FALSE(c.high.finite);
        continue;
      }
      EXPECT_EQ(c.low.finite, gc.coef1 != -DBL_MAX);
      EXPECT_EQ(c.high.finite, gc.coef2 != DBL_MAX);
      if (c.low.finite) {
        EXPECT_TRUE(Close(gc.coef1, c.low.value)) << gc.coef1;
        EXPECT_TRUE(same_var(c.low.var, gc.var1, CostLimitOf, j, c.low.value - c.c))
            << "ours x" << c.low.var << ", GLPK's " << gc.var1;
      }
      if (c.high.finite) {
        EXPECT_TRUE(Close(gc.coef2, c.high.value)) << gc.coef2;
        EXPECT_TRUE(same_var(c.high.var, gc.var2, CostLimitOf, j, c.high.value - c.c))
            << "ours x" << c.high.var << ", GLPK's " << gc.var2;
      }
    }
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, AgainstGlpk, testing::Range(1, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

// --- exactly, by the judge ---------------------------------------------------------------------

// The problem with row i's (0-based) stored b set to `b`: the row scaled again to integers.
// The word mirror and the column factors follow a, b and cost, as the loader keeps them.
void refresh_mirrors(TExactProblem& p) {
  mirror_in_words(p);
  find_column_factors(p);
}

TExactProblem WithStoredB(TExactProblem p, int i, const mpq_class& b) {
  const mpq_class scaled = b * p.row_factor[i];
  const mpz_class d = scaled.get_den();
  for (int j = 0; j < p.vars; ++j) p.a[static_cast<size_t>(i) * p.vars + j] *= d;
  p.b[i] = scaled.get_num();
  p.row_factor[i] *= d;
  refresh_mirrors(p);
  return p;
}

// The problem with x(j+1)'s cost set to `c`: the costs scaled again to integers.
TExactProblem WithCost(TExactProblem p, int j, const mpq_class& c) {
  const mpq_class scaled = c * p.cost_factor;
  const mpz_class d = scaled.get_den();
  for (mpz_class& cost : p.cost) cost *= d;
  p.cost[j] = scaled.get_num();
  p.cost_factor *= d;
  refresh_mirrors(p);
  return p;
}

TRationalVector Shared(const std::vector<mpq_class>& values) {
  TRationalVector v;
  v.denominator = 1;
  for (const mpq_class& q : values)
    mpz_lcm(v.denominator.get_mpz_t(), v.denominator.get_mpz_t(), q.get_den_mpz_t());
  for (const mpq_class& q : values)
    v.numerators.push_back(q.get_num() * (v.denominator / q.get_den()));
  return v;
}

// The certificate of optimality that basis `lists` offers for `p`: its point and its row
// multipliers, worked out from its tableau; for the judge to accept or refuse.
std::optional<TCertificate> CertificateOfBasis(const TExactProblem& p, const TStepTableau& lists) {
  const std::optional<TStepTableau> t = tableau_of_basis(p, lists);
  if (!t) return std::nullopt;
  TCertificate cert;
  cert.outcome = TOutcome::optimum;
  std::vector<mpq_class> x, y;
  for (int j = 1; j <= p.vars; ++j) x.push_back(t->value(j));
  // The multiplier of stored row i is minus the objective row's entry under its slack; the
  // certificate's are those of the integral rows.
  for (int i = 0; i < p.rows; ++i)
    y.push_back(-t->at(t->z_row(), p.vars + i + 1) / p.row_factor[i]);
  cert.x = Shared(x);
  cert.y = Shared(y);
  return cert;
}

// The decimal of `places` places beyond `end` on the side `side` (+1 above, -1 below) at most
// 10^-places away: what a user could type just past it.
mpq_class DecimalBeyond(const mpq_class& end, int side, int places = 4) {
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
  const mpq_class scaled = end * scale;
  mpz_class step;
  if (side > 0) {
    mpz_fdiv_q(step.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    step += 1;
  } else {
    mpz_cdiv_q(step.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    step -= 1;
  }
  mpq_class value(step, scale);
  value.canonicalize();
  return value;
}

std::set<int> BasisOf(const std::vector<int>& basis_vars, int rows) {
  return std::set<int>(basis_vars.begin() + 1, basis_vars.begin() + rows + 1);
}

// The engine's solve of `lp`, which the judge has checked; the basis it proves its answer with,
// when that is an optimum.
std::optional<std::set<int>> CertifiedOptimalBasis(const LpProblem& lp) {
  SolveWithEngine(lp);
  EXPECT_TRUE(certificate_holds(certified_problem(), exact_results.certificate));
  if (problem.outcome != TOutcome::optimum) return std::nullopt;
  return BasisOf(std::vector<int>(problem.basis_vars, problem.basis_vars + lp.rows + 1), lp.rows);
}

class ByTheJudge : public testing::TestWithParam<int> {};

TEST_P(ByTheJudge, EachFiniteEndKeepsTheBasisAndJustBeyondItAnotherBasisProvesTheAnswer) {
  const int rows = GetParam();
  const std::vector<LpProblem> problems = NondegenerateOptima(rows, kProblemsPerRowCount / 4);
  ASSERT_EQ(static_cast<int>(problems.size()), kProblemsPerRowCount / 4);
  int ends = 0;
  for (size_t k = 0; k < problems.size(); ++k) {
    const LpProblem& lp = problems[k];
    SCOPED_TRACE("problem " + std::to_string(k) + ": " + Describe(lp));
    Solved solved;
    Solve(lp, solved);
    const TStepTableau& t = *solved.final_tableau;
    const TSensitivity& s = *solved.ranges;
    const TExactProblem& p = solved.steps.exact_problem();
    const std::set<int> basis = BasisOf(t.basis, t.rows);

    // `changed(value)`: the problem with the number at `value`, exactly and as typed.
    const auto check_end = [&](const TRangeEnd& end, int side, const std::string& what,
                               const auto& exact_changed, const auto& typed_changed) {
      if (!end.finite) return;
      SCOPED_TRACE(what + " at " + fraction_text(end.value));
      ++ends;
      const TExactProblem at_end = exact_changed(end.value);
      const std::optional<TCertificate> kept = CertificateOfBasis(at_end, t);
      ASSERT_TRUE(kept);
      EXPECT_TRUE(certificate_holds(at_end, *kept));
      EXPECT_EQ(tableau_of_basis(at_end, t)->z(), end.z);
      const mpq_class beyond = DecimalBeyond(end.value, side);
      const TExactProblem past_end = exact_changed(beyond);
      const std::optional<TCertificate> refused = CertificateOfBasis(past_end, t);
      ASSERT_TRUE(refused);
      EXPECT_FALSE(certificate_holds(past_end, *refused));
      ASSERT_EQ(typed_value(nearest_double(beyond)), beyond);
      const std::optional<std::set<int>> other = CertifiedOptimalBasis(typed_changed(beyond));
      if (other) {
        EXPECT_NE(*other, basis);
      }
    };
    for (const TRhsRange& r : s.rows) {
      const int i = r.row - 1;
      const auto exact_changed = [&](const mpq_class& b) {
        return WithStoredB(p, i, r.greater_equal ? mpq_class(-b) : b);
      };
      const auto typed_changed = [&](const mpq_class& b) {
        LpProblem changed = lp;
        changed.b[i] = nearest_double(b);
        return changed;
      };
      check_end(r.low, -1, "b" + std::to_string(r.row), exact_changed, typed_changed);
      check_end(r.high, +1, "b" + std::to_string(r.row), exact_changed, typed_changed);
    }
    for (const TCostRange& c : s.costs) {
      const int j = c.var - 1;
      const auto exact_changed = [&](const mpq_class& value) { return WithCost(p, j, value); };
      const auto typed_changed = [&](const mpq_class& value) {
        LpProblem changed = lp;
        changed.c[j] = nearest_double(value);
        return changed;
      };
      check_end(c.low, -1, "c" + std::to_string(c.var), exact_changed, typed_changed);
      check_end(c.high, +1, "c" + std::to_string(c.var), exact_changed, typed_changed);
    }
    if (HasFailure()) return;
  }
  // Most ranges have a finite end at least on one side: the test is not passing vacuously.
  EXPECT_GT(ends, static_cast<int>(problems.size()));
}

INSTANTIATE_TEST_SUITE_P(Rows, ByTheJudge, testing::Range(1, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

// A decimal strictly between `from` and `to` (to may be absent: no end), near their middle.
std::optional<mpq_class> DecimalBetween(const mpq_class& from, const TRangeEnd& to, int side) {
  const mpq_class target =
      to.finite ? mpq_class((from + to.value) / 2) : mpq_class(from + side * 3);
  const mpq_class value = DecimalBeyond(target, -side);
  const bool inside = side > 0 ? value > from && (!to.finite || value < to.value)
                               : value < from && (!to.finite || value > to.value);
  if (!inside || typed_value(nearest_double(value)) != value) return std::nullopt;
  return value;
}

class WhatIfAgainstASolve : public testing::TestWithParam<int> {};

TEST_P(WhatIfAgainstASolve, InsideTheRangeZAndEveryValueAreThoseOfASolve) {
  const int rows = GetParam();
  const std::vector<LpProblem> problems = NondegenerateOptima(rows, kProblemsPerRowCount / 4);
  ASSERT_EQ(static_cast<int>(problems.size()), kProblemsPerRowCount / 4);
  int checked = 0;
  for (size_t k = 0; k < problems.size(); ++k) {
    const LpProblem& lp = problems[k];
    SCOPED_TRACE("problem " + std::to_string(k) + ": " + Describe(lp));
    Solved solved;
    Solve(lp, solved);
    const TStepTableau& t = *solved.final_tableau;
    const TSensitivity& s = *solved.ranges;
    // Strictly inside a range the basis is again the only optimal one: a solve must find its
    // values.
    const auto expect_solve_gives = [&](const LpProblem& changed, const TWhatIf& w) {
      ASSERT_TRUE(w.in_range);
      ++checked;
      SolveWithEngine(changed);
      ASSERT_EQ(problem.outcome, TOutcome::optimum);
      EXPECT_EQ(exact_results.z, w.z);
      for (int v = 1; v <= lp.vars + lp.rows; ++v)
        EXPECT_EQ(certified_value(v), w.values[v]) << "x" << v;
    };
    for (const TRhsRange& r : s.rows) {
      for (int side : {-1, +1}) {
        const std::optional<mpq_class> value = DecimalBetween(r.b, side > 0 ? r.high : r.low, side);
        if (!value) continue;
        SCOPED_TRACE("b" + std::to_string(r.row) + " = " + fraction_text(*value));
        LpProblem changed = lp;
        changed.b[r.row - 1] = nearest_double(*value);
        expect_solve_gives(changed, what_if_rhs(t, s, r.row, *value));
      }
    }
    for (const TCostRange& c : s.costs) {
      for (int side : {-1, +1}) {
        const std::optional<mpq_class> value = DecimalBetween(c.c, side > 0 ? c.high : c.low, side);
        if (!value) continue;
        SCOPED_TRACE("c" + std::to_string(c.var) + " = " + fraction_text(*value));
        LpProblem changed = lp;
        changed.c[c.var - 1] = nearest_double(*value);
        expect_solve_gives(changed, what_if_cost(t, s, c.var, *value));
      }
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(checked, static_cast<int>(problems.size()));
}

INSTANTIATE_TEST_SUITE_P(Rows, WhatIfAgainstASolve, testing::Range(1, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Rows"; });

}  // namespace
