// The sums of words times long integers against GMP's own arithmetic: every size of word and of
// integer, with and without the extra term, sums that cancel to 0 or end at +-1, and integers
// whose digits sit at the edges of the base.
#include "exact/word_products.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_problem.h"

namespace {

struct SumCase {
  std::string name;
  int count;
  bool extra;
  unsigned word_bits;     // words drawn below 2^word_bits in magnitude (62: up to kLargestWord)
  unsigned integer_bits;  // integers drawn below 2^integer_bits
};

mpz_class Reference(const std::vector<std::int64_t>& w, std::int64_t last,
                    const std::vector<mpz_class>& n, bool extra) {
  mpz_class sum = 0;
  for (std::size_t k = 0; k < w.size(); ++k) sum += mpz_class(static_cast<long>(w[k])) * n[k];
  if (extra) sum += mpz_class(static_cast<long>(last)) * n.back();
  return sum;
}

class WordSums : public testing::TestWithParam<SumCase> {};

TEST_P(WordSums, AgreeWithGmp) {
  const SumCase& c = GetParam();
  std::mt19937_64 random(c.count * 1000 + c.word_bits * 10 + c.integer_bits);
  gmp_randclass bits(gmp_randinit_default);
  bits.seed(c.count + c.integer_bits);
  const std::uint64_t word_limit =
      c.word_bits >= 62 ? kLargestWord : (std::uint64_t{1} << c.word_bits) - 1;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<mpz_class> n(c.count + (c.extra ? 1 : 0));
    for (mpz_class& value : n) {
      value = bits.get_z_bits(1 + trial % c.integer_bits);
      if (random() % 2 == 0) value = -value;
      if (random() % 7 == 0) value = 0;
    }
    std::vector<std::int64_t> w(c.count);
    std::uint64_t largest = 0;
    for (std::int64_t& word : w) {
      const std::uint64_t size = trial % 5 == 0 ? word_limit : random() % (word_limit + 1);
      word = random() % 2 == 0 ? static_cast<std::int64_t>(size) : -static_cast<std::int64_t>(size);
      largest = std::max(largest, size);
    }
    std::int64_t last = c.extra ? w.empty() ? 1 : w[0] : 0;
    // Some sums cancel: the extra term or a second entry takes back the first.
    if (trial % 4 == 1 && c.count >= 2) {
      n[1] = n[0];
      w[1] = -w[0];
    }
    if (trial % 4 == 2 && c.extra && c.count >= 1) {
      n.back() = n[0];
      last = -w[0];
      for (int k = 1; k < c.count; ++k) n[k] = 0;
    }
    TDigitVector digits;
    digits.assign(n.data(), c.count, c.extra ? &n.back() : nullptr, std::max(largest, 1UL));
    const mpz_class expected = Reference(w, last, n, c.extra);
    mpz_class sum = 12345;  // storage from an earlier sum
    digits.sum(w.data(), last, sum);
    ASSERT_EQ(sum, expected) << c.name << ", trial " << trial;
    ASSERT_EQ(digits.sign_of_sum(w.data(), last), sgn(expected)) << c.name << ", trial " << trial;
  }
}

const SumCase kSumCases[] = {
    {"one_small", 1, false, 4, 60},
    {"row_of_digits", 49, true, 4, 320},
    {"row_of_digits_long", 97, true, 4, 2000},
    {"int32_entries", 48, true, 31, 1600},
    {"word_entries", 20, true, 62, 700},
    {"word_entries_short", 5, false, 62, 64},
    {"no_words_but_the_extra", 0, true, 10, 100},
    {"narrow_edge", 60, false, 24, 63},
    {"wide_edge", 60, true, 40, 130},
    {"one_word_numerators", 12, true, 10, 62},  // one wide digit where narrow ones take two
};

INSTANTIATE_TEST_SUITE_P(Cases, WordSums, testing::ValuesIn(kSumCases),
                         [](const testing::TestParamInfo<SumCase>& info) {
                           return info.param.name;
                         });

// Digits at the edges of every base: 2^r - 1, 2^r and their neighbours, for r from 20 to 62.
TEST(WordSums, IntegersAtPowersOfTwo) {
  for (unsigned e = 1; e < 200; ++e) {
    std::vector<mpz_class> n;
    for (int delta : {-1, 0, 1}) {
      mpz_class value;
      mpz_ui_pow_ui(value.get_mpz_t(), 2, e);
      value += delta;
      n.push_back(value);
      n.push_back(-value);
    }
    const std::vector<std::int64_t> w = {1,
                                         1,
                                         -3,
                                         7,
                                         static_cast<std::int64_t>(kLargestWord),
                                         -static_cast<std::int64_t>(kLargestWord)};
    for (std::uint64_t largest : {kLargestWord, std::uint64_t{7}}) {
      std::vector<std::int64_t> used = w;
      if (largest < kLargestWord) used[4] = used[5] = 0;
      TDigitVector digits;
      digits.assign(n.data(), 6, nullptr, largest);
      mpz_class sum;
      digits.sum(used.data(), 0, sum);
      ASSERT_EQ(sum, Reference(used, 0, n, false)) << "2^" << e;
    }
  }
}

}  // namespace
