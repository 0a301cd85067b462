// The way to the answer without widgets: on every problem of the GLPK differential test, the
// replayed pivots end in the basis and the exact values that the main window shows, the last
// tableau is the one the final basis gives directly, the dual values are the certificate's,
// and every recorded pivot is the one the method's rules choose in exact arithmetic, but
// where the floating-point loop met a near-tie.
#include "steps/solve_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/exact_results.h"
#include "engine/solve_record.h"
#include "steps/steps_text.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

// Two exact quantities the floating-point loop may not tell apart: equal to within a
// relative 1e-6 of the larger, or both that close to 0 at the scale of their row.
bool NearlyEqual(const mpq_class& a, const mpq_class& b, const mpq_class& scale) {
  const mpq_class size = std::max({mpq_class(abs(a)), mpq_class(abs(b)), scale});
  return abs(a - b) <= size / 1000000;
}

// The largest entry of a tableau row by magnitude, at least 1.
mpq_class RowScale(const TStepTableau& t, int row, int last_col) {
  mpq_class scale = 1;
  for (int j = 1; j <= last_col; ++j) scale = std::max(scale, mpq_class(abs(t.at(row, j))));
  return scale;
}

int LastCol(const TStepTableau& t) { return t.first_phase ? t.x0() : t.b_col(); }

// A level that the floating-point loop, in its scaled tableau, may have taken for 0.
bool NearZeroLevel(const TStepTableau& t, int row) {
  return abs(t.at(row, t.b_col())) <= RowScale(t, row, LastCol(t)) / 1000000;
}

// The entering variable by the method's rules: the most negative cost, ties to the higher
// slot; 0 when none.
int RuleEntering(const TExactProblem& p, const TStepTableau& t) {
  const int slot_count = t.first_phase ? t.vars + 1 : t.vars;
  const int row = t.cost_row();
  int best = 0;
  for (int j = 1; j <= slot_count; ++j) {
    const int v = t.free_vars[j];
    if (v == 0 || !may_enter(p, v) || sgn(t.at(row, v)) >= 0) continue;
    if (best == 0 || t.at(row, v) <= t.at(row, best)) best = v;
  }
  return best;
}

// Row r's row of B^-1 B0 over its entry in column col against row s's, lexicographically:
// B0's columns are those of its basic variables `run_basis` (by row from 1).
int LexicographicSide(const TStepTableau& t, int r, int s, int col,
                      const std::vector<int>& run_basis) {
  for (std::size_t k = 1; k < run_basis.size(); ++k) {
    const mpq_class left = t.at(r, run_basis[k]) / t.at(r, col);
    const mpq_class right = t.at(s, run_basis[k]) / t.at(s, col);
    if (left != right) return left < right ? -1 : 1;
  }
  return 0;
}

// Some row that bounds column col has a level that the floating-point loop, in its scaled
// tableau, may have taken for 0, and is not 0.
bool NearZeroLevels(const TStepTableau& t, int col) {
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, col)) > 0 && sgn(t.at(r, t.b_col())) != 0 && NearZeroLevel(t, r)) return true;
  }
  return false;
}

// The rows at level 0 that bound column col.
std::vector<int> RowsAtZero(const TStepTableau& t, int col) {
  std::vector<int> rows;
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, col)) > 0 && sgn(t.at(r, t.b_col())) == 0) rows.push_back(r);
  }
  return rows;
}

// The leaving row by the ratio test: the smallest b / entry over positive entries, ties to the
// lowest row, a tying row of x0 taking the place; among two or more rows at level 0, the
// lexicographic rule on the run's starting basis.
int RuleLeaving(const TStepTableau& t, int col, const std::vector<int>& run_basis) {
  int best = 0;
  mpq_class best_ratio;
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, col)) <= 0) continue;
    const mpq_class ratio = t.at(r, t.b_col()) / t.at(r, col);
    const bool tie = best != 0 && ratio == best_ratio;
    const bool tie_wins = tie && t.basis[best] != t.x0() && t.basis[r] == t.x0();
    if (best == 0 || ratio < best_ratio || tie_wins) {
      best = r;
      best_ratio = ratio;
    }
  }
  if (best == 0 || sgn(best_ratio) != 0 || t.basis[best] == t.x0()) return best;
  for (int r : RowsAtZero(t, col)) {
    if (r != best && LexicographicSide(t, r, best, col, run_basis) < 0) best = r;
  }
  return best;
}

