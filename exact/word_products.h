// Exact sums w_0 N_0 + ... + w_(k-1) N_(k-1) of 64-bit words w (|w| <= kLargestWord) times
// integers N of any size, as the check of a certificate forms them row by row and column by
// column: the N are written once in base 2^r with signed digits, so that each sum is a few
// machine products per digit and no GMP number is made before the sum itself.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

class TDigitVector {
 public:
  // Takes N_0..N_(count-1) = values[0..count) and, when `extra` is given, one more, N_count =
  // *extra (a shared denominator), for sums whose words are at most `largest` in magnitude. The
  // base is chosen so that every digit's sum of products stays in a machine word (or in 128
  // bits for large words).
  void assign(const mpz_class* values, int count, const mpz_class* extra, std::uint64_t largest);

  // The sign of w[0] N_0 + ... + w[count-1] N_(count-1), plus last N_count when an extra was
  // taken; every word, last too, at most `largest` in magnitude.
  int sign_of_sum(const std::int64_t* w, std::int64_t last = 0) const;
  // The same sum as an integer.
  void sum(const std::int64_t* w, std::int64_t last, mpz_class& out) const;

 private:
  __extension__ typedef __int128 TWide;
  template <class Sum>
  void digit_sums(const std::int64_t* w, std::int64_t last) const;
  // Carries the digit sums through: low_[l] gets the low radix_ bits of position l, and the
  // signed rest above the top position is returned.
  TWide carry_through(const std::int64_t* w, std::int64_t last) const;

  unsigned radix_ = 62;
  bool wide_ = false;  // the digit sums need 128 bits
  int count_ = 0;
  bool extra_ = false;
  std::size_t width_ = 0;             // digits per entry
  std::vector<std::int64_t> digits_;  // digit l of entry k at l * (count_ + extra_) + k
  mutable std::vector<TWide> sums_;   // one sum per digit position
  mutable std::vector<std::uint64_t> low_;
  mutable std::vector<mp_limb_t> limbs_;
};
