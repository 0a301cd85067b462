// The exact solver of square integer systems against Gaussian elimination in rationals, on
// random matrices of several orders and entry sizes, in both orientations; and the matrices
// that need more than the first prime or cannot be solved at all.
#include "exact/exact_linear_solve.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

enum class TEntries {
  kDigits,
  kInt32,
  kInt64,
  kHuge,
  kDecimals,
  kSparse,
  kZero,
  kIntegralSolution,
  kNaturalSolution
};

struct TSystem {
  int k = 0;
  std::vector<mpz_class> matrix;  // row-major
};

class TRandom {
 public:
  explicit TRandom(unsigned seed) : words_(seed), gmp_(gmp_randinit_default) { gmp_.seed(seed); }

  mpz_class entry(TEntries kind) {
    switch (kind) {
      case TEntries::kDigits:
        return mpz_class(between(-9, 9));
      case TEntries::kInt32:
        return mpz_class(between(INT32_MIN, INT32_MAX));
      case TEntries::kInt64:
        return mpz_class(static_cast<long>(between(-INT64_MAX, INT64_MAX)));
      case TEntries::kHuge: {
        // Up to 200 decimal digits, either sign.
        const mpz_class ten_200 = power_of_ten(200);
        return gmp_.get_z_range(2 * ten_200) - ten_200;
      }
      case TEntries::kDecimals: {
        // A decimal of three digits times a power of ten up to 10^600, as a row of decimals
        // made integral gives.
        mpz_class scale = power_of_ten(static_cast<unsigned long>(between(0, 600)));
        return between(-999, 999) * scale;
      }
      case TEntries::kSparse:
        return between(0, 9) < 7 ? mpz_class(0) : mpz_class(between(-9, 9));
      default:
        return 0;
    }
  }

 private:
  static mpz_class power_of_ten(unsigned long e) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, e);
    return p;
  }
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(words_);
  }

  std::mt19937_64 words_;
  gmp_randclass gmp_;
};

mpq_class& at(std::vector<mpq_class>& a, int k, int i, int j) { return a[i * k + j]; }

// x with A x = b by Gaussian elimination in rationals; false when A is singular. With
// `determinant`, that too.
bool gauss_solve(int k, std::vector<mpq_class> a, std::vector<mpq_class> b,
                 std::vector<mpq_class>& x, mpq_class* determinant = nullptr) {
  mpq_class det = 1;
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    while (pivot < k && at(a, k, pivot, c) == 0) ++pivot;
    if (pivot == k) return false;
    if (pivot != c) {
      for (int t = 0; t < k; ++t) std::swap(at(a, k, pivot, t), at(a, k, c, t));
      std::swap(b[pivot], b[c]);
      det = -det;
    }
    det *= at(a, k, c, c);
    for (int i = c + 1; i < k; ++i) {
      if (at(a, k, i, c) == 0) continue;
      const mpq_class f = at(a, k, i, c) / at(a, k, c, c);
      for (int t = c + 1; t < k; ++t) at(a, k, i, t) -= f * at(a, k, c, t);
      b[i] -= f * b[c];
    }
  }
  x.assign(k, 0);
  for (int i = k - 1; i >= 0; --i) {
    mpq_class s = b[i];
    for (int t = i + 1; t < k; ++t) s -= at(a, k, i, t) * x[t];
    x[i] = s / at(a, k, i, i);
  }
  if (determinant != nullptr) *determinant = det;
  return true;
}

std::vector<mpq_class> rationals(const TSystem& m, bool transposed) {
  std::vector<mpq_class> a(m.matrix.size());
  for (int i = 0; i < m.k; ++i) {
    for (int j = 0; j < m.k; ++j) {
      a[i * m.k + j] = transposed ? m.matrix[j * m.k + i] : m.matrix[i * m.k + j];
    }
  }
  return a;
}

mpq_class determinant(const TSystem& m) {
  std::vector<mpq_class> x;
  mpq_class det = 0;
  gauss_solve(m.k, rationals(m, false), std::vector<mpq_class>(m.k, 0), x, &det);
  return det;
}

