#include "engine/exact_loading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>

#include "engine/problem_state.h"

mpq_class typed_value(double stored) {
  if (!std::isfinite(stored)) return 0;
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, stored).ptr;
  // "-1.25e-7" or "-0.000125" or "125": digits, an optional point, an optional exponent.
  std::string_view shortest(text, static_cast<size_t>(end - text));
  long exponent = 0;
  if (const auto e = shortest.find('e'); e != std::string_view::npos) {
    // The exponent reads "+06" or "-100"; from_chars takes no plus sign.
    const char* first = shortest.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, shortest.data() + shortest.size(), exponent);
    shortest = shortest.substr(0, e);
  }
  std::string digits;
  for (size_t k = 0; k < shortest.size(); ++k) {
    const char ch = shortest[k];
    if (ch == '.') {
      exponent -= static_cast<long>(shortest.size() - k - 1);
    } else {
      digits.push_back(ch);
    }
  }
  mpz_class value(digits, 10);
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  if (exponent >= 0) return mpq_class(value * power);
  mpq_class fraction(value, power);
  fraction.canonicalize();
  return fraction;
}

namespace {

// Scales the rationals to integers by the least common multiple of their denominators.
void make_integral(const std::vector<mpq_class>& values, std::vector<mpz_class>& integers,
                   mpz_class& factor) {
  factor = 1;
  for (const mpq_class& v : values)
    mpz_lcm(factor.get_mpz_t(), factor.get_mpz_t(), v.get_den_mpz_t());
  integers.resize(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    integers[k] = values[k].get_num() * (factor / values[k].get_den());
  }
}

// The same for a row, then divided by the greatest common divisor of its integers: a row of
// 1.25e300 and 2.5e300 becomes 1 and 2.
void make_primitive(const std::vector<mpq_class>& values, std::vector<mpz_class>& integers,
                    mpq_class& factor) {
  mpz_class multiple;
  make_integral(values, integers, multiple);
  mpz_class divisor = 0;
  for (const mpz_class& v : integers)
    mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), v.get_mpz_t());
  if (divisor > 1) {
    for (mpz_class& v : integers) mpz_divexact(v.get_mpz_t(), v.get_mpz_t(), divisor.get_mpz_t());
  } else {
    divisor = 1;
  }
  factor = mpq_class(multiple, divisor);
  factor.canonicalize();
}

}  // namespace

void load_exact_problem(TExactProblem& exact) { load_exact_problem(exact, problem); }

namespace {

// Doubles up to 2^53 in size hold every integer exactly, and the shortest decimal of an
// integer-valued one is that integer: the typed grids' numbers skip the decimal text.
constexpr double kExactIntegers = 9007199254740992.0;

bool is_small_integer(double v) { return std::fabs(v) <= kExactIntegers && v == std::trunc(v); }

// Stores the numbers of one row, made integral (see TExactProblem::row_factor), into
// `integers` and its right-hand side into `rhs`.
void store_row(const double* values, int count, mpz_class* integers, mpz_class& rhs,
               mpq_class& factor) {
  auto target = [&](int k) -> mpz_class& { return k == count - 1 ? rhs : integers[k]; };
  if (std::all_of(values, values + count, is_small_integer)) {
    long divisor = 0;
    for (int k = 0; k < count; ++k) divisor = std::gcd(divisor, static_cast<long>(values[k]));
    if (divisor == 0) divisor = 1;
    for (int k = 0; k < count; ++k) target(k) = static_cast<long>(values[k]) / divisor;
    factor = mpq_class(1, divisor);
    return;
  }
  std::vector<mpq_class> rationals(count);
  for (int k = 0; k < count; ++k) rationals[k] = typed_value(values[k]);
  std::vector<mpz_class> scaled;
  make_primitive(rationals, scaled, factor);
  for (int k = 0; k < count; ++k) target(k) = scaled[k];
}

// The costs, made integral by the least common multiple of their denominators.
void store_costs(const double* values, int count, mpz_class* integers, mpz_class& factor) {
  if (std::all_of(values, values + count, is_small_integer)) {
    for (int k = 0; k < count; ++k) integers[k] = static_cast<long>(values[k]);
    factor = 1;
    return;
  }
  std::vector<mpq_class> rationals(count);
  for (int k = 0; k < count; ++k) rationals[k] = typed_value(values[k]);
  std::vector<mpz_class> scaled;
  make_integral(rationals, scaled, factor);
  for (int k = 0; k < count; ++k) integers[k] = scaled[k];
}

}  // namespace

void load_exact_problem(TExactProblem& exact, const TProblemState& state) {
  const int m = state.tab_rows;
  const int n = state.tab_vars;
  exact.rows = m;
  exact.vars = n;
  exact.equality.assign(m, false);
  exact.a.resize(static_cast<size_t>(m) * n);
  exact.b.resize(m);
  exact.row_factor.resize(m);
  double row[MaxDim + 1];
  for (int i = 0; i < m; ++i) {
    exact.equality[i] = state.equality_row[i + 1];
    std::copy(state.a_matrix[i + 1] + 1, state.a_matrix[i + 1] + n + 1, row);
    row[n] = state.b_vector[i + 1];
    store_row(row, n + 1, &exact.a[static_cast<size_t>(i) * n], exact.b[i], exact.row_factor[i]);
  }
  exact.cost.resize(n);
  store_costs(state.c_vector + 1, n, exact.cost.data(), exact.cost_factor);
  mirror_in_words(exact);
}