// Follows the method's rules along the recorded passes, one run of the method at a time.
class RuleCheck {
 public:
  explicit RuleCheck(const TExactProblem& p) : p_(p) {}

  // Empty when the pass is the pivot the rules choose (or a near-tie the floating-point
  // loop could break either way); otherwise what is wrong.
  std::string Check(const TPass& pass, const TStepTableau& t) {
    if (pass.end != TPassEnd::pivot) {
      run_ = {};
      if (pass.end == TPassEnd::restart) awaiting_restart_ = false;
      if (pass.end == TPassEnd::restart && !pass.exact) return "a restart outside the exact finish";
      return "";
    }
    if (pass.exact) exact_seen_ = true;
    if (!pass.exact && sgn(pass.pivot_element) == 0) {
      // Rounding took the loop to a pivot that exact arithmetic cannot make; the exact finish
      // must start again from the starting tableau.
      awaiting_restart_ = true;
      return "";
    }
    if (exact_seen_ && !pass.exact) return "a floating-point pivot after the exact finish began";
    if (sgn(pass.pivot_element) == 0) return "a pivot on 0";
    switch (pass.kind) {
      case TStepKind::equality_slack_out:
        run_ = {};
        return CheckEqualitySlackOut(pass, t);
      case TStepKind::auxiliary_in:
        run_ = {};
        return CheckAuxiliaryIn(pass, t);
      case TStepKind::auxiliary_out:
        run_ = {};
        if (pass.leaving_var != t.x0() || sgn(t.value(t.x0())) != 0) return "x0 left above 0";
        return "";
      case TStepKind::loop_basis_in:
        run_ = {};
        if (!pass.exact || pass.entering_var > t.vars) return "a loop basis pivot out of place";
        return "";
      case TStepKind::first_phase:
      case TStepKind::second_phase:
        return CheckPricedPivot(pass, t);
      case TStepKind::exact_restart:
        break;
    }
    return "";
  }

  // A pass that cannot be replayed is right only while a restart is awaited.
  std::string CheckUnreplayed(const TPass& pass) const {
    return awaiting_restart_ ? "" : "pass " + std::to_string(pass.number) + " cannot be replayed";
  }

 private:
  struct Run {
    bool active = false;
    bool exact = false;
    bool first_phase = false;
    int degenerate = 0;      // -1: not known (a near-zero level the loop may have taken for 0)
    std::vector<int> basis;  // the basis at which the run of degenerate pivots began
  };

  std::string CheckEqualitySlackOut(const TPass& pass, const TStepTableau& t) const {
    if (may_enter(p_, pass.leaving_var) || !may_enter(p_, pass.entering_var)) {
      return "an equality pivot that does not take out an equality row's slack";
    }
    // The equality rows in order: the first whose slack is basic with a nonzero entry that may
    // enter in its row.
    for (int i = 1; i <= t.rows; ++i) {
      const int slack = t.vars + i;
      const int r = t.row_of(slack);
      if (may_enter(p_, slack) || r == 0) continue;
      int first = 0;
      for (int j = 1; j <= t.vars && first == 0; ++j) {
        if (may_enter(p_, t.free_vars[j]) && sgn(t.at(r, t.free_vars[j])) != 0)
          first = t.free_vars[j];
      }
      if (first == 0) continue;
      if (slack != pass.leaving_var) return "equality rows out of order";
      // The exact method takes the first slot; the loop the largest entry of its scaled row.
      if (pass.exact && first != pass.entering_var) return "not the first nonzero entry";
      return "";
    }
    return "no equality slack was left to take out";
  }

