// Problems whose floating-point answers were wrong, with their exact answers: the outcome, z,
// the whole numbers the windows show and the texts of their tooltips. Each problem is given
// as the windows give it: the typed rows, then what-if rows, each followed by a solve.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "exact/certificate.h"

namespace {

// Loads the typed rows ("L", "G", "E" then the coefficients and b), the objective line, and
// solves; then each what-if line ("W" ...) goes into the reserved row and is solved too.
void solve_as_typed(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  int m = 0, n = 0, w = 0;
  in >> word >> word >> m >> n >> w;
  problem = TProblemState{};
  problem.entry_rows = problem.tab_rows = m;
  problem.entry_vars = problem.tab_vars = n;
  for (int i = 1; i <= m; ++i) {
    std::string kind;
    in >> kind;
    const double sign = kind == "G" ? -1.0 : 1.0;
    for (int j = 1; j <= n + 1; ++j) {
      std::string number;
      in >> number;
      const double value = sign * std::strtod(number.c_str(), nullptr);
      (j <= n ? problem.a_matrix[i][j] : problem.b_vector[i]) = value;
    }
    problem.equality_row[i] = kind == "E";
  }
  for (int j = 1; j <= n; ++j) in >> problem.c_vector[j];
  vvod_dop();
  solve();
  for (int k = 0; k < w; ++k) {
    in >> word;  // "W"
    const int row = problem.tab_rows;
    for (int j = 1; j <= n + 1; ++j) {
      std::string number;
      in >> number;
      (j <= n ? problem.a_matrix[row][j] : problem.b_vector[row]) =
          std::strtod(number.c_str(), nullptr);
    }
    problem.equality_row[row] = false;
    vvod_dop();
    problem.solution_found = problem.solve_done = false;
    problem.outcome = TOutcome::pending;
    solve();
  }
}

struct ShownValue {
  int var;
  std::string fraction;
  std::string whole;
  std::string hint;
};

struct ExactCase {
  std::string name;
  std::string problem_text;
  TOutcome outcome;
  std::string z;  // at an optimum: exact, and then as shown
  std::string z_shown;
  std::vector<ShownValue> values;  // only where the optimum is unique
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

std::vector<ExactCase> AllCases() {
  return {
      {"WhatIfExample",
       "P case 2 2 1\nL 1 2 8\nL 3 1 9\n-2 -3\nW 1 0 1\n",
       TOutcome::optimum,
       "-25/2",
       "-12",
       {{1, "1", "1", "1"}, {2, "7/2", "4", "7/2 = 3,5"}}},
      {"HalfZShownWrong",
       "P case 3 2 0\nL 4 -2 25\nL -2 4 -2\nL -3 0 -6\n0 -3\n",
       TOutcome::optimum,
       "-21/2",
       "-10",
       {}},
      {"HalfXShownWrong",
       "P case 5 3 0\nL -2 3 -7 -15\nE -1 -6 6 -3\nL 0 7 -5 24\nL 0 -9 -2 -46\nL 2 0 0 1\n-9 0 "
       "-7\n",
       TOutcome::optimum,
       "-1879/24",
       "-78",
       {{1, "1/2", "0", "1/2 = 0,5"}}},
      {"SmallestHalfX",
       "P case 2 2 0\nL 3 -1 15\nL 2 5 3\n-3 -6\n",
       TOutcome::optimum,
       "-9/2",
       "-4",
       {{1, "3/2", "2", "3/2 = 1,5"}}},
      {"NearMultipleRowsFalseInfeasible",
       "P case 3 3 0\nL 1270 -816 1161 -15425\nL -1270003812 816002447 -1161003481 2147483647\n"
       "L 0 1025003074 -1985005954 -2147483647\n0 0 0\n",
       TOutcome::optimum,
       "0",
       "0",
       {}},
      {"HugeWhatIfRowsFalseOptimum",
       "P case 2 5 2\nL -7 5 -3 0 8 63\nL 7 2 -6 -6 0 -1\n4 -7 7 0 0\n"
       "W 0 0 145861857e282 563e296 -234e295 477514445e291\n"
       "W 0 -70853192654e283 0 242e295 0 70733e292\n",
       TOutcome::unbounded,
       "",
       "",
       {}},
      {"LooseWhatIfBoundDropsRow",
       "P case 1 2 1\nG 1 0 1\n1 0\nW 0 1 2e18\n",
       TOutcome::optimum,
       "1",
       "1",
       {}},
      // Integer-valued doubles between 2^53 and 1e21 are their shortest decimals too, not the
      // binary integers they hold (1234567890123500032, 50000000000000096).
      {"WhatIfBoundBeyondTwoToThe53",
       "P case 1 1 1\nG 1 1\n1\nW -1 -1234567890123500000\n",
       TOutcome::optimum,
       "1234567890123500000",
       "1234567890123500000",
       {{1, "1234567890123500000", "1234567890123500000", "1234567890123500000 ≈ 1,23456789e+18"}}},
      {"WhatIfBoundOfFifteenDigitsBeyondTwoToThe53",
       "P case 1 1 1\nG 1 1\n1\nW -1 -5.00000000000001e16\n",
       TOutcome::optimum,
       "50000000000000100",
       "50000000000000100",
       {{1, "50000000000000100", "50000000000000100", "50000000000000100 ≈ 5e+16"}}},
      {"TinyWhatIfRowIgnored",
       "P case 1 1 1\nL 1 10\n-1\nW 1e-100 1e-100\n",
       TOutcome::optimum,
       "-1",
       "-1",
       {{1, "1", "1", "1"}}},
  };
}

class ExactAnswers : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactAnswers, OutcomeValuesAndTextsAreTheExactOnes) {
  const ExactCase& c = GetParam();
  solve_as_typed(c.problem_text);
  ASSERT_EQ(problem.outcome, c.outcome);
  // The reported outcome passed its certificate, checked afresh here.
  problem.tab_rows -= 1;  // the row reserved since is not part of the solved problem
  TExactProblem exact;
  load_exact_problem(exact);
  problem.tab_rows += 1;
  EXPECT_TRUE(certificate_holds(exact, exact_results.certificate));
  if (c.outcome != TOutcome::optimum) return;
  EXPECT_EQ(fraction_text(exact_results.z), c.z);
  EXPECT_EQ(whole_number_text(exact_results.z), c.z_shown);
  EXPECT_EQ(problem.z_value, nearest_double(exact_results.z));
  for (const ShownValue& v : c.values) {
    SCOPED_TRACE("x" + std::to_string(v.var));
    EXPECT_EQ(fraction_text(exact_value(v.var)), v.fraction);
    EXPECT_EQ(whole_number_text(exact_value(v.var)), v.whole);
    EXPECT_EQ(exact_value_hint(exact_value(v.var)), v.hint);
    EXPECT_EQ(problem.x_values[v.var], nearest_double(exact_value(v.var)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactAnswers, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ExactCase>& info) {
                           return info.param.name;
                         });

// The typed decimal is the number: the shortest decimal that converts back to the double.
TEST(TypedValue, IsTheShortestDecimalOfTheDouble) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1, "1/10"},
      {-2.25, "-9/4"},
      {3.0, "3"},
      {-0.0, "0"},
      {1e-100, "1/1" + std::string(100, '0')},
      {2e18, "2000000000000000000"},
      {123456789012345.0, "123456789012345"},
      // after a long text, a short one with an exponent: only its own characters count
      {9e6, "9000000"},
      {-2.5e-7, "-1/4000000"},
      {0.3, "3/10"},
      {2147483647.0, "2147483647"},
      // integer-valued beyond 2^53: the shortest digits, not the binary integer
      {-1234567890123500000.0, "-1234567890123500000"},
      {5.00000000000001e16, "50000000000000100"},
      {1e21, "1000000000000000000000"},
      {123456789012345e6, "123456789012345000000"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const auto& [stored, fraction] : cases) {
    EXPECT_EQ(fraction_text(typed_value(stored)), fraction) << stored;
  }
}

// Every decimal of 1 to 15 significant digits, at every decimal exponent of the normal doubles,
// is exactly what was typed: the rational of its digits, worked out here from the text.
TEST(TypedValue, EveryDecimalOfUpToFifteenDigitsAtEveryMagnitudeIsAsTyped) {
  std::mt19937_64 bits(20240611);
  int checked = 0;
  for (int exponent = -307; exponent <= 308; ++exponent) {
    for (int digits = 1; digits <= 15; ++digits) {
      // A mantissa of `digits` digits, its first not 0, and its text "d.ddd...e<exponent>".
      std::string mantissa(1, static_cast<char>('1' + bits() % 9));
      while (static_cast<int>(mantissa.size()) < digits) {
        mantissa += static_cast<char>('0' + bits() % 10);
      }
      const bool negative = bits() % 2 == 0;
      std::string text = (negative ? "-" : "") + mantissa.substr(0, 1);
      if (digits > 1) text += "." + mantissa.substr(1);
      text += "e" + std::to_string(exponent);
      const double stored = std::strtod(text.c_str(), nullptr);
      if (!std::isnormal(stored)) continue;  // 9.99e308 is beyond the largest double
      // The decimal's value: its digits times 10 to the power of the exponent of its last one.
      const int last = exponent - (digits - 1);
      mpz_class power;
      mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(last)));
      mpq_class typed{mpz_class(mantissa)};
      if (last >= 0) {
        typed *= power;
      } else {
        typed /= power;
      }
      if (negative) typed = -typed;
      ASSERT_EQ(typed_value(stored), typed) << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 9000);
}

