// The certificate check on its own: right certificates pass, and every way of being wrong is
// refused, whatever produced it.
#include "exact/certificate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "exact/basis_certificate.h"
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

// The verdict on `p` as loaded, whose integers are words, and on the same problem without
// its word mirror, whose sums go through GMP alone: the two must agree.
bool Holds(const TExactProblem& p, const TCertificate& certificate) {
  EXPECT_TRUE(p.words);
  TExactProblem integers = p;
  integers.words = false;
  const bool holds = certificate_holds(p, certificate);
  EXPECT_EQ(certificate_holds(integers, certificate), holds) << "the two paths disagree";
  return holds;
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
  for (const CheckCase& c : cases) EXPECT_EQ(Holds(p, c.certificate), c.holds) << c.name;
}

TEST(Certificate, ZeroDenominatorIsRefused) {
  const TExactProblem p = exact_of({{{1, 2}, 8}, {{3, 1}, 9}}, {-2, -3});
  TCertificate right = optimum(vec({"2", "3"}), vec({"-7/5", "-1/5"}));
  right.x.denominator = 0;
  EXPECT_FALSE(Holds(p, right));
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
  for (const CheckCase& c : cases) EXPECT_EQ(Holds(p, c.certificate), c.holds) << c.name;
  // The same ray with a cost that does not fall along it proves nothing.
  const TExactProblem flat = exact_of({{{1, -1}, 2}}, {1, -1});
  EXPECT_FALSE(Holds(flat, unbounded(vec({"0", "0"}), vec({"1", "1"}))));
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
  for (const CheckCase& c : cases) EXPECT_EQ(Holds(p, c.certificate), c.holds) << c.name;
  // An equality row's multiplier may be negative.
  const TExactProblem eq = exact_of({{{1}, 3, true}, {{1}, 1}}, {1});
  EXPECT_TRUE(Holds(eq, infeasible(vec({"-1", "1"}))));
  EXPECT_FALSE(Holds(eq, infeasible(vec({"1", "-1"}))));
}

// Problems built around a certificate that holds by construction: a point x >= 0 over d and
// integral multipliers y <= 0 with b d = A x + s (s >= 0, y_i = 0 where s_i is not 0) and
// costs F y^T A + r over the cost factor F (r >= 0, 0 where x_j is not), entries of every size
// the words take and beyond. The check passes on both paths and leaves the slacks s and c.x
// that the construction gives; the certificate moved by one unit in one place gets the same
// verdict on both.
TEST(Certificate, ConstructedOptimaOnBothPaths) {
  std::mt19937_64 random(2027);
  const auto below = [&](unsigned long limit) { return mpz_class(random() % limit); };
  for (int trial = 0; trial < 120; ++trial) {
    const int m = 1 + static_cast<int>(random() % 12);
    const int n = 1 + static_cast<int>(random() % 12);
    const unsigned entry_bits = std::vector<unsigned>{4, 20, 31, 56, 70}[trial % 5];
    TExactProblem p;
    p.rows = m;
    p.vars = n;
    p.equality.assign(m, false);
    for (int k = 0; k < m * n; ++k) {
      mpz_class value = static_cast<unsigned long>(random() >> (64 - std::min(entry_bits, 63u)));
      if (entry_bits > 63) value <<= entry_bits - 63;
      p.a.push_back(random() % 2 == 0 ? value : mpz_class(-value));
    }
    const mpz_class d = below(1000) + 1;
    std::vector<mpz_class> x(n), y(m), s(m);
    for (mpz_class& value : x) value = random() % 3 == 0 ? mpz_class(0) : below(50);
    for (int i = 0; i < m; ++i) {
      mpz_class row = 0;
      for (int j = 0; j < n; ++j) row += p.at(i, j) * x[j];
      mpz_class rest = -row;
      mpz_fdiv_r(rest.get_mpz_t(), rest.get_mpz_t(), d.get_mpz_t());
      s[i] = rest + d * below(3);
      p.b.push_back((row + s[i]) / d);
      const bool tight = s[i] == 0;
      p.equality[i] = tight && random() % 3 == 0;
      y[i] = tight ? mpz_class(-below(20)) : mpz_class(0);
      if (p.equality[i] && random() % 2 == 0) y[i] = -y[i];
      p.row_factor.emplace_back(1);
    }
    p.cost_factor = below(5) + 1;
    for (int j = 0; j < n; ++j) {
      mpz_class column = 0;
      for (int i = 0; i < m; ++i) column += y[i] * p.at(i, j);
      p.cost.push_back(p.cost_factor * column + (x[j] == 0 ? below(9) : mpz_class(0)));
    }
    mirror_in_words(p);
    const TCertificate certificate = optimum(TRationalVector{x, d}, TRationalVector{y, 1});
    TExactProblem integers = p;
    integers.words = false;
    for (const TExactProblem* problem : {&p, &integers}) {
      TPointProducts products;
      ASSERT_TRUE(certificate_holds(*problem, certificate, &products)) << "trial " << trial;
      mpz_class cost_times_x = 0;
      for (int j = 0; j < n; ++j) cost_times_x += p.cost[j] * x[j];
      EXPECT_EQ(products.cost, cost_times_x);
      for (int i = 0; i < m; ++i) EXPECT_EQ(products.row_slacks[i], s[i]) << "row " << i;
    }
    for (int change = 0; change < 4; ++change) {
      TCertificate moved = certificate;
      std::vector<mpz_class>& values = change % 2 == 0 ? moved.x.numerators : moved.y.numerators;
      values[random() % values.size()] += change < 2 ? 1 : -1;
      EXPECT_EQ(certificate_holds(p, moved), certificate_holds(integers, moved))
          << "trial " << trial << ", change " << change;
    }
  }
}