  // x0 enters the row that its pivot leaves the furthest below 0: the most negative b over
  // x0's weight in the row (1 in the textbook, a power of 2 where the loop scales).
  std::string CheckAuxiliaryIn(const TPass& pass, const TStepTableau& t) const {
    const auto depth = [&](int r) -> mpq_class { return t.at(r, t.b_col()) / -t.at(r, t.x0()); };
    int worst = 0;
    for (int r = 1; r <= t.rows; ++r) {
      if (sgn(t.at(r, t.x0())) == 0) continue;
      if (sgn(t.at(r, t.b_col())) >= 0) return "x0 in a row that is not below 0";
      if (worst == 0 || depth(r) < depth(worst)) worst = r;
    }
    if (worst == 0) return "a first phase from a feasible basis";
    if (worst == pass.leaving_row) return "";
    if (!pass.exact && NearlyEqual(depth(pass.leaving_row), depth(worst), 0)) return "";
    return "x0 entered row " + std::to_string(pass.leaving_row) + ", the rule says " +
           std::to_string(worst);
  }

  std::string CheckPricedPivot(const TPass& pass, const TStepTableau& t) {
    const bool first_phase = pass.kind == TStepKind::first_phase;
    if (!run_.active || run_.exact != pass.exact || run_.first_phase != first_phase) {
      run_ = {true, pass.exact, first_phase, 0, {}};
    }
    const int cost_row = t.cost_row();
    const mpq_class cost_scale = RowScale(t, cost_row, t.vars + t.rows);
    const auto near_zero = [&](int v) {
      return v != 0 && NearlyEqual(t.at(cost_row, v), 0, cost_scale / 1000);
    };
    const int entering = RuleEntering(p_, t);
    if (entering != pass.entering_var) {
      const bool near =
          !pass.exact &&
          (near_zero(entering) || near_zero(pass.entering_var) ||
           (entering != 0 && NearlyEqual(t.at(cost_row, entering),
                                         t.at(cost_row, pass.entering_var), cost_scale / 1000)));
      if (!near) {
        return "entered x" + std::to_string(pass.entering_var) + ", the rule says x" +
               std::to_string(entering);
      }
    }
    const int col = pass.entering_var;
    // A run of degenerate pivots begins at this basis; its rows of B^-1 B0 break the ties.
    const std::vector<int> at_zero = RowsAtZero(t, col);
    if (!at_zero.empty() && run_.degenerate == 0) run_.basis = t.basis;
    const bool lexicographic_tie =
        at_zero.size() >= 2 &&
        std::none_of(at_zero.begin(), at_zero.end(), [&](int r) { return t.basis[r] == t.x0(); });
    if (run_.degenerate >= 0 && pass.lexicographic != lexicographic_tie &&
        (pass.exact || !NearZeroLevels(t, col))) {
      return std::string("the lexicographic rule ") + (pass.lexicographic ? "used" : "not used") +
             " with " + std::to_string(at_zero.size()) + " rows at level 0";
    }
    const int leaving = run_.degenerate >= 0 || at_zero.size() < 2
                            ? RuleLeaving(t, col, run_.basis)
                            : pass.leaving_row;  // the loop's run began where noise hides it
    const int row = pass.leaving_row;
    if (sgn(t.at(row, col)) <= 0) return "a pivot on an entry that is not positive";
    const mpq_class ratio = t.at(row, t.b_col()) / t.at(row, col);
    if (leaving != row) {
      const mpq_class rule_ratio = t.at(leaving, t.b_col()) / t.at(leaving, col);
      // The loop takes an entry as 0 when it is within a tolerance of 0 in its scaled tableau.
      mpq_class column_scale = 1;
      for (int r = 1; r <= t.rows; ++r)
        column_scale = std::max(column_scale, mpq_class(abs(t.at(r, col))));
      const bool tiny_entry =
          t.at(leaving, col) <= column_scale / 1000000 || t.at(row, col) <= column_scale / 1000000;
      // Or both levels within a tolerance of 0: the loop saw a tie at 0.
      const bool tie_at_zero = NearZeroLevel(t, row) && NearZeroLevel(t, leaving);
      if (pass.exact ||
          (!tiny_entry && !tie_at_zero && !NearlyEqual(ratio, rule_ratio, mpq_class(1, 1000)))) {
        return "left row " + std::to_string(row) + ", the ratio test says " +
               std::to_string(leaving);
      }
    }
    const mpq_class& level = t.at(row, t.b_col());
    if (sgn(level) == 0) {
      if (run_.degenerate >= 0) ++run_.degenerate;
    } else if (!pass.exact && NearZeroLevel(t, row)) {
      run_.degenerate = -1;  // the loop may have counted this level as 0
    } else {
      run_.degenerate = 0;
    }
    return "";
  }

