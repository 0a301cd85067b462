/*
 * Turns the problem's stored doubles into exact rationals, then into integers. Each row is read
 * together with its right-hand side and multiplied by one common factor, so the relation it states
 * stays the same; the costs get a factor of their own. The factors are kept beside the integers,
 * since dividing by them gives the rationals back.
 */
#include "engine/exact_problem.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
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
      // Dropping the point multiplies the number by 10 for each digit after it, so the exponent
      // falls by as many: "1.25e-7" becomes 125 with exponent -7 - 2 = -9.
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
  // GMP's rational arithmetic expects lowest terms, and make_integral builds its factor from the
  // denominators: 0.5 arrives here as 5/10, and left so it would ask for a factor of 10 instead of
  // 2.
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
    // The division leaves no remainder, as factor is a multiple of each denominator: 1/2 and 1/3
    // give factor 6 and the integers 3 and 2.
    integers[k] = values[k].get_num() * (factor / values[k].get_den());
  }
}

}  // namespace

void load_exact_problem(TExactProblem& exact) { load_exact_problem(exact, problem); }

void load_exact_problem(TExactProblem& exact, const TProblemState& state) {
  const int m = state.tab_rows;
  const int n = state.tab_vars;
  exact.rows = m;
  exact.vars = n;
  exact.equality.assign(m, false);
  exact.a.resize(static_cast<size_t>(m) * n);
  exact.b.resize(m);
  exact.row_factor.resize(m);
  std::vector<mpq_class> row(n + 1);
  std::vector<mpz_class> integral;
  for (int i = 0; i < m; ++i) {
    exact.equality[i] = state.equality_row[i + 1];
    for (int j = 0; j < n; ++j) row[j] = typed_value(state.a_matrix[i + 1][j + 1]);
    row[n] = typed_value(state.b_vector[i + 1]);
    make_integral(row, integral, exact.row_factor[i]);
    for (int j = 0; j < n; ++j) exact.a[static_cast<size_t>(i) * n + j] = integral[j];
    exact.b[i] = integral[n];
  }
  std::vector<mpq_class> costs(n);
  for (int j = 0; j < n; ++j) costs[j] = typed_value(state.c_vector[j + 1]);
  make_integral(costs, exact.cost, exact.cost_factor);
}