// Columns of very different sizes: each column's common factor comes out of the basis's
// systems and goes back into their solutions. The certificate of every basis met is the one
// worked out without the factors, to the last digit of its representation.
TEST(Certificate, ColumnFactorsLeaveTheCertificateAsItIs) {
  std::mt19937_64 random(99);
  int compared = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const int m = 2 + static_cast<int>(random() % 6);
    const int n = 2 + static_cast<int>(random() % 6);
    std::vector<LoadedRow> rows(m);
    std::vector<int> column_exponent(n);
    for (int& e : column_exponent) e = static_cast<int>(random() % 200) - 100;
    for (int i = 0; i < m; ++i) {
      const int row_exponent = static_cast<int>(random() % 200) - 100;
      for (int j = 0; j < n; ++j) {
        const long digits = static_cast<long>(random() % 19) - 9;
        rows[i].a.push_back(std::strtod(
            (std::to_string(digits) + "e" + std::to_string(row_exponent + column_exponent[j]))
                .c_str(),
            nullptr));
      }
      rows[i].b = std::strtod(
          ("" + std::to_string(random() % 20) + "e" + std::to_string(row_exponent)).c_str(),
          nullptr);
    }
    std::vector<double> c(n);
    for (int j = 0; j < n; ++j) {
      c[j] = std::strtod((std::to_string(static_cast<long>(random() % 19) - 9) + "e" +
                          std::to_string(column_exponent[j]))
                             .c_str(),
                         nullptr);
    }
    const TExactProblem p = exact_of(rows, c);
    if (p.words || p.column_factor.empty()) continue;  // sizes that words hold need no factors
    TExactProblem plain = p;
    plain.column_factor.clear();
    // Bases of k decision variables in the first k rows, the rest slacks.
    for (int k = 1; k <= std::min(m, n); ++k) {
      TExactBasis basis;
      basis.basic.assign(m + 1, 0);
      for (int r = 1; r <= m; ++r) basis.basic[r] = r <= k ? r : n + r;
      basis.outcome = TOutcome::optimum;
      TCertificate with_factors, without;
      TBasisSystems systems, plain_systems;
      const bool solved = certificate_of_basis(p, basis, with_factors, systems);
      ASSERT_EQ(certificate_of_basis(plain, basis, without, plain_systems), solved);
      if (!solved) continue;
      ++compared;
      EXPECT_EQ(with_factors.x.numerators, without.x.numerators) << "trial " << trial;
      EXPECT_EQ(with_factors.x.denominator, without.x.denominator) << "trial " << trial;
      EXPECT_EQ(with_factors.y.numerators, without.y.numerators) << "trial " << trial;
      EXPECT_EQ(with_factors.y.denominator, without.y.denominator) << "trial " << trial;
    }
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