  const TExactProblem& p_;
  Run run_;
  bool exact_seen_ = false;
  bool awaiting_restart_ = false;
};

// x0 in the state's lists is the variable of slot n+1, as solve leaves them.
int StateVariable(const TStepTableau& t, int var) {
  return var == t.x0() ? t.free_vars[t.vars + 1] : var;
}

// Everything wrong with the last tableau of the last solve against what the main window shows
// and the certificate; empty when it is right.
std::string LastTableauDisagreement(TSolveSteps& steps) {
  const TStepTableau* last = steps.final_tableau();
  if (last == nullptr) return "no last tableau\n";
  const TStepTableau& t = *last;
  const int m = t.rows;
  const int n = t.vars;
  std::string text;
  for (int r = 1; r <= m; ++r) {
    if (StateVariable(t, t.basis[r]) != steps.final_basis()[r]) {
      text += "row " + std::to_string(r) + " ends with x" + std::to_string(t.basis[r]) +
              ", the main window shows x" + std::to_string(steps.final_basis()[r]) + "\n";
    }
  }
  const TPass end = steps.shown_pass(steps.pass_count() - 1)->pass;
  switch (steps.outcome()) {
    case TOutcome::optimum:
      if (t.z() != exact_results.z) text += "z is " + fraction_text(t.z()) + "\n";
      for (int i = 1; i <= m; ++i) {
        const mpq_class certified =
            exact_results.certificate.y.at(i - 1) * certified_problem().row_factor[i - 1];
        if (-t.at(t.z_row(), n + i) != certified) {
          text += "the dual value of row " + std::to_string(i) + " is not the certificate's\n";
        }
      }
      [[fallthrough]];
    case TOutcome::unbounded:
      for (int v = 1; v <= n + m; ++v) {
        if (t.value(v) != exact_value(v)) {
          text += "x" + std::to_string(v) + " = " + fraction_text(t.value(v)) +
                  ", the main window shows " + fraction_text(exact_value(v)) + "\n";
        }
      }
      if (steps.outcome() == TOutcome::unbounded && end.entering_var == 0) {
        text += "no column is unbounded\n";
      }
      if (t.first_phase) text += "the first phase is still on\n";
      break;
    case TOutcome::infeasible:
      if (end.leaving_row == 0) text += "no row proves the problem infeasible\n";
      break;
    case TOutcome::pending:
      text += "no outcome\n";
      break;
  }
  return text;
}

// Everything wrong with the way to the answer of the last solve, replayed pass by pass; empty
// when it is right.
std::string Disagreement(TSolveSteps& steps) {
  const TStepTableau* last = steps.final_tableau();
  if (last == nullptr || steps.final_tableau_from_final_basis()) return "the replay did not end";
  std::string text = LastTableauDisagreement(steps);
  const std::optional<TStepTableau> direct = steps.final_tableau_from_basis();
  if (!direct || direct->cells != last->cells || direct->basis != last->basis) {
    text += "the final basis gives another tableau\n";
  }
  RuleCheck rules(steps.exact_problem());
  for (long k = 0; k < steps.pass_count(); ++k) {
    const auto shown = steps.shown_pass(k);
    if (!shown) {
      const std::string wrong = rules.CheckUnreplayed(steps.recorded_pass(k));
      if (!wrong.empty()) return text + wrong + "\n";
      continue;
    }
    const std::string wrong = rules.Check(shown->pass, shown->tableau);
    if (!wrong.empty()) text += "pass " + std::to_string(k + 1) + ": " + wrong + "\n";
  }
  return text;
}

