#include "exact/exact_texts.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// n / d rounded to the nearest integer, halves to the even neighbour (d > 0).
mpz_class round_half_even(const mpz_class& n, const mpz_class& d) {
  mpz_class floor;
  thread_local mpz_class remainder;
  mpz_fdiv_qr(floor.get_mpz_t(), remainder.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  mpz_mul_2exp(remainder.get_mpz_t(), remainder.get_mpz_t(), 1);
  const int side = cmp(remainder, d);
  if (side > 0 || (side == 0 && mpz_odd_p(floor.get_mpz_t()))) floor += 1;
  return floor;
}

mpz_class power_of_ten(long k) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k));
  return p;
}

// The exponent e with 10^e <= |value| < 10^(e+1), for a value not 0.
long decimal_exponent(const mpq_class& value) {
  const mpq_class size = abs(value);
  // A first guess from the sizes in digits, then corrected by exact comparison.
  long e = static_cast<long>(mpz_sizeinbase(size.get_num_mpz_t(), 10)) -
           static_cast<long>(mpz_sizeinbase(size.get_den_mpz_t(), 10));
  auto ten_to = [](long k) {
    return k >= 0 ? mpq_class(power_of_ten(k)) : mpq_class(mpz_class(1), power_of_ten(-k));
  };
  while (size < ten_to(e)) --e;
  while (size >= ten_to(e + 1)) ++e;
  return e;
}

// Writes digits * 10^(exponent - digits.size() + 1), digits without leading zeros, with a
// decimal comma; trailing zeros of the fraction are dropped.
std::string place_digits(std::string digits, long exponent, bool negative) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Built by appending: GCC 12 warns of a false overlap in chains of string additions.
  std::string text;
  if (negative) text.push_back('-');
  const long count = static_cast<long>(digits.size());
  if (exponent >= 15 || exponent < -6) {
    text.push_back(digits[0]);
    if (count > 1) text.append(",").append(digits, 1, std::string::npos);
    text.append(exponent < 0 ? "e-" : "e+").append(std::to_string(std::labs(exponent)));
  } else if (exponent < 0) {
    text.append("0,").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
  } else if (count <= exponent + 1) {
    text.append(digits).append(static_cast<size_t>(exponent + 1 - count), '0');
  } else {
    text.append(digits, 0, static_cast<size_t>(exponent + 1)).push_back(',');
    text.append(digits, static_cast<size_t>(exponent + 1), std::string::npos);
  }
  return text;
}

constexpr long kSignificantDigits = 10;
constexpr size_t kLongestFraction = 40;

}  // namespace

mpz_class nearest_whole_number(const mpq_class& value) {
  const mpz_srcptr num = value.get_num_mpz_t();
  const mpz_srcptr den = value.get_den_mpz_t();
  constexpr mp_limb_t kWord = mp_limb_t{1} << 62;
  if (mpz_size(num) <= 1 && mpz_getlimbn(num, 0) < kWord && mpz_getlimbn(den, 0) < kWord &&
      mpz_size(den) == 1) {
    // In words: the floor and twice the remainder against the denominator.
    const auto n = static_cast<long>(mpz_getlimbn(num, 0)) * mpz_sgn(num);
    const auto d = static_cast<long>(mpz_getlimbn(den, 0));
    long floor = n / d;
    long remainder = n % d;
    if (remainder < 0) {
      floor -= 1;
      remainder += d;
    }
    const long twice = 2 * remainder;
    if (twice > d || (twice == d && floor % 2 != 0)) floor += 1;
    return mpz_class(floor);
  }
  return round_half_even(value.get_num(), value.get_den());
}

std::string whole_number_text(const mpq_class& value) {
  if (value.get_den() == 1) return value.get_num().get_str();  // zeros above all
  return nearest_whole_number(value).get_str();
}

std::string fraction_text(const mpq_class& value) {
  mpq_class q = value;
  q.canonicalize();
  return q.get_str();
}

std::string decimal_text(const mpq_class& value) {
  if (sgn(value) == 0) return "0";
  const bool negative = sgn(value) < 0;
  const mpq_class size = abs(value);
  const long e = decimal_exponent(size);
  // |value| * 10^(digits - 1 - e) as an integer of kSignificantDigits digits, rounded.
  const long shift = kSignificantDigits - 1 - e;
  mpz_class n = size.get_num(), d = size.get_den();
  if (shift >= 0) {
    n *= power_of_ten(shift);
  } else {
    d *= power_of_ten(-shift);
  }
  mpz_class digits = round_half_even(n, d);
  const bool exact = digits * d == n;
  long exponent = e;
  if (digits == power_of_ten(kSignificantDigits)) {  // 9,999999999|5 rounded up
    digits /= 10;
    exponent += 1;
  }
  return (exact ? "" : "≈") + place_digits(digits.get_str(), exponent, negative);
}

std::string exact_value_hint(const mpq_class& value) {
  const std::string fraction = fraction_text(value);
  const std::string decimal = decimal_text(value);
  if (value.get_den() == 1 && decimal.rfind("≈", 0) != 0) return decimal;
  if (fraction.size() > kLongestFraction) return decimal;
  if (decimal.rfind("≈", 0) == 0) return fraction + " ≈ " + decimal.substr(std::string("≈").size());
  return fraction + " = " + decimal;
}

