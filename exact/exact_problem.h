// The stored problem in exact arithmetic: the numbers the windows loaded, as rationals, and
// each row made integral. Every exact step reads this, never the floating-point tableau.
#pragma once

#include <gmpxx.h>

#include <cassert>
#include <cstdint>
#include <vector>

// Rows i = 0..rows-1 and variables j = 0..vars-1 (row i is the state's row i+1, variable j is
// x(j+1)); each row a_i.x <= b_i, or = b_i where equality[i]; x >= 0; minimise c.x.
struct TExactProblem {
  int rows = 0;
  int vars = 0;
  std::vector<bool> equality;

  // Row i times its integral factor (a positive rational: the least common multiple of its
  // denominators over the greatest common divisor of what that leaves): integers with the
  // same solutions, and small ones even where the typed numbers are 1e300 or 1e-300. A row
  // multiplier of these rows is that of the stored row divided by the factor.
  std::vector<mpz_class> a;  // rows x vars, row-major
  std::vector<mpz_class> b;
  std::vector<mpq_class> row_factor;
  // The objective times its integral factor: c = cost / cost_factor.
  std::vector<mpz_class> cost;
  mpz_class cost_factor;

  // The same integers a, b and cost as 64-bit words, when every one of them lies within
  // +-kLargestWord (`words`, set by mirror_in_words): what most problems have, and what the
  // check and the certificates then compute with, in machine words. a by rows and by columns.
  bool words = false;
  std::uint64_t largest_word = 0;  // the largest magnitude among them
  std::vector<std::int64_t> word_a, word_a_by_columns, word_b, word_cost;

  // Column j's greatest common divisor (positive; 1 for a column of zeros), where some is not
  // 1 and the integers are not words (find_column_factors): a column typed 1e300 times larger
  // than another is as small as it once it is divided out. Empty: every factor is 1.
  std::vector<mpz_class> column_factor;

  // Rows of words whose GMP integers (their a and b) are not written yet, and the same for
  // the costs: a solve that computes in words alone need not make them. Whoever reads a, b or
  // cost of such a problem first has the loader write them. Empty: none owed.
  std::vector<char> integers_owed;  // by row
  bool cost_integers_owed = false;

  const mpz_class& at(int i, int j) const {
    assert(integers_owed.empty() || integers_owed[static_cast<size_t>(i)] == 0);
    return a[static_cast<size_t>(i) * vars + j];
  }
  mpq_class stored_a(int i, int j) const { return mpq_class(at(i, j)) / row_factor[i]; }
  mpq_class stored_b(int i) const {
    assert(integers_owed.empty() || integers_owed[static_cast<size_t>(i)] == 0);
    return mpq_class(b[i]) / row_factor[i];
  }
  mpq_class stored_c(int j) const {
    assert(!cost_integers_owed);
    mpq_class c(cost[j], cost_factor);
    c.canonicalize();  // GMP's arithmetic and texts take lowest terms only
    return c;
  }
};

// Words up to 2^62 - 1: a sum of two of them, or one negated, is still a word.
inline constexpr std::uint64_t kLargestWord = (std::uint64_t{1} << 62) - 1;

// Fills the word mirror of `p` from a, b and cost, or clears `words` when some integer does
// not fit. Whoever changes a, b or cost calls it again (the loader does).
void mirror_in_words(TExactProblem& p);

// Works out column_factor from a, for a problem whose integers are not words.
void find_column_factors(TExactProblem& p);
