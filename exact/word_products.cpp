#include "exact/word_products.h"

#include <algorithm>
#include <bit>

#include "exact/exact_problem.h"
#include "exact/limb_digits.h"

namespace {

__extension__ typedef unsigned __int128 UWide;

// A digit's sum stays in 64 bits when entries * largest * 2^radix < 2^63; below this radix the
// digits get too many, and the sums take 128 bits with a radix of up to 62.
constexpr unsigned kNarrowRadixMin = 32;

}  // namespace

void TDigitVector::assign(const mpz_class* values, int count, const mpz_class* extra,
                          std::uint64_t largest) {
  count_ = count;
  extra_ = extra != nullptr;
  const int entries = count + (extra_ ? 1 : 0);
  // |sum of a digit position| < entries * largest * 2^radix.
  const UWide bound = static_cast<UWide>(std::max<std::uint64_t>(largest, 1)) *
                      static_cast<std::uint64_t>(std::max(entries, 1));
  const auto high = static_cast<std::uint64_t>(bound >> 64);
  const unsigned bound_bits =
      high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(bound));
  wide_ = bound_bits + kNarrowRadixMin > 63;
  // A wide sum keeps a bit spare for its carry.
  radix_ = std::min(62u, (wide_ ? 126u : 63u) - bound_bits);
  const auto entry = [&](int k) -> const mpz_class& { return k < count ? values[k] : *extra; };
  // The longest entry's bits, from the limbs: most entries are short.
  std::size_t limbs = 0;
  mp_limb_t top = 0;
  for (int k = 0; k < entries; ++k) {
    const mpz_srcptr value = entry(k).get_mpz_t();
    const std::size_t size = mpz_size(value);
    if (size > limbs) {
      limbs = size;
      top = 0;
    }
    if (size == limbs && size > 0) top |= mpz_getlimbn(value, static_cast<mp_size_t>(size - 1));
  }
  const std::size_t bits = limbs == 0 ? 1 : (limbs - 1) * 64 + std::bit_width(top);
  // Entries of one word but more bits than a narrow digit: one wide digit in place of two
  // narrow ones and their carries.
  if (!wide_ && bits > radix_ && bits <= 62 && bound_bits + 62 <= 126) {
    wide_ = true;
    radix_ = 62;
  }
  width_ = (bits + radix_ - 1) / radix_;
  digits_.resize(width_ * static_cast<std::size_t>(entries));
  if (width_ == 1) {
    // One digit: the entry itself, a word.
    for (int k = 0; k < entries; ++k) {
      const mpz_srcptr value = entry(k).get_mpz_t();
      const auto d = static_cast<std::int64_t>(mpz_getlimbn(value, 0));
      digits_[k] = mpz_sgn(value) < 0 ? -d : d;
    }
  } else {
    for (int k = 0; k < entries; ++k) {
      const mpz_srcptr value = entry(k).get_mpz_t();
      const mp_limb_t* digits = mpz_limbs_read(value);
      const std::size_t size = mpz_size(value);
      const bool negative = mpz_sgn(value) < 0;
      for (std::size_t l = 0; l < width_; ++l) {
        const auto d = static_cast<std::int64_t>(base_digit(digits, size, l, radix_));
        digits_[l * entries + k] = negative ? -d : d;
      }
    }
  }
  sums_.resize(width_);
  low_.resize(width_);
}

template <class Sum>
void TDigitVector::digit_sums(const std::int64_t* w, std::int64_t last) const {
  const int count = count_;
  const std::size_t entries = static_cast<std::size_t>(count) + (extra_ ? 1 : 0);
  for (std::size_t l = 0; l < width_; ++l) {
    const std::int64_t* d = &digits_[l * entries];
    // Four sums keep the multiplier busy.
    Sum s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    for (; k + 3 < count; k += 4) {
      s0 += static_cast<Sum>(w[k]) * d[k];
      s1 += static_cast<Sum>(w[k + 1]) * d[k + 1];
      s2 += static_cast<Sum>(w[k + 2]) * d[k + 2];
      s3 += static_cast<Sum>(w[k + 3]) * d[k + 3];
    }
    for (; k < count; ++k) s0 += static_cast<Sum>(w[k]) * d[k];
    if (extra_) s0 += static_cast<Sum>(last) * d[count];
    sums_[l] = static_cast<TWide>((s0 + s1) + (s2 + s3));
  }
}