namespace {

// Any size, through exact comparisons with the neighbouring doubles: for subnormal results and
// those near or beyond the largest double.
double nearest_double_near_the_limits(const mpq_class& value) {
  if (abs(value) > mpq_class(DBL_MAX)) {
    // Beyond the largest double: up to half an ulp above it still rounds to it.
    const mpq_class limit = mpq_class(DBL_MAX) + mpq_class(std::ldexp(1.0, 970));
    if (abs(value) >= limit) return sgn(value) < 0 ? -HUGE_VAL : HUGE_VAL;
    return sgn(value) < 0 ? -DBL_MAX : DBL_MAX;
  }
  const double toward_zero = value.get_d();  // truncates
  const double away = std::nextafter(toward_zero, sgn(value) < 0 ? -HUGE_VAL : HUGE_VAL);
  const mpq_class below_gap = abs(value - mpq_class(toward_zero));
  const mpq_class above_gap = abs(mpq_class(away) - value);
  const int side = cmp(below_gap, above_gap);
  if (side < 0) return toward_zero == 0.0 ? 0.0 : toward_zero;
  if (side > 0) return away;
  // A tie: the double whose last bit is 0.
  std::int64_t bits;
  static_assert(sizeof bits == sizeof toward_zero);
  std::memcpy(&bits, &toward_zero, sizeof bits);
  return (bits & 1) == 0 ? toward_zero : away;
}

// The leading bits of a quotient (63 or 64 of them, in a word) rounded half to even to 53, with
// `rest` whether anything was left below them: the double, times 2^-scale.
double rounded_leading_bits(std::uint64_t word, bool rest, int scale) {
  const int extra = std::bit_width(word) - 53;
  const std::uint64_t half = std::uint64_t{1} << (extra - 1);
  const bool sticky = (word & (half - 1)) != 0 || rest;
  std::uint64_t mantissa = word >> extra;
  if ((word & half) != 0 && (sticky || (mantissa & 1) != 0)) ++mantissa;
  return std::ldexp(static_cast<double>(mantissa), extra - scale);
}

// The double nearest n / d for words n, d > 0, by one division of 128 bits by 64.
double nearest_word_quotient(std::uint64_t n, std::uint64_t d) {
  __extension__ typedef unsigned __int128 UWide;
  // n / d lies in [2^(size-1), 2^(size+1)); shifted by 63 - size it is a word of 63 or 64
  // bits, and n shifted stays within 127 bits.
  const int shift = 63 - (std::bit_width(n) - std::bit_width(d));
  const UWide shifted = static_cast<UWide>(n) << shift;
  const auto quotient = static_cast<std::uint64_t>(shifted / d);
  return rounded_leading_bits(quotient, shifted % d != 0, shift);
}

// The double nearest n / d (d > 0) for quotients of size 2^-1000 to 2^1000, from a word of
// the quotient and whether anything is left: its 53 leading bits, rounded half to even.
double nearest_normal_double(const mpz_class& n, const mpz_class& d) {
  static thread_local mpz_class shifted, quotient, remainder;
  const long size = static_cast<long>(mpz_sizeinbase(n.get_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(d.get_mpz_t(), 2));
  // |n| / d lies in [2^(size-1), 2^(size+1)); a shift by 63 - size makes it a word of 63 or
  // 64 bits.
  const long shift = 63 - size;
  if (shift >= 0) {
    mpz_mul_2exp(shifted.get_mpz_t(), n.get_mpz_t(), static_cast<unsigned long>(shift));
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), shifted.get_mpz_t(), d.get_mpz_t());
  } else {
    mpz_mul_2exp(shifted.get_mpz_t(), d.get_mpz_t(), static_cast<unsigned long>(-shift));
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), n.get_mpz_t(), shifted.get_mpz_t());
  }
  const double magnitude = rounded_leading_bits(mpz_getlimbn(quotient.get_mpz_t(), 0),
                                                sgn(remainder) != 0, static_cast<int>(shift));
  return sgn(quotient) < 0 ? -magnitude : magnitude;
}

}  // namespace

double nearest_double(const mpq_class& value) {
  // Numerators and denominators below 2^53, zeros above all, are doubles as they stand, and
  // the division of two doubles rounds to the nearest, halves to even.
  const mpz_srcptr num = value.get_num_mpz_t();
  const mpz_srcptr den = value.get_den_mpz_t();
  if (mpz_sgn(num) == 0) return 0.0;  // over any denominator
  constexpr mp_limb_t kExact = mp_limb_t{1} << 53;
  if (mpz_size(num) <= 1 && mpz_getlimbn(num, 0) <= kExact && mpz_size(den) == 1 &&
      mpz_getlimbn(den, 0) <= kExact) {
    const double magnitude =
        static_cast<double>(mpz_getlimbn(num, 0)) / static_cast<double>(mpz_getlimbn(den, 0));
    return mpz_sgn(num) < 0 ? -magnitude : magnitude;
  }
  if (mpz_size(num) == 1 && mpz_size(den) == 1) {
    const double magnitude = nearest_word_quotient(mpz_getlimbn(num, 0), mpz_getlimbn(den, 0));
    return mpz_sgn(num) < 0 ? -magnitude : magnitude;
  }
  const long size = static_cast<long>(mpz_sizeinbase(value.get_num_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(value.get_den_mpz_t(), 2));
  if (size > -1000 && size < 1000) return nearest_normal_double(value.get_num(), value.get_den());
  // GMP's rational arithmetic, which the comparisons there take, wants lowest terms.
  mpq_class lowest = value;
  lowest.canonicalize();
  return nearest_double_near_the_limits(lowest);
}
