// Loading the stored problem into exact integers: every kind of number the windows store
// (integers of every size, typed decimals, decimals near the ends of the double range,
// subnormals, zeros of both signs) against a reference built here from the shortest decimal of
// each double; and a reload after changes, row by row, against a fresh load once its owed GMP
// integers are written.
#include "engine/exact_loading.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/problem_state.h"

namespace {

// The shortest decimal that converts back to the double, from its scientific form.
mpq_class ShortestDecimal(double v) {
  if (v == 0) return 0;
  char text[64];
  const char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
  const std::string s(text, static_cast<std::size_t>(end - text));
  const std::size_t e = s.find('e');
  std::string digits;
  int fraction = 0;
  bool point = false;
  for (char c : s.substr(0, e)) {
    if (c == '.') {
      point = true;
    } else {
      digits.push_back(c);
      if (point && c != '-') ++fraction;
    }
  }
  const long exponent = std::stol(s.substr(e + 1)) - fraction;
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  mpq_class value(mpz_class(digits, 10));
  if (exponent >= 0) return value * power;
  value /= power;
  return value;
}

// The primitive integer row positively proportional to the numbers, and the factor that makes
// it; the costs times the least common multiple of their denominators.
void Primitive(const std::vector<double>& numbers, std::vector<mpz_class>& integers,
               mpq_class& factor) {
  mpz_class multiple = 1;
  for (double v : numbers) {
    mpz_lcm(multiple.get_mpz_t(), multiple.get_mpz_t(), ShortestDecimal(v).get_den_mpz_t());
  }
  mpz_class divisor = 0;
  integers.clear();
  for (double v : numbers) {
    const mpq_class scaled = ShortestDecimal(v) * multiple;
    integers.push_back(scaled.get_num());
    mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), integers.back().get_mpz_t());
  }
  if (divisor == 0) divisor = 1;
  for (mpz_class& v : integers) v /= divisor;
  factor = mpq_class(multiple, divisor);
  factor.canonicalize();
}

// A number of the kind the windows may store.
double Draw(std::mt19937_64& random, int kind) {
  const auto between = [&](long lo, long hi) {
    return lo + static_cast<long>(random() % static_cast<unsigned long>(hi - lo + 1));
  };
  const double sign = random() % 2 == 0 ? 1.0 : -1.0;
  switch (kind) {
    case 0:
      return static_cast<double>(between(-9, 9));
    case 1:
      return sign * static_cast<double>(between(0, 2147483647));
    case 2:  // integers beyond 2^53, up to 1e21 and past it
      return sign * std::ldexp(static_cast<double>(between(1, 1 << 20)),
                               static_cast<int>(between(53, 80)));
    case 3: {  // "d.dd"
      const std::string text = std::to_string(between(-999, 999) / 100.0);
      return std::strtod(text.c_str(), nullptr);
    }
    case 4: {  // "d.dd e k" at any exponent, subnormals included
      const std::string text =
          std::to_string(between(1, 999)) + "e" + std::to_string(between(-325, 305));
      return sign * std::strtod(text.c_str(), nullptr);
    }
    case 5:
      return random() % 2 == 0 ? 0.0 : -0.0;
    case 6: {  // 1 to 17 significant digits at exponents around 1
      std::string text = std::to_string(between(1, 9));
      for (long digits = between(0, 16); digits > 0; --digits)
        text += std::to_string(between(0, 9));
      text += "e" + std::to_string(between(-25, 8));
      return sign * std::strtod(text.c_str(), nullptr);
    }
    default:  // any double's bits
      for (;;) {
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (std::isfinite(v)) return v;
      }
  }
}

void FillState(std::mt19937_64& random, int m, int n, int kinds) {
  problem.tab_rows = m;
  problem.tab_vars = n;
  for (int i = 1; i <= m; ++i) {
    const int kind = static_cast<int>(random() % kinds);
    for (int j = 1; j <= n + 1; ++j) {
      // Mostly one kind per row, as typed rows are; now and then another.
      const int k = random() % 5 == 0 ? static_cast<int>(random() % 8) : kind;
      (j <= n ? problem.a_matrix[i][j] : problem.b_vector[i]) = Draw(random, k);
    }
    problem.equality_row[i] = random() % 4 == 0;
  }
  const int kind = static_cast<int>(random() % kinds);
  for (int j = 1; j <= n; ++j) problem.c_vector[j] = Draw(random, kind);
}

void ExpectSameProblem(const TExactProblem& got, const TExactProblem& expected) {
  ASSERT_EQ(got.rows, expected.rows);
  ASSERT_EQ(got.vars, expected.vars);
  EXPECT_EQ(got.equality, expected.equality);
  EXPECT_EQ(got.a, expected.a);
  EXPECT_EQ(got.b, expected.b);
  EXPECT_EQ(got.row_factor, expected.row_factor);
  EXPECT_EQ(got.cost, expected.cost);
  EXPECT_EQ(got.cost_factor, expected.cost_factor);
  EXPECT_EQ(got.column_factor, expected.column_factor);
  EXPECT_EQ(got.words, expected.words);
  if (got.words && expected.words) {
    EXPECT_EQ(got.word_a, expected.word_a);
    EXPECT_EQ(got.word_a_by_columns, expected.word_a_by_columns);
    EXPECT_EQ(got.word_b, expected.word_b);
    EXPECT_EQ(got.word_cost, expected.word_cost);
  }
}