TDigitVector::TWide TDigitVector::carry_through(const std::int64_t* w, std::int64_t last) const {
  if (wide_) {
    digit_sums<TWide>(w, last);
  } else {
    digit_sums<std::int64_t>(w, last);
  }
  const std::uint64_t mask = (std::uint64_t{1} << radix_) - 1;
  TWide carry = 0;
  for (std::size_t l = 0; l < width_; ++l) {
    const TWide total = sums_[l] + carry;
    low_[l] = static_cast<std::uint64_t>(total) & mask;
    carry = total >> radix_;  // arithmetic: the floor
  }
  return carry;
}

// The sum is sum_l low_l 2^(radix l) + carry 2^(radix width), each low_l in [0, 2^radix): its
// sign is the carry's, or, with no carry, whether any low digit is left.
int TDigitVector::sign_of_sum(const std::int64_t* w, std::int64_t last) const {
  const TWide carry = carry_through(w, last);
  if (carry != 0) return carry > 0 ? 1 : -1;
  for (std::size_t l = 0; l < width_; ++l) {
    if (low_[l] != 0) return 1;
  }
  return 0;
}

void TDigitVector::sum(const std::int64_t* w, std::int64_t last, mpz_class& out) const {
  if (width_ * radix_ <= 62) {
    // One digit of a short integer: the sum is the digit's own, below 2^126 in magnitude.
    if (wide_) {
      digit_sums<TWide>(w, last);
    } else {
      digit_sums<std::int64_t>(w, last);
    }
    const TWide total = width_ == 0 ? 0 : sums_[0];
    const UWide size = total < 0 ? 0 - static_cast<UWide>(total) : static_cast<UWide>(total);
    const mp_limb_t limbs[2] = {static_cast<mp_limb_t>(size), static_cast<mp_limb_t>(size >> 64)};
    const mp_size_t used = limbs[1] != 0 ? 2 : limbs[0] != 0 ? 1 : 0;
    if (used == 0) {
      out = 0;
      return;
    }
    std::copy(limbs, limbs + used, mpz_limbs_write(out.get_mpz_t(), used));
    mpz_limbs_finish(out.get_mpz_t(), total < 0 ? -used : used);
    return;
  }
  const TWide carry = carry_through(w, last);
  // The low digits and the carry packed as one two's complement number of `size` limbs.
  const std::size_t bits = width_ * radix_;
  const std::size_t size = bits / 64 + 3;
  limbs_.assign(size, 0);
  for (std::size_t l = 0; l < width_; ++l) {
    const std::size_t bit = l * radix_;
    limbs_[bit / 64] |= low_[l] << (bit % 64);
    if (bit % 64 + radix_ > 64) limbs_[bit / 64 + 1] |= low_[l] >> (64 - bit % 64);
  }
  // The carry, shifted to bit `bits`, over the rest: it fits in 128 bits.
  const auto high = static_cast<UWide>(carry);
  const std::size_t word = bits / 64;
  const unsigned shift = bits % 64;
  const bool negative = carry < 0;
  UWide part = high << shift;
  limbs_[word] |= static_cast<std::uint64_t>(part);
  limbs_[word + 1] = static_cast<std::uint64_t>(part >> 64);
  std::uint64_t top = shift == 0 ? 0 : static_cast<std::uint64_t>(high >> (128 - shift));
  if (negative) top |= shift == 0 ? ~std::uint64_t{0} : ~std::uint64_t{0} << shift;
  limbs_[word + 2] = top;
  if (negative) mpn_neg(limbs_.data(), limbs_.data(), static_cast<mp_size_t>(size));
  std::size_t used = size;
  while (used > 0 && limbs_[used - 1] == 0) --used;
  if (used == 0) {
    out = 0;
    return;
  }
  std::copy(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(used),
            mpz_limbs_write(out.get_mpz_t(), static_cast<mp_size_t>(used)));
  mpz_limbs_finish(out.get_mpz_t(),
                   negative ? -static_cast<mp_size_t>(used) : static_cast<mp_size_t>(used));
}
