/*
 * Derives a word copy and column divisors from a problem's integers. The word pass must run first,
 * because its flag decides whether the divisors are computed at all.
 */
#include "exact/exact_problem.h"

#include <algorithm>
#include <utility>

namespace {

// The integer as a word within +-kLargestWord; false when it is larger.
bool as_word(const mpz_class& value, std::int64_t& word, std::uint64_t& largest) {
  // The bit count ignores the sign, so 2^62 - 1 passes with 62 bits and 2^62, with 63, fails.
  if (mpz_sizeinbase(value.get_mpz_t(), 2) > 62) return false;
  word = mpz_get_si(value.get_mpz_t());
  const std::uint64_t size = word < 0 ? 0 - static_cast<std::uint64_t>(word) : word;
  largest = std::max(largest, size);
  return true;
}

}  // namespace

void mirror_in_words(TExactProblem& p) {
  const std::size_t m = static_cast<std::size_t>(p.rows);
  const std::size_t n = static_cast<std::size_t>(p.vars);
  // Stays false through each early return, which leaves the word arrays partly filled and
  // largest_word incomplete.
  p.words = false;
  p.largest_word = 0;
  p.word_a.resize(m * n);
  p.word_a_by_columns.resize(m * n);
  p.word_b.resize(m);
  p.word_cost.resize(n);
  for (std::size_t e = 0; e < m * n; ++e) {
    if (!as_word(p.a[e], p.word_a[e], p.largest_word)) return;
  }
  for (std::size_t i = 0; i < m; ++i) {
    if (!as_word(p.b[i], p.word_b[i], p.largest_word)) return;
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (!as_word(p.cost[j], p.word_cost[j], p.largest_word)) return;
  }
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < n; ++j) p.word_a_by_columns[j * m + i] = p.word_a[i * n + j];
  }
  p.words = true;
}

void find_column_factors(TExactProblem& p) {
  p.column_factor.clear();
  if (p.words) return;
  const int m = p.rows;
  const int n = p.vars;
  std::vector<mpz_class> factors(n);
  bool some = false;
  for (int j = 0; j < n; ++j) {
    mpz_class& g = factors[j];
    // gcd(0, x) is |x|, so a column 6, 0, -9 gives 6, 6, 3.
    g = 0;
    for (int i = 0; i < m && g != 1; ++i)
      mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), p.at(i, j).get_mpz_t());
    // Only zeros leave 0 here; 1 keeps the factor a valid divisor.
    if (g == 0) g = 1;
    some = some || g != 1;
  }
  if (some) p.column_factor = std::move(factors);
}