struct TextCase {
  std::string value;  // a fraction
  std::string whole, decimal, hint;
};

TEST(ExactTexts, WholeNumbersDecimalsAndHints) {
  const std::vector<TextCase> cases = {
      {"-25/2", "-12", "-12,5", "-25/2 = -12,5"},
      {"7/2", "4", "3,5", "7/2 = 3,5"},
      {"5/2", "2", "2,5", "5/2 = 2,5"},
      {"-21/2", "-10", "-10,5", "-21/2 = -10,5"},
      {"1/3", "0", "≈0,3333333333", "1/3 ≈ 0,3333333333"},
      {"2/3", "1", "≈0,6666666667", "2/3 ≈ 0,6666666667"},
      {"-13", "-13", "-13", "-13"},
      {"0", "0", "0", "0"},
      {"1/1000", "0", "0,001", "1/1000 = 0,001"},
      // beyond 2^53 the whole number is still exact
      {"18014398509481985/2", "9007199254740992", "≈9,007199255e+15",
       "18014398509481985/2 ≈ 9,007199255e+15"},
      {"1/10000000000", "0", "1e-10", "1/10000000000 = 1e-10"},
      {"19999999999/2", "10000000000", "≈10000000000", "19999999999/2 ≈ 10000000000"},
  };
  for (const TextCase& c : cases) {
    const mpq_class value(c.value);
    EXPECT_EQ(whole_number_text(value), c.whole) << c.value;
    EXPECT_EQ(decimal_text(value), c.decimal) << c.value;
    EXPECT_EQ(exact_value_hint(value), c.hint) << c.value;
  }
  // A fraction of more than 40 characters leaves only its decimal.
  const mpq_class long_fraction(mpz_class("1"), mpz_class("3" + std::string(40, '0')));
  EXPECT_EQ(exact_value_hint(long_fraction), decimal_text(long_fraction));
}