// The largest problems are shown in part: their last tableau, computed from the final basis,
// is the basis and the values of the main window.
TEST(StepsOfTheLargestProblems, EndWithTheMainWindowsBasisAndValues) {
  TSolveSteps steps;
  for (int k = 0; k < kLargestProblems; ++k) {
    const RandomRecipe recipe = LargestDifferentialRecipe(k);
    SolveWithEngine(RandomProblem(recipe));
    steps.take_last_solve();
    ASSERT_FALSE(steps.shows_every_pass()) << Describe(recipe);
    EXPECT_EQ(LastTableauDisagreement(steps), "") << Describe(recipe);
    EXPECT_TRUE(steps.final_tableau_from_final_basis());
  }
}

class StepsOfDifferentialProblems : public testing::TestWithParam<int> {};

TEST_P(StepsOfDifferentialProblems, EndWhereTheMainWindowDoesByTheMethodsRules) {
  const int rows = GetParam();
  int failures = 0;
  TSolveSteps steps;
  for (int k = 0; k < kSmallProblemsPerRowCount; ++k) {
    const RandomRecipe recipe = SmallDifferentialRecipe(rows, k);
    const LpProblem lp = RandomProblem(recipe);
    SolveWithEngine(lp);
    steps.take_last_solve();
    ASSERT_TRUE(steps.shows_every_pass()) << Describe(recipe);
    const std::string wrong = Disagreement(steps);
    if (wrong.empty()) continue;
    if (++failures > 5) continue;
    ADD_FAILURE() << Describe(recipe) << "\n" << Describe(lp) << wrong;
  }
  EXPECT_EQ(failures, 0);
}

// Integer problems whose numbers span seven decades, where rounding now and then leads the
// floating-point loop astray and the exact finish takes over, starting again or going on from
// the loop's basis: its pivots must follow the rules exactly, with no tolerance at all.
TEST(StepsOfTheExactFinish, EndWhereTheMainWindowDoesByTheMethodsRules) {
  constexpr RandomFamily kFamilies[] = {RandomFamily::any_sense, RandomFamily::inequalities_only,
                                        RandomFamily::feasible_origin,
                                        RandomFamily::hidden_feasible_point};
  TSolveSteps steps;
  int failures = 0;
  bool exact_finish_met = false;
  for (int k = 0; k < 20000; ++k) {
    RandomRecipe recipe;
    recipe.seed = 30000000ULL + static_cast<std::uint64_t>(k);
    recipe.rows = 1 + k % 10;
    recipe.vars = 1 + (k / 10) % 10;
    recipe.family = kFamilies[(k / 100) % 4];
    recipe.nonnegative_costs = (k / 400) % 2 == 1;
    recipe.decades = 6;
    const LpProblem lp = RandomProblem(recipe);
    SolveWithEngine(lp);
    const bool exact = std::any_of(solve_record.steps, solve_record.steps + solve_record.count,
                                   [](const TRecordedStep& step) { return step.exact; });
    if (!exact) continue;
    exact_finish_met = true;
    steps.take_last_solve();
    const std::string wrong = Disagreement(steps);
    if (wrong.empty() || ++failures > 5) continue;
    ADD_FAILURE() << Describe(recipe) << "\n" << Describe(lp) << wrong;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(exact_finish_met) << "no problem of the table reaches the exact finish";
}

// The ratio test as the rules state it for a feasible tableau: rows with a positive entry and
// b >= 0 only (the loop passes over a row whose b it sees below 0).
int RuleLeavingOverFeasibleRows(const TStepTableau& t, int col, const std::vector<int>& run_basis) {
  TStepTableau feasible_rows = t;
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, t.b_col())) < 0) feasible_rows.at(r, col) = 0;
  }
  return RuleLeaving(feasible_rows, col, run_basis);
}

// What the heading of a pass must say beside the pivot: where the floating-point loop's pivot
// is not the one the rules choose in exact arithmetic, and where a tableau that should be
// feasible has a basic variable below 0. Empty when the heading is right; counts what it met.
struct RuleWords {
  int off_rule = 0;
  int negative = 0;
  int loop_pivots = 0;
  int tied_at_zero = 0;  // loop pivots with two or more rows at level 0: the lexicographic rule's
};

