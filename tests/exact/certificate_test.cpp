// The certificate check on its own: right certificates pass, and every way of being wrong is
// refused, whatever produced it.
#include "exact/certificate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "tests/support/load_problem.h"

namespace {

TExactProblem exact_of(const std::vector<LoadedRow>& rows, const std::vector<double>& c) {
  load_problem(rows, c);
  TExactProblem exact;
  load_exact_problem(exact);
  return exact;
}

// "2/5 -3 0" as one shared-denominator vector.
TRationalVector vec(const std::vector<std::string>& values) {
  std::vector<mpq_class> q;
  for (const std::string& v : values) q.emplace_back(v);
  TRationalVector out;
  for (const mpq_class& v : q)
    mpz_lcm(out.denominator.get_mpz_t(), out.denominator.get_mpz_t(), v.get_den_mpz_t());
  for (const mpq_class& v : q)
    out.numerators.push_back(v.get_num() * (out.denominator / v.get_den()));
  return out;
}

struct CheckCase {
  std::string name;
  TCertificate certificate;
  bool holds;
};

TCertificate optimum(TRationalVector x, TRationalVector y) {
  return {TOutcome::optimum, std::move(x), {}, std::move(y)};
}
TCertificate unbounded(TRationalVector x, TRationalVector r) {
  return {TOutcome::unbounded, std::move(x), std::move(r), {}};
}
TCertificate infeasible(TRationalVector u) { return {TOutcome::infeasible, {}, {}, std::move(u)}; }

// minimise -2 x1 - 3 x2, x1 + 2 x2 <= 8, 3 x1 + x2 <= 9: z = -13 at (2, 3), y = (-7/5, -1/5).
TEST(Certificate, OptimumOfTheTwoVariableExample) {
  const TExactProblem p = exact_of({{{1, 2}, 8}, {{3, 1}, 9}}, {-2, -3});
  const std::vector<CheckCase> cases = {
      {"right", optimum(vec({"2", "3"}), vec({"-7/5", "-1/5"})), true},
      {"point outside a row", optimum(vec({"3", "3"}), vec({"-7/5", "-1/5"})), false},
      {"negative value", optimum(vec({"-1", "3"}), vec({"-7/5", "-1/5"})), false},
      {"feasible but not optimal", optimum(vec({"0", "0"}), vec({"-7/5", "-1/5"})), false},
      {"multiplier of a <= row above 0", optimum(vec({"2", "3"}), vec({"7/5", "-1/5"})), false},
      {"reduced cost below 0", optimum(vec({"2", "3"}), vec({"-1", "0"})), false},
      {"too few multipliers", optimum(vec({"2", "3"}), vec({"-7/5"})), false},
      {"no outcome", {TOutcome::pending, vec({"2", "3"}), {}, vec({"-7/5", "-1/5"})}, false},
      {"claimed unbounded", unbounded(vec({"2", "3"}), vec({"1", "0"})), false},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(certificate_holds(p, c.certificate), c.holds) << c.name;
}

TEST(Certificate, ZeroDenominatorIsRefused) {
  const TExactProblem p = exact_of({{{1, 2}, 8}, {{3, 1}, 9}}, {-2, -3});
  TCertificate right = optimum(vec({"2", "3"}), vec({"-7/5", "-1/5"}));
  right.x.denominator = 0;
  EXPECT_FALSE(certificate_holds(p, right));
}

// minimise -x1 - x2, x1 - x2 <= 2: unbounded along (1, 1).
TEST(Certificate, UnboundedRay) {
  const TExactProblem p = exact_of({{{1, -1}, 2}}, {-1, -1});
  const std::vector<CheckCase> cases = {
      {"right", unbounded(vec({"0", "0"}), vec({"1", "1"})), true},
      {"ray leaves a row", unbounded(vec({"0", "0"}), vec({"1", "0"})), false},
      {"ray below 0", unbounded(vec({"0", "0"}), vec({"-1", "-1"})), false},
      {"point infeasible", unbounded(vec({"3", "0"}), vec({"1", "1"})), false},
      {"claimed optimum", optimum(vec({"0", "0"}), vec({"0"})), false},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(certificate_holds(p, c.certificate), c.holds) << c.name;
  // The same ray with a cost that does not fall along it proves nothing.
  const TExactProblem flat = exact_of({{{1, -1}, 2}}, {1, -1});
  EXPECT_FALSE(certificate_holds(flat, unbounded(vec({"0", "0"}), vec({"1", "1"}))));
}

// x1 <= 1 and x1 >= 3 (stored -x1 <= -3); and x1 = 3 beside x1 <= 1.
TEST(Certificate, FarkasMultipliers) {
  const TExactProblem p = exact_of({{{1}, 1}, {{-1}, -3}}, {1});
  const std::vector<CheckCase> cases = {
      {"right", infeasible(vec({"1", "1"})), true},
      {"scaled", infeasible(vec({"1/3", "1/3"})), true},
      {"u.b not below 0", infeasible(vec({"1", "0"})), false},
      {"negative multiplier of a <= row", infeasible(vec({"-1", "-1"})), false},
      {"u^T A below 0", infeasible(vec({"1", "2"})), false},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(certificate_holds(p, c.certificate), c.holds) << c.name;
  // An equality row's multiplier may be negative.
  const TExactProblem eq = exact_of({{{1}, 3, true}, {{1}, 1}}, {1});
  EXPECT_TRUE(certificate_holds(eq, infeasible(vec({"-1", "1"}))));
  EXPECT_FALSE(certificate_holds(eq, infeasible(vec({"1", "-1"}))));
}

}  // namespace