TEST(ExactTexts, NearestDoubleRoundsHalfToEvenAndOverflowsToInfinity) {
  EXPECT_EQ(nearest_double(mpq_class(1, 3)), 1.0 / 3.0);
  EXPECT_EQ(nearest_double(mpq_class(-7, 2)), -3.5);
  // 2^53 + 1 lies halfway between two doubles: the even one, 2^53.
  EXPECT_EQ(nearest_double(mpq_class(mpz_class("9007199254740993"))), 9007199254740992.0);
  EXPECT_EQ(nearest_double(mpq_class(mpz_class("9007199254740995"))), 9007199254740996.0);
  EXPECT_EQ(nearest_double(mpq_class(mpz_class("1" + std::string(400, '0')))), HUGE_VAL);
  EXPECT_EQ(nearest_double(-mpq_class(mpz_class("1" + std::string(400, '0')))), -HUGE_VAL);
  EXPECT_EQ(nearest_double(typed_value(0.1)), 0.1);
}

// The double nearest random quotients of up to 200 bits over up to 200 bits, of words, and
// exact halves between two doubles, most with a common factor left in: no neighbour of the
// result is nearer, and a tie goes to the even one.
TEST(ExactTexts, NearestDoubleOfLongQuotients) {
  gmp_randclass random(gmp_randinit_default);
  random.seed(2026);
  auto is_nearest = [](double result, const mpq_class& value) {
    const mpq_class error = abs(value - mpq_class(result));
    const bool even = (std::bit_cast<std::uint64_t>(result) & 1) == 0;
    for (double toward : {-HUGE_VAL, HUGE_VAL}) {
      const mpq_class other = abs(value - mpq_class(std::nextafter(result, toward)));
      if (other < error || (other == error && !even)) return false;
    }
    return true;
  };
  for (int k = 0; k < 3000; ++k) {
    mpz_class num, den;
    if (k % 3 == 0) {
      // (2m + 1) / 2^54 with m of 53 bits: halfway between two doubles.
      num = 2 * (random.get_z_bits(52) + (mpz_class(1) << 52)) + 1;
      den = mpz_class(1) << 54;
    } else {
      num = random.get_z_bits(1 + k % 200);
      den = random.get_z_bits(1 + k * 7 % 200) + 1;
    }
    if (k % 2 == 1) num = -num;
    // Every fifth quotient of words beyond 2^53, as the certificates read from the tableau give.
    if (k % 5 == 4) {
      num = random.get_z_bits(54 + k % 11);
      den = random.get_z_bits(54 + k % 7) + 1;
    }
    const mpz_class common = k % 5 == 4 ? mpz_class(1) : random.get_z_bits(1 + k % 90) + 1;
    mpq_class value;
    value.get_num() = num * common;
    value.get_den() = den * common;
    mpq_class lowest(num, den);
    lowest.canonicalize();
    EXPECT_TRUE(is_nearest(nearest_double(value), lowest)) << value.get_str();
  }
  // Quotients of two words: a few in ten thousand have their leading bits at a half with a
  // remainder below them, which alone rounds them up.
  std::mt19937_64 words(2026);
  int wrong = 0;
  for (int k = 0; k < 60000; ++k) {
    const std::uint64_t n = words() >> (k % 10), d = (words() >> (k % 7)) | 1;
    mpq_class value{mpz_class(n), mpz_class(d)};
    value.canonicalize();
    if (!is_nearest(nearest_double(value), value)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// The results keep values of several limbs out of lowest terms until they are read: the
// nearest double and whole number are those of the value all the same.
TEST(ExactTexts, NearestNumbersOfAQuotientOutOfLowestTerms) {
  auto quotient = [](const mpz_class& num, const mpz_class& den) {
    mpq_class q;
    q.get_num() = num;
    q.get_den() = den;
    return q;
  };
  const mpz_class ten_320("1" + std::string(320, '0'));
  EXPECT_EQ(nearest_double(quotient(2, 2 * ten_320)), nearest_double(mpq_class(1, ten_320)));
  EXPECT_EQ(nearest_double(quotient(6 * ten_320 * ten_320, 2)), HUGE_VAL);
  EXPECT_EQ(nearest_double(quotient(3 * ten_320, 9 * ten_320)), 1.0 / 3.0);
  EXPECT_EQ(nearest_double(quotient(0, ten_320)), 0.0);
  EXPECT_EQ(nearest_whole_number(quotient(10 * ten_320, 4 * ten_320)), 2);    // 5/2
  EXPECT_EQ(nearest_whole_number(quotient(-14 * ten_320, 4 * ten_320)), -4);  // -7/2
}

}  // namespace