std::string HeadingDisagreement(TSolveSteps& steps, RuleWords& met) {
  const TExactProblem& p = steps.exact_problem();
  std::string text;
  // The run of degenerate pivots, in exact arithmetic: priced pivots at level 0 in a row,
  // within one phase of one method, and the basis where it began.
  std::vector<int> run_basis;
  bool run_goes_on = false;
  TPass previous;
  for (long k = 0; k + 1 < steps.pass_count(); ++k) {
    const auto shown = steps.shown_pass(k);
    if (!shown) {
      run_goes_on = false;
      continue;
    }
    const TPass& pass = shown->pass;
    const TStepTableau& t = shown->tableau;
    if (!run_goes_on || previous.kind != pass.kind || previous.exact != pass.exact) {
      run_basis = t.basis;
    }
    const std::string heading = pass_heading(pass, t, shown->from_final_basis);
    const bool priced = pass.kind == TStepKind::first_phase || pass.kind == TStepKind::second_phase;
    bool negative = false;
    if (priced || pass.kind == TStepKind::auxiliary_out) {
      for (int r = 1; r <= t.rows; ++r) negative = negative || sgn(t.at(r, t.b_col())) < 0;
    }
    bool off_rule = false;
    if (priced && !pass.exact && sgn(pass.pivot_element) != 0) {
      ++met.loop_pivots;
      met.tied_at_zero += RowsAtZero(t, pass.entering_var).size() >= 2;
      off_rule = RuleEntering(p, t) != pass.entering_var ||
                 RuleLeavingOverFeasibleRows(t, pass.entering_var, run_basis) != pass.leaving_row;
    }
    run_goes_on = priced && pass.end == TPassEnd::pivot && pass.leaving_row != 0 &&
                  sgn(t.at(pass.leaving_row, t.b_col())) == 0 && pass.leaving_var != t.x0();
    previous = pass;
    met.off_rule += off_rule;
    met.negative += negative;
    const bool says_off_rule = heading.find("отошёл от правила") != std::string::npos;
    const bool says_negative = heading.find("базис недопустим") != std::string::npos;
    if (says_off_rule != off_rule || says_negative != negative) {
      text += "pass " + std::to_string(k + 1) + (off_rule ? " (off the rules)" : "") +
              (negative ? " (below 0)" : "") + ": " + heading + "\n";
    }
  }
  return text;
}

// Integer problems of seven decades, where the floating-point loop now and then meets near
// ties it breaks the other way and levels it takes for 0: every heading says so exactly there.
TEST(StepsOfWideRangeProblems, SayWhereTheLoopLeftTheRulesOrTheFeasibleRegion) {
  TSolveSteps steps;
  RuleWords met;
  int failures = 0;
  for (int k = 0; k < 3000; ++k) {
    RandomRecipe recipe;
    recipe.seed = 30000000ULL + static_cast<std::uint64_t>(k);
    recipe.rows = 1 + k % 10;
    recipe.vars = 1 + (k / 10) % 10;
    recipe.family = RandomFamily::hidden_feasible_point;
    recipe.nonnegative_costs = (k / 100) % 2 == 1;
    recipe.decades = 6;
    const LpProblem lp = RandomProblem(recipe);
    SolveWithEngine(lp);
    steps.take_last_solve();
    const std::string wrong = HeadingDisagreement(steps, met);
    if (wrong.empty() || ++failures > 5) continue;
    ADD_FAILURE() << Describe(recipe) << "\n" << Describe(lp) << wrong;
  }
  EXPECT_EQ(failures, 0);
  std::printf("%d pivots of the loop, %d off the rules, %d tableaux below 0, %d tied at 0\n",
              met.loop_pivots, met.off_rule, met.negative, met.tied_at_zero);
  EXPECT_GT(met.off_rule, 0);
  EXPECT_GT(met.tied_at_zero, 0);
  EXPECT_GT(met.negative, 0);
}

