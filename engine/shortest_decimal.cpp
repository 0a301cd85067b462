#include "engine/shortest_decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/vector_clones.h"

namespace {

// Powers of ten that doubles hold exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits stay below 2^50 (see digits_at).
constexpr double kTwo50 = 1125899906842624.0;

// digits / 10^k converts back to v (of magnitude `size`) exactly when the division of the two
// exact doubles rounds to it. Below 2^50 the reals that round to v span at most a quarter of a
// unit of |v| 10^k, so at most one integer lies among them, and the product as computed is
// within a sixteenth of the exact one: that integer is the product's nearest. 0: none (or the
// product is not below 2^50, and -1 is returned).
double digits_at(double size, int k) {
  const double scaled = size * kExactPowersOfTen[k];
  if (!(scaled < kTwo50)) return -1;
  // Rounded to the nearest integer, halves to even: below 2^52, adding 2^52 leaves no
  // fraction, and taking it away again is exact.
  const double digits = (scaled + 0x1p52) - 0x1p52;
  return digits > 0 && digits / kExactPowersOfTen[k] == size ? digits : 0;
}

// The shortest decimal of |v| as digits / 10^k with digits below 2^50: the first k that has
// such digits has the fewest there are. Digits that work at k work at every larger k too, times
// 10^(k' - k), and no others do; so k = 2 is tried first, as typed numbers mostly have two places
// or fewer, and its trailing zeros taken off. False for longer ones.
bool short_decimal(double v, TDecimal& d) {
  const double size = std::fabs(v);
  auto found = [&](double digits, int k) {
    d.negative = v < 0;
    d.digits = static_cast<std::uint64_t>(digits);
    d.exponent = -k;
    while (d.exponent < 0 && d.digits % 10 == 0) {
      d.digits /= 10;
      ++d.exponent;
    }
    return true;
  };
  constexpr int kFirst = 2;
  const double at_first = digits_at(size, kFirst);
  if (at_first > 0) return found(at_first, kFirst);
  // Beyond 2^50 at two places: the number has fewer, if any.
  const int from = at_first < 0 ? 0 : kFirst + 1;
  for (int k = from; k < static_cast<int>(std::size(kExactPowersOfTen)); ++k) {
    const double digits = digits_at(size, k);
    if (digits < 0) return false;
    if (digits > 0) return found(digits, k);
  }
  return false;
}

// As digits_at(|v|, 2) for every number at once, where 0 is its own hundredths: a number out of
// range (not finite among them) converts as 0 and only marks the row. Every step is integer or
// plain arithmetic, so that the loop vectorises and the divisions go four at a time: sizes are
// compared as the integers of their bits, the out-of-range masked to 0 by them (a select of
// doubles would become a branch), and nothing converts to a 64-bit integer, which AVX2 lacks:
// an integer below 2^50 plus 2^52 has its own bits in the mantissa.
VECTOR_CLONES
bool hundredths(const double* values, int count, std::int64_t* n) {
  using Bits = std::int64_t;
  constexpr Bits kTwo50Bits = std::bit_cast<Bits>(kTwo50);
  constexpr Bits kTwo52Bits = std::bit_cast<Bits>(0x1p52);
  Bits outside = 0;
  for (int k = 0; k < count; ++k) {
    const double size = std::fabs(values[k]);
    const double scaled = size * 100.0;
    // All ones where scaled < 2^50, a NaN not.
    const Bits in_range = -static_cast<Bits>(std::bit_cast<Bits>(scaled) < kTwo50Bits);
    const double kept = std::bit_cast<double>(std::bit_cast<Bits>(scaled) & in_range);
    const double digits = (kept + 0x1p52) - 0x1p52;
    outside |= ~in_range | -static_cast<Bits>(digits / 100.0 != size);
    const Bits magnitude = std::bit_cast<Bits>(digits + 0x1p52) - kTwo52Bits;
    n[k] = std::bit_cast<Bits>(values[k]) < 0 ? -magnitude : magnitude;
  }
  return outside == 0;
}

}  // namespace

bool as_hundredths(const double* values, int count, std::int64_t* n) {
  // A row of longer numbers mostly shows it in its first, before the whole row is scanned.
  if (count > 0 && values[0] != 0.0 && !(digits_at(std::fabs(values[0]), 2) > 0)) return false;
  return hundredths(values, count, n);
}

TDecimal shortest_decimal(double v) {
  TDecimal d;
  if (v == 0.0 || !std::isfinite(v)) return d;
  if (short_decimal(v, d)) return d;
  char text[40];
  const char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
  // "-1.2345e-07": a sign, digits with a point after the first, an exponent.
  const char* c = text;
  d.negative = *c == '-';
  if (d.negative) ++c;
  int fraction_digits = 0;
  bool after_point = false;
  for (; c < end && *c != 'e'; ++c) {
    if (*c == '.') {
      after_point = true;
      continue;
    }
    d.digits = d.digits * 10 + static_cast<std::uint64_t>(*c - '0');
    if (after_point) ++fraction_digits;
  }
  int exponent = 0;
  if (c < end) {
    ++c;
    const bool negative_exponent = *c == '-';
    if (*c == '-' || *c == '+') ++c;
    std::from_chars(c, end, exponent);
    if (negative_exponent) exponent = -exponent;
  }
  d.exponent = exponent - fraction_digits;
  return d;
}
