// The certificate read from the loop's final tableau is the one the exact layer works out from
// the basis, to the last digit, or none: never another.
#include "engine/tableau_certificate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/exact_judge.h"
#include "engine/exact_loading.h"
#include "engine/pivoting.h"
#include "engine/solve_work.h"
#include "exact/certificate.h"
#include "tests/support/engine_runner.h"
#include "tests/support/load_problem.h"
#include "tests/support/lp_problem.h"

namespace {

std::string Text(const TRationalVector& v) {
  std::string text = "/" + v.denominator.get_str() + ":";
  for (const mpz_class& n : v.numerators) text += " " + n.get_str();
  return text;
}

// |det B| of the integral rows as the loop's pivots give it: theirs times the tight rows'
// factors.
double IntegralDeterminant(const TExactProblem& exact) {
  const int m = problem.tab_rows, n = problem.tab_vars;
  std::vector<bool> basic(static_cast<size_t>(m + n + 2));
  for (int r = 1; r <= m; ++r) basic[problem.basis_vars[r]] = true;
  double determinant = std::fabs(solve_work.basis_determinant);
  for (int i = 0; i < m; ++i) {
    if (!basic[n + 1 + i]) determinant *= exact.row_factor[i].get_d();
  }
  return determinant;
}

// After the loop: the tableau's certificate, when it reads one, against the basis's.
// Returns whether it read one, and |det B|.
bool ReadsTheBasisCertificate(const std::string& name, double* determinant = nullptr) {
  TExactProblem exact;
  load_exact_problem(exact);
  TCertificate from_tableau, from_basis;
  if (!certificate_from_tableau(exact, from_tableau)) return false;
  EXPECT_TRUE(certificate_of_state_basis(exact, from_basis)) << name;
  EXPECT_EQ(from_tableau.outcome, TOutcome::optimum) << name;
  EXPECT_EQ(Text(from_tableau.x), Text(from_basis.x)) << name;
  EXPECT_EQ(Text(from_tableau.y), Text(from_basis.y)) << name;
  if (determinant != nullptr) *determinant = IntegralDeterminant(exact);
  return true;
}

struct Family {
  const char* name;
  RandomFamily family;
  int decades;
  int largest;  // rows and variables up to this
};

TEST(TableauCertificate, IsTheBasisCertificateOnRandomProblems) {
  const Family families[] = {{"any sense", RandomFamily::any_sense, 0, 8},
                             {"hidden point", RandomFamily::hidden_feasible_point, 0, 12},
                             {"feasible origin", RandomFamily::feasible_origin, 0, 20},
                             {"seven decades", RandomFamily::inequalities_only, 6, 8}};
  for (const Family& f : families) {
    int optima = 0, read = 0;
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
      RandomRecipe recipe;
      recipe.seed = seed;
      recipe.rows = 1 + static_cast<int>(seed % f.largest);
      recipe.vars = 1 + static_cast<int>((seed / f.largest) % f.largest);
      recipe.family = f.family;
      recipe.decades = f.decades;
      LoadIntoEngine(RandomProblem(recipe));
      vvod_dop();
      float_solve();
      if (solve_work.candidate != TOutcome::optimum) continue;
      ++optima;
      if (ReadsTheBasisCertificate(Describe(recipe))) ++read;
    }
    // Every optimum of small integers is read here (1,826), and most of seven decades (221 of
    // 238).
    EXPECT_GE(read * 100, optima * (f.decades == 0 ? 99 : 85)) << f.name;
  }
}