bool InLowestTerms(const mpq_class& q) {
  mpz_class divisor;
  mpz_gcd(divisor.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return sgn(q.get_den()) > 0 && divisor == 1;
}

// A cost of 0.5 makes the objective integral by a factor of 2: z = -3 came out as -6/2, which
// GMP's texts and comparisons do not expect ("z = −3 = −3").
TEST(ExactValues, AreInLowestTermsFromTheProblemToTheSummary) {
  LpProblem lp;
  lp.rows = 1;
  lp.vars = 2;
  lp.a = {{1, 1}};
  lp.b = {3};
  lp.sense = {RowSense::less_equal};
  lp.c = {-1, 0.5};
  SolveWithEngine(lp);
  TSolveSteps steps;
  steps.take_last_solve();
  ASSERT_EQ(steps.outcome(), TOutcome::optimum);
  EXPECT_EQ(summary_lines(steps).front(), "Итог: оптимум, z = −3");
  EXPECT_TRUE(InLowestTerms(steps.exact_problem().stored_c(1)));

  // Random problems with halves, quarters and fifths everywhere: every exact value the steps
  // and the main window read, and every cell of every tableau.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const RandomRecipe recipe{seed * 104729, 1 + static_cast<int>(seed % 4),
                              1 + static_cast<int>(seed / 4 % 4), RandomFamily::any_sense,
                              seed % 3 == 0};
    LpProblem decimals = RandomProblem(recipe);
    constexpr double kDivisors[] = {1, 2, 4, 5};
    int pick = static_cast<int>(seed);
    auto divide = [&](double& v) { v /= kDivisors[pick++ % 4]; };
    for (std::vector<double>& row : decimals.a) std::for_each(row.begin(), row.end(), divide);
    std::for_each(decimals.b.begin(), decimals.b.end(), divide);
    std::for_each(decimals.c.begin(), decimals.c.end(), divide);
    SolveWithEngine(decimals);
    steps.take_last_solve();
    SCOPED_TRACE(Describe(decimals));
    const TExactProblem& p = steps.exact_problem();
    for (int j = 0; j < p.vars; ++j) EXPECT_TRUE(InLowestTerms(p.stored_c(j))) << "c" << j + 1;
    for (int i = 0; i < p.rows; ++i) {
      EXPECT_TRUE(InLowestTerms(p.stored_b(i))) << "b" << i + 1;
      for (int j = 0; j < p.vars; ++j) EXPECT_TRUE(InLowestTerms(p.stored_a(i, j)));
    }
    EXPECT_TRUE(InLowestTerms(exact_results.z));
    for (int v = 1; v < static_cast<int>(exact_results.quotients.size()); ++v) {
      EXPECT_TRUE(InLowestTerms(certified_value(v))) << "value of " << v;
    }
    for (long k = 0; k < steps.pass_count(); ++k) {
      const auto shown = steps.shown_pass(k);
      if (!shown) continue;
      for (const mpq_class& cell : shown->tableau.cells) {
        ASSERT_TRUE(InLowestTerms(cell)) << "pass " << k + 1 << ": " << cell.get_str();
      }
    }
  }
}

// The steps are those of the solve taken, whatever is entered before they are looked at: the
// problem and its certificate come from that solve's results, which only the next solve
// replaces.
TEST(StepsOfALaterLook, AreThoseOfTheSolveTakenAfterAnotherProblemIsEntered) {
  const LpProblem example{2,      2,        {{1, 2}, {3, 1}},
                          {8, 9}, {-2, -3}, {RowSense::less_equal, RowSense::less_equal}};
  SolveWithEngine(example);
  TSolveSteps steps;
  steps.take_last_solve();
  LoadIntoEngine({1, 3, {{5, 6, 7}}, {1}, {1, 1, 1}, {RowSense::greater_equal}});
  vvod_dop();
  EXPECT_EQ(steps.rows(), 2);
  EXPECT_EQ(steps.vars(), 2);
  ASSERT_EQ(steps.exact_problem().rows, 2);
  const TStepTableau* start = steps.tableau(0);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->at(1, 2), 2);
  EXPECT_EQ(start->at(2, start->b_col()), 9);
  const TStepTableau* last = steps.final_tableau();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->z(), -13);
  EXPECT_EQ(steps.certificate().outcome, TOutcome::optimum);
}

INSTANTIATE_TEST_SUITE_P(RowCounts, StepsOfDifferentialProblems,
                         testing::Range(1, kSmallProblemsMaxRows + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Rows" + std::to_string(info.param);
                         });

}  // namespace