TEST(ExactLoading, RowsAreThePrimitiveIntegersOfTheShortestDecimals) {
  std::mt19937_64 random(77);
  int columns_factored = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int m = 1 + static_cast<int>(random() % 6);
    const int n = 1 + static_cast<int>(random() % 6);
    FillState(random, m, n, 8);
    TExactProblem exact;
    load_exact_problem(exact);
    for (int i = 0; i < m; ++i) {
      std::vector<double> numbers(problem.a_matrix[i + 1] + 1, problem.a_matrix[i + 1] + n + 1);
      numbers.push_back(problem.b_vector[i + 1]);
      std::vector<mpz_class> integers;
      mpq_class factor;
      Primitive(numbers, integers, factor);
      SCOPED_TRACE("trial " + std::to_string(trial) + ", row " + std::to_string(i));
      for (int j = 0; j < n; ++j) EXPECT_EQ(exact.at(i, j), integers[j]) << numbers[j];
      EXPECT_EQ(exact.b[i], integers[n]) << numbers[n];
      EXPECT_EQ(exact.row_factor[i], factor);
      EXPECT_EQ(exact.equality[i], problem.equality_row[i + 1]);
    }
    // The costs: times the least common multiple of their denominators, no more.
    mpz_class multiple = 1;
    for (int j = 1; j <= n; ++j) {
      mpz_lcm(multiple.get_mpz_t(), multiple.get_mpz_t(),
              ShortestDecimal(problem.c_vector[j]).get_den_mpz_t());
    }
    EXPECT_EQ(exact.cost_factor, multiple) << "trial " << trial;
    for (int j = 0; j < n; ++j) {
      EXPECT_EQ(mpq_class(exact.cost[j]), ShortestDecimal(problem.c_vector[j + 1]) * multiple);
    }
    // The column factors are those of the integers themselves.
    TExactProblem by_integers = exact;
    find_column_factors(by_integers);
    EXPECT_EQ(exact.column_factor, by_integers.column_factor) << "trial " << trial;
    columns_factored += !exact.column_factor.empty();
    // The word mirror is the one mirror_in_words makes of the same integers.
    TExactProblem mirrored = exact;
    mirror_in_words(mirrored);
    EXPECT_EQ(exact.words, mirrored.words) << "trial " << trial;
    if (exact.words) {
      EXPECT_EQ(exact.word_a, mirrored.word_a);
      EXPECT_EQ(exact.word_a_by_columns, mirrored.word_a_by_columns);
      EXPECT_EQ(exact.word_b, mirrored.word_b);
      EXPECT_EQ(exact.word_cost, mirrored.word_cost);
      EXPECT_GE(exact.largest_word, mirrored.largest_word);
      EXPECT_LE(exact.largest_word, kLargestWord);
    }
  }
  EXPECT_GT(columns_factored, 10);
}

// Edits as the windows make them: a row retyped, the costs retyped, a what-if row added, a
// problem of other sizes; after each, the reload is what a fresh load gives.
TEST(ExactLoading, ReloadAfterChangesIsAFreshLoad) {
  std::mt19937_64 random(78);
  TExactProblem kept;
  int m = 4, n = 5;
  FillState(random, m, n, 8);
  reload_exact_problem(kept, /*owe=*/true);
  for (int edit = 0; edit < 400; ++edit) {
    switch (random() % 5) {
      case 0:
      case 1: {  // one number of one row
        const int i = 1 + static_cast<int>(random() % m);
        const int j = 1 + static_cast<int>(random() % (n + 1));
        (j <= n ? problem.a_matrix[i][j] : problem.b_vector[i]) =
            Draw(random, static_cast<int>(random() % 8));
        break;
      }
      case 2:
        problem.c_vector[1 + random() % n] = Draw(random, static_cast<int>(random() % 8));
        break;
      case 3:  // a what-if row
        if (m < 20) {
          ++m;
          problem.tab_rows = m;
          for (int j = 1; j <= n; ++j) problem.a_matrix[m][j] = Draw(random, 0);
          problem.b_vector[m] = Draw(random, 0);
          problem.equality_row[m] = false;
        }
        break;
      default:  // nothing changed, or another problem altogether
        if (random() % 2 == 0) {
          m = 1 + static_cast<int>(random() % 8);
          n = 1 + static_cast<int>(random() % 8);
          FillState(random, m, n, 8);
        }
        break;
    }
    reload_exact_problem(kept, /*owe=*/true);
    TExactProblem fresh;
    load_exact_problem(fresh);
    SCOPED_TRACE("edit " + std::to_string(edit));
    // A reader writes the GMP integers that the reload owes; a copy, so that the next reload
    // starts from what this one left.
    TExactProblem read = kept;
    write_owed_integers(read);
    ExpectSameProblem(read, fresh);
  }
}

}  // namespace