// A random system whose matrix is nonsingular (by the reference).
TSystem random_nonsingular(TRandom& random, int k, TEntries kind) {
  TSystem m{k, std::vector<mpz_class>(static_cast<std::size_t>(k) * k)};
  do {
    for (mpz_class& e : m.matrix) e = random.entry(kind);
  } while (determinant(m) == 0);
  return m;
}

std::vector<mpz_class> random_rhs(TRandom& random, const TSystem& m, bool transposed,
                                  TEntries kind) {
  std::vector<mpz_class> b(m.k);
  if (kind != TEntries::kIntegralSolution && kind != TEntries::kNaturalSolution) {
    for (mpz_class& e : b) e = random.entry(kind);
    return b;
  }
  // b = M z for an integer z in -5..5, or 0..5: the solution is z itself, denominator 1 (and
  // for z >= 0 a residual that lifting brings to 0).
  std::vector<mpz_class> z(m.k);
  for (mpz_class& e : z) {
    e = random.entry(TEntries::kDigits) % 6;
    if (kind == TEntries::kNaturalSolution) e = abs(e);
  }
  for (int i = 0; i < m.k; ++i) {
    for (int j = 0; j < m.k; ++j) {
      b[i] += (transposed ? m.matrix[j * m.k + i] : m.matrix[i * m.k + j]) * z[j];
    }
  }
  return b;
}

// Solves through the solver and checks the answer's form and its value against the reference.
void expect_solves_like_reference(TExactLinearSolver& solver, const TSystem& m,
                                  const std::vector<mpz_class>& rhs, bool transposed) {
  std::vector<mpz_class> numerators;
  mpz_class denominator;
  ASSERT_TRUE(solver.solve(rhs.data(), transposed, numerators, denominator));
  ASSERT_EQ(numerators.size(), static_cast<std::size_t>(m.k));
  EXPECT_GT(denominator, 0);
  mpz_class common = denominator;
  for (const mpz_class& n : numerators)
    mpz_gcd(common.get_mpz_t(), common.get_mpz_t(), n.get_mpz_t());
  EXPECT_EQ(common, 1);
  std::vector<mpq_class> expected;
  ASSERT_TRUE(gauss_solve(m.k, rationals(m, transposed),
                          std::vector<mpq_class>(rhs.begin(), rhs.end()), expected));
  for (int j = 0; j < m.k; ++j) {
    mpq_class got(numerators[j], denominator);
    got.canonicalize();
    EXPECT_EQ(got, expected[j]) << "entry " << j;
  }
}

struct TCase {
  int k;
  TEntries matrix;
  TEntries rhs;
  int trials;
};

std::string Describe(const testing::TestParamInfo<TCase>& info) {
  static const char* const kNames[] = {"digits", "int32", "int64",    "huge",   "decimals",
                                       "sparse", "zero",  "integral", "natural"};
  const TCase& c = info.param;
  return "k" + std::to_string(c.k) + "_" + kNames[static_cast<int>(c.matrix)] + "_rhs_" +
         kNames[static_cast<int>(c.rhs)];
}

class ExactLinearSolveRandom : public testing::TestWithParam<TCase> {};

TEST_P(ExactLinearSolveRandom, AgreesWithRationalElimination) {
  const TCase& c = GetParam();
  TRandom random(1000u + static_cast<unsigned>(c.k) * 7u + static_cast<unsigned>(c.matrix));
  TExactLinearSolver solver;  // one object across the trials, as the engine keeps it
  for (int trial = 0; trial < c.trials; ++trial) {
    const TSystem m = random_nonsingular(random, c.k, c.matrix);
    ASSERT_TRUE(solver.factor(c.k, m.matrix.data()));
    // x, then y (which starts from x's denominator), then another x: a certificate and a ray.
    for (bool transposed : {false, true, false}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (transposed ? " transposed" : ""));
      expect_solves_like_reference(solver, m, random_rhs(random, m, transposed, c.rhs), transposed);
    }
  }
}