// Typed decimals of two places: the integral rows are the stored ones times their factors, and
// so is the basis's determinant. Bases of them up to 8 x 8 are read, most of them with
// determinants beyond what the doubles can name alone.
TEST(TableauCertificate, ReadsRowsOfDecimals) {
  load_problem({{{0.5, 1.25}, 3.5}, {{1.5, -0.25}, 2.75}, {{2, 3}, 6}}, {-1.5, -2.25});
  float_solve();
  ASSERT_EQ(solve_work.candidate, TOutcome::optimum);
  EXPECT_TRUE(ReadsTheBasisCertificate("three rows"));
  std::mt19937_64 random(17);
  auto decimal = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random) / 100.0;
  };
  int optima = 0, read = 0, beyond_doubles = 0;
  for (int k = 0; k < 400; ++k) {
    const int m = 5 + k % 8, n = 5 + k / 8 % 8;
    std::vector<LoadedRow> rows;
    for (int i = 0; i < m; ++i) {
      LoadedRow row{{}, k % 3 == i % 3 ? 0.0 : decimal(1, 2000)};
      for (int j = 0; j < n; ++j) row.a.push_back(decimal(-999, 999));
      rows.push_back(row);
    }
    std::vector<double> c;
    for (int j = 0; j < n; ++j) c.push_back(decimal(-999, 999));
    load_problem(rows, c);
    float_solve();
    if (solve_work.candidate != TOutcome::optimum) continue;
    ++optima;
    double determinant = 0;
    if (!ReadsTheBasisCertificate("decimals " + std::to_string(k), &determinant)) continue;
    ++read;
    if (determinant > 0x1p40) ++beyond_doubles;
  }
  // All but 11 of the 235 optima here, 31 of them with determinants beyond 2^40.
  EXPECT_GE(read * 10, optima * 9);
  EXPECT_GE(beyond_doubles, 25);
}

// The third row is the sum of the others, so B is singular, though x = (1, 1, 1) solves its
// rows and y = (-1, 0, 0) prices every basic column at 0. A loop whose pivots rounded to a
// nonzero determinant would propose it: only the exact determinant, 0, tells.
TEST(TableauCertificate, ReadsNoneOfASingularBasis) {
  const std::vector<double> r1 = {25348528, 28807671, 17750469};
  const std::vector<double> r2 = {32400919, 25134036, 18517122};
  std::vector<double> r3(3);
  for (int j = 0; j < 3; ++j) r3[j] = r1[j] + r2[j];
  auto sum = [](const std::vector<double>& r) { return r[0] + r[1] + r[2]; };
  load_problem({{r1, sum(r1)}, {r2, sum(r2)}, {r3, sum(r3)}}, {-r1[0], -r1[1], -r1[2]});
  const int m = 3, n = 3;
  for (int r = 1; r <= m; ++r) {
    problem.basis_vars[r] = r;
    problem.free_vars[r] = n + r;
    problem.tableau[r][rhs_col()] = 1;
  }
  problem.tableau[m + 1][n + 1] = 1;  // -y_1
  problem.tableau[m + 1][n + 2] = problem.tableau[m + 1][n + 3] = 0;
  reset_solve_work();
  solve_work.candidate = TOutcome::optimum;
  solve_work.basis_determinant = 689840.4;
  TExactProblem exact;
  load_exact_problem(exact);
  TCertificate certificate;
  EXPECT_FALSE(certificate_from_tableau(exact, certificate));
  EXPECT_FALSE(certificate_of_state_basis(exact, certificate));
}

// The doubles need only name each numerator to within half the prime: its residue, from the
// basis's systems modulo the prime, puts it right. A value off by more names another integer,
// which solves no system of the basis: no certificate, and the linear solves decide.
TEST(TableauCertificate, PutsASlightlyWrongValueRightAndRefusesAFarOne) {
  load_problem({{{2, 1}, 4}, {{1, 3}, 5}}, {-3, -2});
  float_solve();
  ASSERT_EQ(solve_work.candidate, TOutcome::optimum);
  TExactProblem exact;
  load_exact_problem(exact);
  TCertificate right, certificate;
  ASSERT_TRUE(certificate_from_tableau(exact, right));
  for (int column : {rhs_col(), problem.tab_vars + 1}) {
    const int row = column == rhs_col() ? 1 : problem.tab_rows + 1;
    const double kept = problem.tableau[row][column];
    problem.tableau[row][column] = kept + 0.25;
    EXPECT_TRUE(certificate_from_tableau(exact, certificate)) << column;
    EXPECT_EQ(Text(certificate.x), Text(right.x)) << column;
    EXPECT_EQ(Text(certificate.y), Text(right.y)) << column;
    problem.tableau[row][column] = kept + 1e9;  // det B = 5: a numerator off by 5e9
    EXPECT_FALSE(certificate_from_tableau(exact, certificate)) << column;
    problem.tableau[row][column] = kept;
  }
}

}  // namespace