// The same systems through the overloads for 64-bit words, where matrix and rhs fit: the same
// answers as from GMP's integers.
TEST_P(ExactLinearSolveRandom, WordsGiveTheSameAnswers) {
  const TCase& c = GetParam();
  TRandom random(2000u + static_cast<unsigned>(c.k) * 7u + static_cast<unsigned>(c.matrix));
  TExactLinearSolver integers, words;
  const auto as_words = [](const std::vector<mpz_class>& values, std::vector<std::int64_t>& out) {
    out.clear();
    for (const mpz_class& value : values) {
      if (!value.fits_slong_p()) return false;
      out.push_back(value.get_si());
    }
    return true;
  };
  for (int trial = 0; trial < c.trials; ++trial) {
    const TSystem m = random_nonsingular(random, c.k, c.matrix);
    std::vector<std::int64_t> matrix;
    if (!as_words(m.matrix, matrix)) return;
    ASSERT_TRUE(integers.factor(c.k, m.matrix.data()));
    ASSERT_TRUE(words.factor(c.k, matrix.data()));
    for (bool transposed : {false, true, false}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (transposed ? " transposed" : ""));
      const std::vector<mpz_class> rhs = random_rhs(random, m, transposed, c.rhs);
      std::vector<std::int64_t> rhs_words;
      if (!as_words(rhs, rhs_words)) continue;
      std::vector<mpz_class> expected, got;
      mpz_class expected_denominator, got_denominator;
      ASSERT_TRUE(integers.solve(rhs.data(), transposed, expected, expected_denominator));
      ASSERT_TRUE(words.solve(rhs_words.data(), transposed, got, got_denominator));
      EXPECT_EQ(got, expected);
      EXPECT_EQ(got_denominator, expected_denominator);
    }
  }
}

using E = TEntries;
const TCase kCases[] = {
    {1, E::kDigits, E::kDigits, 20},
    {2, E::kDigits, E::kDigits, 20},
    {5, E::kDigits, E::kDigits, 10},
    {10, E::kDigits, E::kDigits, 5},
    {24, E::kDigits, E::kDigits, 3},
    {48, E::kDigits, E::kDigits, 2},
    {98, E::kDigits, E::kDigits, 1},
    {30, E::kSparse, E::kDigits, 3},
    {12, E::kDigits, E::kIntegralSolution, 3},
    {12, E::kDigits, E::kNaturalSolution, 2},
    {8, E::kDigits, E::kZero, 1},
    {3, E::kInt32, E::kInt32, 10},
    {16, E::kInt32, E::kInt32, 3},
    {40, E::kInt32, E::kInt32, 1},
    {6, E::kInt64, E::kInt64, 4},
    {20, E::kInt64, E::kDigits, 1},
    {10, E::kDigits, E::kHuge, 2},
    {3, E::kHuge, E::kHuge, 4},
    {8, E::kHuge, E::kDigits, 2},
    {5, E::kDecimals, E::kDigits, 2},
};

INSTANTIATE_TEST_SUITE_P(Systems, ExactLinearSolveRandom, testing::ValuesIn(kCases), Describe);

TEST(ExactLinearSolve, SingularMatricesAreRefused) {
  TRandom random(7);
  TSystem zero{3, std::vector<mpz_class>(9, 0)};
  TSystem repeated = random_nonsingular(random, 10, TEntries::kDigits);
  for (int j = 0; j < 10; ++j) repeated.matrix[90 + j] = repeated.matrix[j];
  // Last row = 3 row 0 - row 1, with 200-digit entries.
  TSystem combined = random_nonsingular(random, 6, TEntries::kHuge);
  for (int j = 0; j < 6; ++j)
    combined.matrix[30 + j] = 3 * combined.matrix[j] - combined.matrix[6 + j];
  TExactLinearSolver solver;
  for (const TSystem* m : {&zero, &repeated, &combined}) {
    ASSERT_EQ(determinant(*m), 0);
    EXPECT_FALSE(solver.factor(m->k, m->matrix.data()));
  }
}

// det M divisible by the first prime: the factorisation modulo it meets a zero pivot, and the
// next prime takes over.
TEST(ExactLinearSolve, DeterminantDivisibleByTheFirstPrime) {
  TExactLinearSolver solver;
  const mpz_class one = 1;
  ASSERT_TRUE(solver.factor(1, &one));
  const mpz_class first_prime(static_cast<unsigned long>(solver.prime()));

  TRandom random(11);
  TSystem m = random_nonsingular(random, 12, TEntries::kDigits);
  // det is linear in entry (0, 0): det = e C + R. Take e = -R / C modulo the prime.
  m.matrix[0] = 0;
  const mpq_class rest = determinant(m);
  m.matrix[0] = 1;
  const mpz_class cofactor = mpq_class(determinant(m) - rest).get_num();
  ASSERT_EQ(rest.get_den(), 1);
  mpz_class inverse;
  ASSERT_NE(mpz_invert(inverse.get_mpz_t(), cofactor.get_mpz_t(), first_prime.get_mpz_t()), 0);
  m.matrix[0] = -rest.get_num() * inverse;
  mpz_mod(m.matrix[0].get_mpz_t(), m.matrix[0].get_mpz_t(), first_prime.get_mpz_t());
  const mpq_class det = determinant(m);
  ASSERT_NE(det, 0);
  ASSERT_TRUE(mpz_divisible_p(det.get_num().get_mpz_t(), first_prime.get_mpz_t()));

  ASSERT_TRUE(solver.factor(m.k, m.matrix.data()));
  EXPECT_NE(solver.prime(), first_prime.get_ui());
  for (bool transposed : {false, true}) {
    expect_solves_like_reference(solver, m, random_rhs(random, m, transposed, TEntries::kDigits),
                                 transposed);
  }
}

// Two blocks, M = diag(A, B), with b inside A's rows and c inside B's: y's denominator has none
// of x's, which the second solve starts from.
TEST(ExactLinearSolve, SecondSolveWithAnUnrelatedDenominator) {
  TRandom random(13);
  const TSystem a = random_nonsingular(random, 12, TEntries::kDigits);
  const TSystem b = random_nonsingular(random, 12, TEntries::kDigits);
  const int k = 24;
  TSystem m{k, std::vector<mpz_class>(k * k, 0)};
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      m.matrix[i * k + j] = a.matrix[i * 12 + j];
      m.matrix[(i + 12) * k + j + 12] = b.matrix[i * 12 + j];
    }
  }
  std::vector<mpz_class> in_a(k, 0);
  std::vector<mpz_class> in_b(k, 0);
  for (int i = 0; i < 12; ++i) {
    in_a[i] = random.entry(TEntries::kDigits);
    in_b[i + 12] = random.entry(TEntries::kDigits);
  }
  TExactLinearSolver solver;
  ASSERT_TRUE(solver.factor(k, m.matrix.data()));
  expect_solves_like_reference(solver, m, in_a, false);
  expect_solves_like_reference(solver, m, in_b, true);
}

// 7 on the diagonal, -1 beside it, rhs a unit vector: x_j = 7^-(k - j) exactly, a denominator
// of 7^60 (169 bits) reached only through the running product of the entries' denominators.
TEST(ExactLinearSolve, LargeDenominator) {
  const int k = 60;
  TSystem m{k, std::vector<mpz_class>(k * k, 0)};
  for (int i = 0; i < k; ++i) {
    m.matrix[i * k + i] = 7;
    if (i + 1 < k) m.matrix[i * k + i + 1] = -1;
  }
  TExactLinearSolver solver;
  ASSERT_TRUE(solver.factor(k, m.matrix.data()));
  mpz_class seven_60;
  mpz_ui_pow_ui(seven_60.get_mpz_t(), 7, k);
  for (bool transposed : {false, true}) {
    // M x = e_last gives x_j = 7^-(k - j); M^T y = e_first gives y_j = 7^-(j + 1).
    std::vector<mpz_class> rhs(k, 0);
    rhs[transposed ? 0 : k - 1] = 1;
    std::vector<mpz_class> numerators;
    mpz_class denominator;
    ASSERT_TRUE(solver.solve(rhs.data(), transposed, numerators, denominator));
    EXPECT_EQ(denominator, seven_60);
    for (int j = 0; j < k; ++j) {
      mpz_class expected;
      mpz_ui_pow_ui(expected.get_mpz_t(), 7, transposed ? k - 1 - j : j);
      EXPECT_EQ(numerators[j], expected) << "entry " << j;
    }
  }
}

}  // namespace
